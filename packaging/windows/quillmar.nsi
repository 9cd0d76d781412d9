; Quillmar's installer: one 32-bit installer that puts the 64-bit program under
; Program Files on 64-bit Windows and the 32-bit program on 32-bit Windows.
; Defined by the build: VERSION HOST X64 X86 ICON LICENSE OUTFILE.
Unicode true
ManifestSupportedOS all
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include x64.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillmar"
!define WINDOW_CLASS "QuillmarForm1"
; Exit codes of a silent run that cannot go on.
!define EXIT_STILL_RUNNING 3

Name "Quillmar"
OutFile "${OUTFILE}"
; Empty, so that .onInit can tell a /D= folder from none.
InstallDir ""
BrandingText "Quillmar ${VERSION}"

VIProductVersion 1.0.2011.513
VIFileVersion 1.0.2011.513
VIAddVersionKey /LANG=2052 ProductName "Quillmar"
VIAddVersionKey /LANG=2052 CompanyName "Karvost"
VIAddVersionKey /LANG=2052 FileDescription "Quillmar 安装程序"
VIAddVersionKey /LANG=2052 FileVersion "${VERSION}"
VIAddVersionKey /LANG=2052 ProductVersion "${VERSION}"
VIAddVersionKey /LANG=2052 LegalCopyright "© 2011 Karvost"
VIAddVersionKey /LANG=2052 OriginalFilename "quillmar-${VERSION}-windows-setup.exe"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\quillmar.exe"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

; Asks a running Quillmar to close and waits up to five seconds for it to end
; (its window gone and the single-instance mutex "title" free). Leaves 1 in
; $R0 when it still runs, else 0.
!macro CloseRunningCopy prefix
Function ${prefix}CloseRunningCopy
  StrCpy $R1 0
  ${Do}
    FindWindow $R2 "${WINDOW_CLASS}"
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "title") p .R3'
    ${If} $R3 P<> 0
      System::Call 'kernel32::CloseHandle(p R3)'
    ${EndIf}
    ${If} $R2 == 0
    ${AndIf} $R3 P= 0
      StrCpy $R0 0
      Return
    ${EndIf}
    ${If} $R1 == 0
    ${AndIf} $R2 != 0
      SendMessage $R2 ${WM_CLOSE} 0 0 /TIMEOUT=2000
    ${EndIf}
    IntOp $R1 $R1 + 1
    ${If} $R1 > 50
      StrCpy $R0 1
      Return
    ${EndIf}
    Sleep 100
  ${Loop}
FunctionEnd
!macroend
!insertmacro CloseRunningCopy ""
!insertmacro CloseRunningCopy "un."

!macro RefuseWhileRunning
  ${If} $R0 == 1
    MessageBox MB_ICONSTOP|MB_OK "Quillmar 正在运行，无法关闭它。请先退出 Quillmar，再重试。" /SD IDOK
    SetErrorLevel ${EXIT_STILL_RUNNING}
    Quit
  ${EndIf}
!macroend

Function .onInit
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
  ; An upgrade goes where the last install went, unless /D= says otherwise.
  ${If} $INSTDIR == ""
    ReadRegStr $INSTDIR HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${EndIf}
  ${If} $INSTDIR == ""
  ${AndIf} ${RunningX64}
    StrCpy $INSTDIR "$PROGRAMFILES64\Quillmar"
  ${ElseIf} $INSTDIR == ""
    StrCpy $INSTDIR "$PROGRAMFILES\Quillmar"
  ${EndIf}
FunctionEnd

Section
  Call CloseRunningCopy
  !insertmacro RefuseWhileRunning
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  ${If} ${RunningX64}
    File /r "${X64}\*.*"
  ${Else}
    File /r "${X86}\*.*"
  ${EndIf}
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateDirectory "$SMPROGRAMS\Quillmar"
  CreateShortcut "$SMPROGRAMS\Quillmar\Quillmar.lnk" "$INSTDIR\quillmar.exe"
  CreateShortcut "$SMPROGRAMS\Quillmar\卸载 Quillmar.lnk" "$INSTDIR\Uninstall.exe"

  ; The whole Add/Remove entry, written in this one place.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Quillmar"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Karvost"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "http://${HOST}/"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quillmar.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Call un.CloseRunningCopy
  !insertmacro RefuseWhileRunning
  SetShellVarContext all
  Delete "$INSTDIR\quillmar.exe"
  Delete "$INSTDIR\quillmar-lookup.exe"
  Delete "$INSTDIR\README.txt"
  RMDir /r "$INSTDIR\licenses"
  Delete "$SMPROGRAMS\Quillmar\Quillmar.lnk"
  Delete "$SMPROGRAMS\Quillmar\卸载 Quillmar.lnk"
  RMDir "$SMPROGRAMS\Quillmar"
  ; A program that could not be removed keeps its entry, so it can be removed later.
  ${If} ${FileExists} "$INSTDIR\quillmar.exe"
  ${OrIf} ${FileExists} "$INSTDIR\quillmar-lookup.exe"
    MessageBox MB_ICONSTOP|MB_OK "无法删除 $INSTDIR 中的 Quillmar 程序。请先退出 Quillmar，再重试。" /SD IDOK
    SetErrorLevel ${EXIT_STILL_RUNNING}
    Quit
  ${EndIf}
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
