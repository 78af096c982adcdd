; Tavrilo's Windows installer: per machine into Program Files (64-bit), a Start-menu shortcut and
; an entry in Add/Remove Programs. Simplified Chinese interface. 64-bit Windows 10 or 11 only.
;
; Built by make-downloads.sh, which passes every input as a define:
;   makensis -DVERSION=1.0.0 -DVERSION4=1.0.0.0 -DEXE=... -DLICENSE=... -DQT_LICENSE=...
;            -DNOTICES=... -DICON=... -DWIZARD_BITMAP=... -DLICENSE_PAGE=... -DOUTFILE=... tavrilo.nsi
;
; Exit codes of the installer, and of the uninstaller when run in place (uninstall.exe /S _?=DIR;
; without _?= it hands over to a copy of itself and returns 0 at once):
;   0 done; 1 cancelled by the user; 2 Windows too old (installer only); 3 the installed version
;   could not be removed (installer only); 4 Tavrilo is running, and nothing has been changed.

Unicode true
; Debian's Wine runs 64-bit programs only, and so does the target system: build the 64-bit stub.
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel admin

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WinVer.nsh
!include x64.nsh

!define APP_NAME "Tavrilo"
!define PUBLISHER "Tavrilo developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavrilo"
!define UNINSTALLER "uninstall.exe"
; The mutex every running copy of Tavrilo holds (app/running_marker.h).
!define RUNNING_MARKER "Global\io.github.tavrilo.Tavrilo.Running"
!define EXIT_RUNNING 4

; Given a code-signing certificate, make-downloads.sh passes the command that signs a program in
; place; the uninstaller is signed as it is written into the installer.
!ifdef SIGN_UNINSTALLER
  !uninstfinalize '${SIGN_UNINSTALLER} "%1" "Tavrilo uninstaller"' = 0
!endif

Name "${APP_NAME} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${APP_NAME}"
; An update goes where the installed version is, so it replaces that one.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show
ShowUninstDetails show
BrandingText "Tavrilo ${VERSION}"

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=0 "ProductName" "${APP_NAME}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "${APP_NAME} 安装程序"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "GPL-3.0-or-later"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WIZARD_BITMAP}"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Tavrilo 按 GNU 通用公共许可证第 3 版或更高版本发布。点击“我接受”继续安装。"
; The texts below replace NSIS's own Chinese ones, which put spaces before full-width punctuation.
!define MUI_DIRECTORYPAGE_TEXT_TOP "安装程序将把 $(^NameDA) 安装到以下文件夹。要安装到其他文件夹，请点击“浏览”并选择。$_CLICK"
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "运行 Tavrilo(&R)"
!define MUI_FINISHPAGE_RUN_FUNCTION RunAsUser

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE_PAGE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!define MUI_PAGE_HEADER_SUBTEXT "从本机卸载 $(^NameDA)。"
!define MUI_UNCONFIRMPAGE_TEXT_TOP "此向导将从本机卸载 $(^NameDA)。$_CLICK"
!define MUI_UNCONFIRMPAGE_TEXT_LOCATION "卸载文件夹："
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "SimpChinese"
SpaceTexts "所需空间：" "可用空间："

; Refuses systems the program cannot start on, with a message in any mode and exit code 2 when silent.
!macro RequireWindows10x64
  ${IfNot} ${RunningX64}
  ${OrIfNot} ${AtLeastWin10}
    MessageBox MB_OK|MB_ICONSTOP "Tavrilo 需要 64 位的 Windows 10 或 Windows 11。$\r$\n此电脑的 Windows 版本过旧或不是 64 位，无法安装。" /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
!macroend

; Goes on only once no copy of Tavrilo runs, since Windows keeps a running program's file: asks
; the user to close it, with Retry and Cancel. Cancel, and any silent run that finds it running,
; ends with exit code EXIT_RUNNING. A copy holds the mutex RUNNING_MARKER; a copy of 1.0.0,
; which does not, shows only by keeping $INSTDIR\tavrilo.exe from being opened for writing.
; Uses $0, $1 and $2.
!macro RequireTavriloClosed
  ${Do}
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MARKER}") p .r0 ?e'
    Pop $1
    ${If} $0 != 0
      System::Call 'kernel32::CloseHandle(p r0)'
    ${ElseIf} $1 == 5
      ; Access denied: another user's copy holds it.
    ${ElseIf} ${FileExists} "$INSTDIR\tavrilo.exe"
      ClearErrors
      FileOpen $2 "$INSTDIR\tavrilo.exe" a
      ${IfNot} ${Errors}
        FileClose $2
        ${Break}
      ${EndIf}
    ${Else}
      ${Break}
    ${EndIf}
    ${If} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Tavrilo 正在运行。$\r$\n请先关闭所有 Tavrilo 窗口，然后点击“重试”；点击“取消”则不做任何更改。" /SD IDCANCEL IDCANCEL`
      SetErrorLevel ${EXIT_RUNNING}
      Quit
    ${EndIf}
  ${Loop}
!macroend

Function .onInit
  !insertmacro RequireWindows10x64
  !insertmacro RequireTavriloClosed
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  !insertmacro RequireTavriloClosed
  SetRegView 64
  SetShellVarContext all
FunctionEnd

; The finish page's 运行 Tavrilo. An elevated installer must not start an elevated program:
; explorer.exe given a file passes it to the shell that already runs for the signed-in user,
; so Tavrilo starts with the user's own rights.
Function RunAsUser
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\tavrilo.exe"'
FunctionEnd

; Removes an installed version through its own uninstaller, in place (_?=) so that this installer
; waits for it, then the uninstaller file it leaves. Fails the install if the removal fails.
Function RemovePreviousVersion
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == ""
    Return
  ${EndIf}
  ${IfNot} ${FileExists} "$0\${UNINSTALLER}"
    Return
  ${EndIf}
  DetailPrint "卸载旧版本：$0"
  ClearErrors
  ExecWait '"$0\${UNINSTALLER}" /S _?=$0' $1
  ${If} ${Errors}
  ${OrIf} $1 != 0
    MessageBox MB_OK|MB_ICONSTOP "无法卸载已安装的旧版本（$0）。" /SD IDOK
    SetErrorLevel 3
    Quit
  ${EndIf}
  Delete "$0\${UNINSTALLER}"
  RMDir "$0"
FunctionEnd

Section "Tavrilo" SecMain
  SectionIn RO
  ; Again: Tavrilo may have been started while the wizard's pages were shown.
  !insertmacro RequireTavriloClosed
  Call RemovePreviousVersion

  SetOutPath "$INSTDIR"
  File "/oname=tavrilo.exe" "${EXE}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  File "/oname=Qt-LGPL-3.0.txt" "${QT_LICENSE}"
  File "/oname=THIRD-PARTY-NOTICES.txt" "${NOTICES}"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  CreateShortCut "$SMPROGRAMS\${APP_NAME}.lnk" "$INSTDIR\tavrilo.exe" "" "$INSTDIR\tavrilo.exe" 0 \
                 SW_SHOWNORMAL "" "随机抽号"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${APP_NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\tavrilo.exe",0'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Removes exactly what the installer put down, then the folder if nothing else is in it.
; The program goes first: if Windows keeps it (a copy started after the check), nothing else
; has been removed, and the uninstaller ends with EXIT_RUNNING.
Section "Uninstall"
  Delete "$INSTDIR\tavrilo.exe"
  ${If} ${FileExists} "$INSTDIR\tavrilo.exe"
    MessageBox MB_OK|MB_ICONSTOP "无法删除 $INSTDIR\tavrilo.exe，Tavrilo 可能正在运行。请关闭它后再卸载。" /SD IDOK
    SetErrorLevel ${EXIT_RUNNING}
    Quit
  ${EndIf}
  Delete "$SMPROGRAMS\${APP_NAME}.lnk"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\Qt-LGPL-3.0.txt"
  Delete "$INSTDIR\THIRD-PARTY-NOTICES.txt"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
