VERSION 5.00
Begin VB.UserControl ucMeter 
   ClientHeight    =   600
   ClientLeft      =   0
   ClientTop       =   0
   ClientWidth     =   2400
   ScaleHeight     =   600
   ScaleWidth      =   2400
   Begin VB.Shape shpBar 
      BackColor       =   &H0000C000&
      BackStyle       =   1  'Opaque
      Height          =   375
      Left            =   0
      Top             =   120
      Width           =   1200
   End
End
Attribute VB_Name = "ucMeter"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = True
Attribute VB_PredeclaredId = False
Attribute VB_Exposed = False
Option Explicit

Private m_iValue As Integer

Public Property Get Value() As Integer
    Value = m_iValue
End Property

Public Property Let Value(ByVal iValue As Integer)
    If iValue < 0 Or iValue > 100 Then Err.Raise 380
    m_iValue = iValue
    shpBar.Width = ScaleWidth * m_iValue / 100
    PropertyChanged "Value"
End Property

Private Sub UserControl_Initialize()
    m_iValue = 50
End Sub
