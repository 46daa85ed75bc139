; The installer's account functions as the test of the installer sets them
; (data/windows/NSIS.template.in, built with -DACCOUNT_SEAMS=this file): the
; account is the one HEADLOSS_TEST_ACCOUNT names, as Windows would give it,
; where Wine runs every program as one elevated administrator.
;   administrator  elevated
;   standard       a standard user without administrator rights; asked to
;                  elevate, an administrator types a password for it: the
;                  installer runs again as "administrator"
;   LocalSystem    the system's own account, as deployment tools run
;                  installers; elevated

!macro ACCOUNT_FUNCTIONS UN
  Function ${UN}CheckElevated
    ReadEnvStr $0 HEADLOSS_TEST_ACCOUNT
    StrCpy $Elevated 1
    ${If} $0 == standard
      StrCpy $Elevated 0
    ${EndIf}
  FunctionEnd

  Function ${UN}RunElevated
    Exch $0
    System::Call 'kernel32::SetEnvironmentVariableW(w "HEADLOSS_TEST_ACCOUNT", w "administrator")'
    ClearErrors
    ExecWait '"$EXEPATH" $0' $ExitCode
    ${If} ${Errors}
      StrCpy $ExitCode ""
    ${EndIf}
    System::Call 'kernel32::SetEnvironmentVariableW(w "HEADLOSS_TEST_ACCOUNT", w "standard")'
    Pop $0
  FunctionEnd
!macroend

Function IsLocalSystem
  Push $0
  ReadEnvStr $0 HEADLOSS_TEST_ACCOUNT
  ${If} $0 == LocalSystem
    StrCpy $0 1
  ${Else}
    StrCpy $0 0
  ${EndIf}
  Exch $0
FunctionEnd
