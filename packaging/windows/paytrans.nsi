; The Windows installer of paytrans, built by makensis (packaging/windows/
; CMakeLists.txt passes the defines):
;
;   VERSION   the program's version, e.g. 2.0.0
;   PROGRAM   paytrans.exe as built
;   SETTINGS  the example settings file (packaging/windows/paytrans.ini)
;   MANUAL    the manual as plain text
;   OUTFILE   the installer to write
;   BUILD     the build's commit
;   ICON      the program's icon (optional: without it, NSIS's own)
;
; It installs into Program Files\paytrans for every user of the computer:
; the program, the example settings, the manual, an uninstaller, Start menu
; entries and the entry in the list of installed programs. A later
; installer finds the folder of the earlier one in that entry and installs
; over it there, leaving what else lies in the folder (an fbclient.dll the
; administrator put beside the program). It refuses to replace a
; paytrans.exe that runs: it asks to close it and try again, and with /S
; ends with exit code 2. /S installs and uninstalls without asking; the
; uninstaller asks whether to remove the user's own settings, run log and
; window place too (with /S it keeps them).

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\paytrans"
!define OWN_KEY "Software\paytrans"
!define MENU_ENTRY "Импорт платежей"
!define SETTINGS_ENTRY "Настройки paytrans"
!define PUBLISHER "Проект paytrans"
; Exit code of an installer that found paytrans running.
!define EXIT_PROGRAM_RUNS 2

Name "paytrans ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\paytrans"
; The folder an earlier installer put paytrans in (/D= still wins).
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show
ShowUninstDetails show
BrandingText "paytrans ${VERSION}"

; What the installer's Properties show.
VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1049 "ProductName" "paytrans"
VIAddVersionKey /LANG=1049 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка paytrans ${VERSION}"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION} (${BUILD})"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "© 2026 ${PUBLISHER}"
VIAddVersionKey /LANG=1049 "Comments" "build ${BUILD}"

!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!endif
!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TITLE "Установка paytrans ${VERSION}"
!define MUI_WELCOMEPAGE_TEXT "paytrans переносит платёжные документы из таблиц обмена (caption.DBF и detail.DBF) в базу данных бюджетного учёта.$\r$\n$\r$\nПрограмма ставится для всех пользователей компьютера. Для работы нужен клиент Firebird 3 (64-разрядный): установите его или положите fbclient.dll в папку программы.$\r$\n$\r$\nНажмите «Далее», чтобы продолжить."
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
Var StartMenuFolder
!define MUI_STARTMENUPAGE_DEFAULTFOLDER "paytrans"
!define MUI_STARTMENUPAGE_REGISTRY_ROOT HKLM
!define MUI_STARTMENUPAGE_REGISTRY_KEY "${OWN_KEY}"
!define MUI_STARTMENUPAGE_REGISTRY_VALUENAME "StartMenuFolder"
!insertmacro MUI_PAGE_STARTMENU Application $StartMenuFolder
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\paytrans.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Запустить paytrans"
!define MUI_FINISHPAGE_RUN_NOTCHECKED
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

Function .onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

; A paytrans.exe that runs cannot be replaced: Windows refuses to open it
; for writing. The user is asked to close it and try again; silently, or
; when they cancel, the installer ends with EXIT_PROGRAM_RUNS.
Function RefuseWhileRunning
  IfFileExists "$INSTDIR\paytrans.exe" 0 free
  again:
    ClearErrors
    FileOpen $0 "$INSTDIR\paytrans.exe" a
    IfErrors 0 closed
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "paytrans запущен ($INSTDIR\paytrans.exe). Закройте его и нажмите «Повтор»." /SD IDCANCEL IDRETRY again
    SetErrorLevel ${EXIT_PROGRAM_RUNS}
    Quit
  closed:
    FileClose $0
  free:
FunctionEnd

Section "paytrans"
  Call RefuseWhileRunning
  SetOutPath "$INSTDIR"
  File "/oname=paytrans.exe" "${PROGRAM}"
  File "/oname=paytrans.ini" "${SETTINGS}"
  File "/oname=paytrans.txt" "${MANUAL}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  !insertmacro MUI_STARTMENU_WRITE_BEGIN Application
    CreateDirectory "$SMPROGRAMS\$StartMenuFolder"
    CreateShortcut "$SMPROGRAMS\$StartMenuFolder\${MENU_ENTRY}.lnk" "$INSTDIR\paytrans.exe" "" "$INSTDIR\paytrans.exe" 0
    CreateShortcut "$SMPROGRAMS\$StartMenuFolder\${SETTINGS_ENTRY}.lnk" "$INSTDIR\paytrans.exe" "--settings" "$INSTDIR\paytrans.exe" 0
    CreateShortcut "$SMPROGRAMS\$StartMenuFolder\Руководство paytrans.lnk" "$INSTDIR\paytrans.txt"
  !insertmacro MUI_STARTMENU_WRITE_END

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "paytrans ${VERSION} — ${MENU_ENTRY}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\paytrans.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; The size of what this installer put there, in KiB.
  ${GetSize} "$INSTDIR" "/S=0K /G=0" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  ; Only what the installer put there goes: the folder stays while the
  ; administrator's own files (fbclient.dll) are in it.
  !insertmacro MUI_STARTMENU_GETFOLDER Application $StartMenuFolder
  Delete "$SMPROGRAMS\$StartMenuFolder\${MENU_ENTRY}.lnk"
  Delete "$SMPROGRAMS\$StartMenuFolder\${SETTINGS_ENTRY}.lnk"
  Delete "$SMPROGRAMS\$StartMenuFolder\Руководство paytrans.lnk"
  RMDir "$SMPROGRAMS\$StartMenuFolder"
  Delete "$INSTDIR\paytrans.exe"
  Delete "$INSTDIR\paytrans.ini"
  Delete "$INSTDIR\paytrans.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "${OWN_KEY}"

  ; The user's own: settings, run log, the window's place. Kept unless the
  ; user says otherwise (and always with /S).
  SetShellVarContext current
  MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "Удалить также ваши настройки ($APPDATA\paytrans), журнал переносов ($LOCALAPPDATA\paytrans) и положение окна paytrans (HKEY_CURRENT_USER\${OWN_KEY})?" /SD IDNO IDNO kept
    RMDir /r "$APPDATA\paytrans"
    RMDir /r "$LOCALAPPDATA\paytrans"
    DeleteRegKey HKCU "${OWN_KEY}"
  kept:
SectionEnd
