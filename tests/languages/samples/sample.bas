' A module with a function.
REM Old style remark
#Const DEBUG = True
Option Explicit

Public Function Area(ByVal Width As Double, ByVal Height As Double) As Double
    Dim Mask As Long
    Mask = &HFF00& + 42%
    If Width < 0 Or Height < 0 Then
        Area = 0
    Else
        Area = Width * Height * 1.5E2
    End If
    MsgBox "Say ""hi"" to " & Mask
End Function
