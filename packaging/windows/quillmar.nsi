; Quillmar's installer: one 32-bit installer that puts the 64-bit program under
; Program Files on 64-bit Windows and the 32-bit program on 32-bit Windows.
; Defined by the build: VERSION VERSION_FIELDS HOST X64 X86 ICON LICENSE WIZARD HEADER OUTFILE.
Unicode true
ManifestSupportedOS all
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh
!include WinVer.nsh
!include x64.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillmar"
!define WINDOW_CLASS "QuillmarForm1"
; Exit codes of a silent run that cannot go on.
!define EXIT_STILL_RUNNING 3
!define EXIT_OLD_WINDOWS 4

Name "Quillmar"
OutFile "${OUTFILE}"
; Empty, so that .onInit can tell a /D= folder from none.
InstallDir ""
BrandingText "Quillmar ${VERSION}"

VIProductVersion ${VERSION_FIELDS}
VIFileVersion ${VERSION_FIELDS}
VIAddVersionKey /LANG=2052 ProductName "Quillmar"
VIAddVersionKey /LANG=2052 CompanyName "Karvost"
VIAddVersionKey /LANG=2052 FileDescription "Quillmar 安装程序"
VIAddVersionKey /LANG=2052 FileVersion "${VERSION}"
VIAddVersionKey /LANG=2052 ProductVersion "${VERSION}"
VIAddVersionKey /LANG=2052 LegalCopyright "© 2011 Karvost"
VIAddVersionKey /LANG=2052 OriginalFilename "quillmar-${VERSION}-windows-setup.exe"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
; Drawn for 200 %, so that Windows only ever shrinks them.
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WIZARD}"
!define MUI_HEADERIMAGE
!define MUI_HEADERIMAGE_RIGHT
!define MUI_HEADERIMAGE_BITMAP "${HEADER}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION RunAsUser
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

; The folder of a copy installed before elsewhere, and the topmost folder the
; installer made for it, both removed with it.
Var previous
Var previousMade
; The topmost folder this install made, which the uninstaller removes if empty.
Var made

; What the installer puts beside Uninstall.exe and the licenses folder.
!macro ForEachInstalledFile action
  !insertmacro ${action} "quillmar.exe"
  !insertmacro ${action} "quillmar-lookup.exe"
  !insertmacro ${action} "README.txt"
!macroend

; A running program's file cannot be opened for writing: sets $R3 to 1 when
; file ${file} in folder $R4 is open.
!macro OpenCheck file
  System::Call 'kernel32::CreateFileW(w "$R4\${file}", i 0x40000000, i 0, p 0, i 3, i 0, p 0) i .R5 ?e'
  Pop $R6
  ${If} $R5 != -1
    System::Call 'kernel32::CloseHandle(i R5)'
  ${ElseIf} $R6 = 32
    StrCpy $R3 1
  ${EndIf}
!macroend

; Quillmar runs when its window is up or one of its programs is open: the
; single-instance mutex is no sign, as any program may hold one of that name.
!macro RunningChecks prefix
; Leaves 1 in $R3 when a Quillmar program in folder $R4 is open, else keeps $R3.
Function ${prefix}ProgramsOpenIn
  ${If} $R4 != ""
    !insertmacro OpenCheck "quillmar.exe"
    !insertmacro OpenCheck "quillmar-lookup.exe"
  ${EndIf}
FunctionEnd

; Asks a running Quillmar to close and waits up to five seconds for it to end
; (its window gone and its programs here and in $previous free). Leaves 1 in
; $R0 when it still runs, else 0.
Function ${prefix}CloseRunningCopy
  StrCpy $R1 0
  ${Do}
    FindWindow $R2 "${WINDOW_CLASS}"
    StrCpy $R3 0
    StrCpy $R4 $INSTDIR
    Call ${prefix}ProgramsOpenIn
    StrCpy $R4 $previous
    Call ${prefix}ProgramsOpenIn
    ${If} $R2 == 0
    ${AndIf} $R3 == 0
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

; Removes folder $R4 when empty, and each empty folder above it up to $R5,
; the topmost one the installer made (none when empty).
Function ${prefix}RemoveFolder
  ${Do}
    RMDir $R4
    ${If} $R5 == ""
    ${OrIf} $R4 == $R5
    ${OrIf} ${FileExists} "$R4\*.*"
      ${ExitDo}
    ${EndIf}
    ${GetParent} $R4 $R4
  ${Loop}
FunctionEnd
!macroend
!insertmacro RunningChecks ""
!insertmacro RunningChecks "un."

!macro RefuseWhileRunning
  ${If} $R0 == 1
    MessageBox MB_ICONSTOP|MB_OK "Quillmar 正在运行，无法关闭它。请先退出 Quillmar，再重试。" /SD IDOK
    SetErrorLevel ${EXIT_STILL_RUNNING}
    Quit
  ${EndIf}
!macroend

; Started by the shell, Quillmar runs with the user's own rights, not the
; installer's: its browser hand-off must never run as administrator.
Function RunAsUser
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\quillmar.exe"'
FunctionEnd

; A copy installed elsewhere goes first, with its own uninstaller, so that no
; copy is ever left without its Add/Remove entry.
Function RemovePrevious
  ${If} $previous == ""
  ${OrIfNot} ${FileExists} "$previous\Uninstall.exe"
    Return
  ${EndIf}
  ExecWait '"$previous\Uninstall.exe" /S _?=$previous' $R0
  ${If} $R0 != 0
    StrCpy $R0 1
    !insertmacro RefuseWhileRunning
  ${EndIf}
  Delete "$previous\Uninstall.exe"
  StrCpy $R4 $previous
  StrCpy $R5 $previousMade
  Call RemoveFolder
FunctionEnd

Section "-prepare"
  ReadRegStr $previous HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $previousMade HKLM "${UNINSTALL_KEY}" "MadeFolder"
  ${If} $previous == $INSTDIR
    StrCpy $previous ""
  ${EndIf}
  Call CloseRunningCopy
  !insertmacro RefuseWhileRunning
  Call RemovePrevious
  ; An upgrade in place keeps the folder the first install made.
  ${If} $previous == ""
    StrCpy $made $previousMade
  ${EndIf}
  StrCpy $R0 $INSTDIR
  ${Do}
    ${If} $R0 == ""
    ${OrIf} ${FileExists} "$R0\*.*"
      ${ExitDo}
    ${EndIf}
    StrCpy $made $R0
    ${GetParent} $R0 $R0
  ${Loop}
SectionEnd

; One section per processor, so that the directory page counts only the one installed.
Section "-x64" files_x64
  SetOutPath "$INSTDIR"
  File /r "${X64}\*.*"
SectionEnd

Section "-x86" files_x86
  SetOutPath "$INSTDIR"
  File /r "${X86}\*.*"
SectionEnd

Function .onInit
  ; The programs need Windows 7 SP1: older loaders refuse them.
  ${If} ${AtMostWin2008R2}
    ${If} ${AtMostWin2008}
    ${OrIfNot} ${AtLeastServicePack} 1
      MessageBox MB_ICONSTOP|MB_OK "Quillmar 需要 Windows 7 SP1 或更新版本的 Windows，无法安装在此系统上。" /SD IDOK
      SetErrorLevel ${EXIT_OLD_WINDOWS}
      Quit
    ${EndIf}
  ${EndIf}
  ${If} ${RunningX64}
    SetRegView 64
    !insertmacro UnselectSection ${files_x86}
  ${Else}
    !insertmacro UnselectSection ${files_x64}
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

!macro AddSizeOf file
  ${GetSize} "$INSTDIR" "/M=${file} /S=0B /G=0" $1 $2 $3
  IntOp $0 $0 + $1
!macroend

Section "-register"
  SetShellVarContext all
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
  WriteRegStr HKLM "${UNINSTALL_KEY}" "MadeFolder" "$made"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; Only what was installed: the folder may hold files of others.
  ${GetSize} "$INSTDIR\licenses" "/S=0B" $0 $1 $2
  !insertmacro ForEachInstalledFile AddSizeOf
  !insertmacro AddSizeOf "Uninstall.exe"
  IntOp $0 $0 + 1023
  IntOp $0 $0 / 1024
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
FunctionEnd

!macro DeleteInstalled file
  Delete "$INSTDIR\${file}"
!macroend

Section "Uninstall"
  Call un.CloseRunningCopy
  !insertmacro RefuseWhileRunning
  SetShellVarContext all
  !insertmacro ForEachInstalledFile DeleteInstalled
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
  ReadRegStr $R5 HKLM "${UNINSTALL_KEY}" "MadeFolder"
  StrCpy $R4 $INSTDIR
  Call un.RemoveFolder
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
