VERSION 5.00
Begin VB.Form frmMain 
   Caption         =   "Example – Kasse"
   ClientHeight    =   3195
   ClientLeft      =   60
   ClientTop       =   345
   ClientWidth     =   4680
   LinkTopic       =   "Form1"
   ScaleHeight     =   3195
   ScaleWidth      =   4680
   StartUpPosition =   3  'Windows Default
   Begin VB.CommandButton cmdDigit 
      Caption         =   "2"
      Height          =   375
      Index           =   2
      Left            =   1320
      TabIndex        =   4
      Top             =   1320
      Width           =   495
   End
   Begin VB.CommandButton cmdDigit 
      Caption         =   "1"
      Height          =   375
      Index           =   1
      Left            =   720
      TabIndex        =   3
      Top             =   1320
      Width           =   495
   End
   Begin VB.CommandButton cmdDigit 
      Caption         =   "0"
      Height          =   375
      Index           =   0
      Left            =   120
      TabIndex        =   2
      Top             =   1320
      Width           =   495
   End
   Begin VB.CommandButton cmdOK 
      Caption         =   "&OK"
      Default         =   -1  'True
      Height          =   375
      Left            =   3360
      TabIndex        =   1
      Top             =   2640
      Width           =   1215
   End
   Begin VB.TextBox txtAmount 
      Height          =   285
      Left            =   120
      TabIndex        =   0
      Text            =   "0"
      Top             =   480
      Width           =   2175
   End
   Begin VB.Label lblTotal 
      Caption         =   "Total: 0 €"
      Height          =   255
      Left            =   120
      TabIndex        =   5
      Top             =   120
      Width           =   2175
   End
End
Attribute VB_Name = "frmMain"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Explicit

Private WithEvents m_oAccount As clsAccount
Attribute m_oAccount.VB_VarHelpID = -1

Private Sub Form_Load()
    On Error Resume Next
    Set m_oAccount = New clsAccount
    m_oAccount.Owner = "Zoë"
End Sub

Private Sub cmdOK_Click()
    On Error GoTo Error_Routine

    m_oAccount.Deposit CCur(txtAmount.Text)
    lblTotal.Caption = "Total: " & Format$(AddToTotal(CCur(txtAmount.Text)), "0.00") & " €"

Exit_Routine:
    Exit Sub
Error_Routine:
    Debug.Assert False
    ErrorLog "frmMain.cmdOK_Click"
    Resume Exit_Routine
End Sub

Private Sub cmdDigit_Click(Index As Integer)
    If txtAmount.Text = "0" Then
        txtAmount.Text = CStr(Index)
    Else
        txtAmount.Text = txtAmount.Text & CStr(Index)
    End If
End Sub

Private Sub m_oAccount_Changed(ByVal cBalance As Currency)
    Dim sText As String
    Select Case cBalance
    Case Is < 0
    sText = "overdrawn"
    Case 0
    sText = "empty"
    Case Else
    sText = Format$(cBalance, "0.00")
    End Select
    Me.Caption = "Example – " & sText
End Sub

Private Function DigitCount() As Integer
    DigitCount = cmdDigit.Count
End Function
