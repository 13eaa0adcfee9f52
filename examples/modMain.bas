Attribute VB_Name = "modMain"
Option Explicit

' Totals kept for the whole session (in €)
Private m_cTotal As Currency
Public Const APP_TITLE As String = "Example"

Private Declare Function GetTickCount Lib "kernel32" () As Long

Private m_lErrNumber As Long
Private m_sErrSource As String
Private m_sErrDescription As String

Public Sub Main()
    On Error GoTo Error_Routine

    m_cTotal = 0
    frmMain.Show

Exit_Routine:
    Exit Sub
Error_Routine:
    Debug.Assert False
    ErrorLog "modMain.Main"
    Resume Exit_Routine
End Sub

' Shows an error that reached an event procedure.
Public Sub ErrorLog(ByVal sRoutine As String)
    MsgBox "Error " & Err.Number & " in " & sRoutine & ": " & Err.Description, vbCritical, APP_TITLE
End Sub

Public Sub ErrorSave()
    m_lErrNumber = Err.Number
    m_sErrSource = Err.Source
    m_sErrDescription = Err.Description
End Sub

Public Sub ErrorRestore()
    Err.Number = m_lErrNumber
    Err.Source = m_sErrSource
    Err.Description = m_sErrDescription
End Sub

Public Function AddToTotal(ByVal cAmount As Currency) As Currency
10      If cAmount < 0 Then
20          Err.Raise 5, , "Negative amounts are not allowed"
        End If
30      m_cTotal = m_cTotal + cAmount
40      AddToTotal = m_cTotal
End Function

Private Function Elapsed(ByVal lStart As Long) As Long
    Elapsed = GetTickCount - lStart
End Function
