; The Windows installer of paytrans, built by makensis (packaging/windows/
; CMakeLists.txt passes the defines):
;
;   VERSION   the program's version, e.g. 2.0.0
;   PROGRAM   paytrans.exe as built
;   SETTINGS  the example settings file (packaging/windows/paytrans.ini)
;   MANUAL    the manual as plain text
;   OUTFILE   the installer to write
;
; It installs into Program Files\paytrans for every user of the computer:
; the program, the example settings, the manual, an uninstaller, a Start menu
; entry and the entry in the list of installed programs. /S installs and
; uninstalls without asking anything.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\paytrans"
!define MENU_ENTRY "Импорт платежей"
!define PUBLISHER "the paytrans developers"

Name "paytrans ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\paytrans"
ShowInstDetails show
ShowUninstDetails show

LoadLanguageFile "${NSISDIR}\Contrib\Language files\Russian.nlf"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "paytrans"
  SetOutPath "$INSTDIR"
  File "/oname=paytrans.exe" "${PROGRAM}"
  File "/oname=paytrans.ini" "${SETTINGS}"
  File "/oname=paytrans.txt" "${MANUAL}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${MENU_ENTRY}.lnk" "$INSTDIR\paytrans.exe" "" "$INSTDIR\paytrans.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "paytrans ${VERSION} — ${MENU_ENTRY}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\paytrans.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${MENU_ENTRY}.lnk"
  Delete "$INSTDIR\paytrans.exe"
  Delete "$INSTDIR\paytrans.ini"
  Delete "$INSTDIR\paytrans.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
