; Quillmar's installer: one 32-bit installer that puts the 64-bit program under
; Program Files on 64-bit Windows and the 32-bit program on 32-bit Windows.
; Defined by the build: VERSION VERSION_FIELDS HOST PUBLISHER COPYRIGHT_YEARS WINDOW_CLASS WINDOW_PROGRAM
; FILE_LIST X64 X86 ICON LICENSE WIZARD HEADER STAMP EPOCH OUTFILE, and SIGN where the downloads are signed.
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
; Exit codes of a silent run that cannot go on.
!define EXIT_ABORTED 2
!define EXIT_STILL_RUNNING 3
!define EXIT_OLD_WINDOWS 4
!define EXIT_CANNOT_WRITE 5
!define EXIT_NO_ROOM 6
!define EXIT_WRITE_FAILED 7
!define EXIT_SETUP_RUNNING 8
!define ERROR_ALREADY_EXISTS 183
!define STILL_RUNNING "Quillmar 正在运行，无法关闭它。请先退出 Quillmar，再重试。"
; Beyond the programs' own size: the uninstaller and the file system's bookkeeping, in KiB.
!define ROOM_MARGIN 1024
!define UNINSTALLER "Uninstall.exe"
; In the target folder, and so on its drive: where the new copy is written,
; and where an upgrade keeps what the new copy replaces until it is whole there.
!define STAGING "~installing"
!define SET_ASIDE "~replaced"
; What was set aside, once the new copy is whole, while it is deleted.
!define DISCARDED "~discarded"
!define MOVEFILE_REPLACE_EXISTING 1
!define MOVEFILE_COPY_ALLOWED 2
; The characters of a path, less its closing NUL, that Windows' calls take.
!define MAX_PATH_LENGTH 259

Name "Quillmar"
OutFile "${OUTFILE}"
; The build's time in the installer's header, then, with a certificate, its
; signature. The uninstaller takes its header from the installer it is written
; by, unless it is signed: then makensis writes it whole, and it is stamped and
; signed before the installer stores it.
!finalize '${STAMP} "%1" ${EPOCH}'
!ifdef SIGN
  !finalize '${SIGN} "%1"'
  !uninstfinalize '${STAMP} "%1" ${EPOCH}'
  !uninstfinalize '${SIGN} "%1"'
!endif
; Empty, so that .onInit can tell a /D= folder from none.
InstallDir ""
BrandingText "Quillmar ${VERSION}"

VIProductVersion ${VERSION_FIELDS}
VIFileVersion ${VERSION_FIELDS}
VIAddVersionKey /LANG=2052 ProductName "Quillmar"
VIAddVersionKey /LANG=2052 CompanyName "${PUBLISHER}"
VIAddVersionKey /LANG=2052 FileDescription "Quillmar 安装程序"
VIAddVersionKey /LANG=2052 FileVersion "${VERSION}"
VIAddVersionKey /LANG=2052 ProductVersion "${VERSION}"
VIAddVersionKey /LANG=2052 LegalCopyright "© ${COPYRIGHT_YEARS} ${PUBLISHER}"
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
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE FolderPageLeave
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
; The topmost folder this run makes, empty when the target was there.
Var created
; The first reason found to refuse: its exit code (empty when there is none)
; and what the message says.
Var refusal
Var refusalText
; 1 while the uninstaller removes the copy the Add/Remove entry names.
Var ownEntry
; How far the install has gone, which tells a failure what to undo: 1 while
; the new copy is written into the staging folder, 2 while it takes the place
; of what it replaces.
Var writing

!include "${FILE_LIST}"
; Everything of ours in the folder: the build's files and the uninstaller.
!macro ForEachFile action
  !insertmacro ForEachPackedFile ${action}
  !insertmacro ${action} "${UNINSTALLER}"
!macroend

; Sets $R6 to why file ${file} in folder $R4 cannot be opened for writing: 0
; when it can or is not there, 32 while a program has it open (as a running
; program has its own file), another Windows error code otherwise.
!macro WriteCheck file
  StrCpy $R6 0
  ${If} ${FileExists} "$R4\${file}"
    System::Call 'kernel32::CreateFileW(w "$R4\${file}", i 0x40000000, i 0, p 0, i 3, i 0, p 0) i .R5 ?e'
    Pop $R6
    ${If} $R5 != -1
      System::Call 'kernel32::CloseHandle(i R5)'
      StrCpy $R6 0
    ${EndIf}
  ${EndIf}
!macroend

; Sets $R3 to 1 when file ${file} in folder $R4 is open.
!macro OpenCheck file
  !insertmacro WriteCheck "${file}"
  ${If} $R6 = 32
    StrCpy $R3 1
  ${EndIf}
!macroend

; Sets $R3 to 1 when file ${file} is in folder $R4.
!macro LeftCheck file
  ${If} ${FileExists} "$R4\${file}"
    StrCpy $R3 1
  ${EndIf}
!macroend

!macro DeleteIn file
  Delete "$R4\${file}"
!macroend

!macro DeleteInside file
  Delete "$R9\${file}"
!macroend

!macro RemoveFolderIn folder
  RMDir "$R9\${folder}"
!macroend

!macro MakeFolderIn folder
  CreateDirectory "$R9\${folder}"
!macroend

; What an earlier run set aside goes back in its place, over anything it wrote.
!macro PutBackFile file
  ${If} ${FileExists} "$R4\${SET_ASIDE}\${file}"
    System::Call 'kernel32::MoveFileExW(w "$R4\${SET_ASIDE}\${file}", w "$R4\${file}", i ${MOVEFILE_REPLACE_EXISTING}) i .R6'
    ; Both names may be of one file, when a run stopped between the two steps
    ; of a swap: the move then can keep both, as a rename does on POSIX.
    ${If} $R6 <> 0
    ${AndIf} ${FileExists} "$R4\${SET_ASIDE}\${file}"
      Delete "$R4\${SET_ASIDE}\${file}"
    ${EndIf}
  ${EndIf}
!macroend

; One installer or uninstaller at a time: two would write the same folder,
; set aside each other's files or remove what the other writes. The mutex,
; in the namespace of every session, so that another user's counts too, is
; held until this one ends. An uninstaller takes it in the copy of itself
; that it starts and that does its work.
!macro OneAtATime
  System::Call 'kernel32::CreateMutexW(p 0, i 0, w "Global\Quillmar.Setup") p .R0 ?e'
  Pop $R1
  ${If} $R1 = ${ERROR_ALREADY_EXISTS}
    MessageBox MB_ICONSTOP|MB_OK "安装程序已在运行：Quillmar 的另一个安装或卸载程序尚未结束。请先完成或关闭它，再重试。" /SD IDOK
    SetErrorLevel ${EXIT_SETUP_RUNNING}
    Quit
  ${EndIf}
!macroend

!macro Refuse code message
  MessageBox MB_ICONSTOP|MB_OK "${message}" /SD IDOK
  SetErrorLevel ${code}
  Quit
!macroend

; Quillmar runs when its window is up or one of its programs is open: the
; single-instance mutex is no sign, as any program may hold one of that name.
!macro FolderFunctions prefix
; Leaves 1 in $R3 when a Quillmar program in folder $R4 is open, else keeps $R3.
Function ${prefix}ProgramsOpenIn
  ${If} $R4 != ""
    !insertmacro ForEachProgram OpenCheck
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

; Sets $R0 to the one spelling of whole path $R0 that the installer keeps: no
; "\\?\" before the drive, no "." or "..", no doubled or trailing backslash,
; the long name of a folder that is there, and a drive's root as NSIS writes
; it, "C:". So one folder is never taken for two, as an upgrade in place
; would be for a move that then removes the copy from its own folder.
Function ${prefix}CanonicalPath
  StrCpy $R1 $R0 4
  StrCpy $R2 $R0 1 5
  ${If} $R1 == "\\?\"
  ${AndIf} $R2 == ":"
    StrCpy $R0 $R0 "" 4
  ${EndIf}
  StrLen $R1 $R0
  ${If} $R1 == 0
    Return
  ${ElseIf} $R1 == 2
    StrCpy $R0 "$R0\"
  ${EndIf}
  System::Call 'kernel32::GetFullPathNameW(w R0, i ${NSIS_MAX_STRLEN}, w .R1, p 0) i .R2'
  ${If} $R2 > 0
  ${AndIf} $R2 < ${NSIS_MAX_STRLEN}
    StrCpy $R0 $R1
  ${EndIf}
  System::Call 'kernel32::GetLongPathNameW(w R0, w .R1, i ${NSIS_MAX_STRLEN}) i .R2'
  ${If} $R2 > 0
  ${AndIf} $R2 < ${NSIS_MAX_STRLEN}
    StrCpy $R0 $R1
  ${EndIf}
  StrCpy $R1 $R0 1 -1
  ${If} $R1 == "\"
    StrCpy $R0 $R0 -1
  ${EndIf}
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

; Removes folder $R9 of the installer's own, which holds files of ours only.
Function ${prefix}ClearFolder
  !insertmacro ForEachFile DeleteInside
  !insertmacro ForEachPackedFolder RemoveFolderIn
  RMDir $R9
FunctionEnd

; Puts back in folder $R4 what a run stopped part-way had set aside there, and
; removes what it had written of its new copy and what it had discarded. Nothing set aside is deleted:
; what cannot go back stays where it is.
Function ${prefix}RestoreFolder
  ${If} $R4 == ""
    Return
  ${EndIf}
  ${If} ${FileExists} "$R4\${SET_ASIDE}\*.*"
    StrCpy $R9 $R4
    !insertmacro ForEachPackedFolder MakeFolderIn
    !insertmacro ForEachFile PutBackFile
    StrCpy $R9 "$R4\${SET_ASIDE}"
    !insertmacro ForEachPackedFolder RemoveFolderIn
    RMDir "$R4\${SET_ASIDE}"
  ${EndIf}
  ${If} ${FileExists} "$R4\${STAGING}\*.*"
    StrCpy $R9 "$R4\${STAGING}"
    Call ${prefix}ClearFolder
  ${EndIf}
  ${If} ${FileExists} "$R4\${DISCARDED}\*.*"
    StrCpy $R9 "$R4\${DISCARDED}"
    Call ${prefix}ClearFolder
  ${EndIf}
FunctionEnd

; Removes an installed copy from folder $R4 by the list of what the installer
; puts there, and the folder with each empty one above it up to $R5. The
; uninstaller and the folder stay while a program could not be removed.
Function ${prefix}RemoveCopy
  !insertmacro ForEachPackedFile DeleteIn
  StrCpy $R9 $R4
  !insertmacro ForEachPackedFolder RemoveFolderIn
  StrCpy $R3 0
  !insertmacro ForEachProgram LeftCheck
  ${If} $R3 == 0
    !if "${prefix}" == "un."
      Call un.DeleteOwnFile
    !else
      Delete "$R4\${UNINSTALLER}"
    !endif
    Call ${prefix}RemoveFolder
  ${EndIf}
FunctionEnd
!macroend
!insertmacro FolderFunctions ""
!insertmacro FolderFunctions "un."

; Started by the shell, Quillmar runs with the user's own rights, not the
; installer's: its browser hand-off must never run as administrator.
Function RunAsUser
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\${WINDOW_PROGRAM}"'
FunctionEnd

; Removes the folders this run made for the target, if they are still empty.
Function UnmakeTarget
  ${If} $created != ""
    StrCpy $R4 $INSTDIR
    StrCpy $R5 $created
    Call RemoveFolder
  ${EndIf}
FunctionEnd

!macro Refusal code message
  StrCpy $refusal ${code}
  StrCpy $refusalText "${message}"
!macroend

; Notes in $R7 the first installed file of folder $R4 that cannot be replaced
; or removed, and why in $R8. The window's own program is left to the close
; that follows, when the window is up.
!macro ReplaceCheck file
  ${If} $R7 == ""
  ${AndIf} "${file}|$R2" != "${WINDOW_PROGRAM}|1"
    !insertmacro WriteCheck "${file}"
    ${If} $R6 <> 0
      StrCpy $R7 "$R4\${file}"
      StrCpy $R8 $R6
    ${EndIf}
  ${EndIf}
!macroend

Function ReplaceChecksIn
  ${If} $R4 != ""
    !insertmacro ForEachFile ReplaceCheck
  ${EndIf}
FunctionEnd

; Every installed file here and in a copy elsewhere can be replaced or removed.
Function CheckReplaceable
  FindWindow $R2 "${WINDOW_CLASS}"
  ${If} $R2 != 0
    StrCpy $R2 1
  ${EndIf}
  StrCpy $R7 ""
  StrCpy $R4 $INSTDIR
  Call ReplaceChecksIn
  StrCpy $R4 $previous
  Call ReplaceChecksIn
  ${If} $R8 = 32
    !insertmacro Refusal ${EXIT_STILL_RUNNING} "$R7 正在使用中，无法替换。请先退出 Quillmar 和正在使用它的程序（例如运行 quillmar-lookup 的命令提示符），再重试。"
  ${ElseIf} $R7 != ""
    !insertmacro Refusal ${EXIT_CANNOT_WRITE} "无法替换或删除 $R7（Windows 错误 $R8）。已安装的 Quillmar 保持不变。请确认该文件夹可以写入，再重试。"
  ${EndIf}
FunctionEnd

; Sets $R6 to what path $R0 is: 1 a folder, 2 a file, 0 nothing. A drive's
; root counts as a folder even when empty, where "*.*" finds nothing.
Function KindOfPath
  StrCpy $R6 $R0
  StrLen $R5 $R0
  ${If} $R5 == 2
    StrCpy $R6 "$R0\"
  ${EndIf}
  System::Call 'kernel32::GetFileAttributesW(w R6) i .R6'
  ${If} $R6 = -1
    StrCpy $R6 0
  ${Else}
    IntOp $R6 $R6 & 0x10
    ${If} $R6 <> 0
      StrCpy $R6 1
    ${Else}
      StrCpy $R6 2
    ${EndIf}
  ${EndIf}
FunctionEnd

; The /D= folder in $R1 is a whole path from a drive that is there, and
; neither it nor a folder above it is a file; it becomes the target. A
; drive's root is whole too, for CheckFolderFits to refuse by name, and so is
; a path with forward slashes, which Windows takes: NSIS would drop them
; from the target, so they go first.
Function CheckFolderPath
  StrCpy $R0 $R1 2 1
  StrCpy $R2 $R1 2
  ${If} $R0 != ":\"
  ${AndIf} $R0 != ":/"
  ${AndIf} $R0 != ":"
  ${AndIf} $R2 != "\\"
  ${AndIf} $R2 != "//"
    !insertmacro Refusal ${EXIT_CANNOT_WRITE} "“$R1”不是完整的文件夹路径。请给出以驱动器号开头的完整路径，例如 C:\Quillmar，再重试。"
    Return
  ${EndIf}
  StrCpy $R0 $R1
  Call CanonicalPath
  StrCpy $INSTDIR $R0
  ${Do}
    Call KindOfPath
    ${If} $R6 == 1
      Return
    ${ElseIf} $R6 == 2
      !insertmacro Refusal ${EXIT_CANNOT_WRITE} "$R0 是一个文件，不是文件夹，无法安装到 $INSTDIR。没有做任何更改。请选择其他文件夹，再重试。"
      Return
    ${EndIf}
    ${GetParent} $R0 $R1
    ${If} $R1 == ""
    ${OrIf} $R1 == $R0
      !insertmacro Refusal ${EXIT_CANNOT_WRITE} "找不到 $INSTDIR 所在的驱动器。没有做任何更改。请选择其他文件夹，再重试。"
      Return
    ${EndIf}
    StrCpy $R0 $R1
  ${Loop}
FunctionEnd

; The target is not a drive's root, which holds the system's and the user's
; own files, not a copy of Quillmar with its uninstaller; and the longest path
; written there, a file of the new copy in the staging folder, fits in the
; MAX_PATH that Windows' calls, this installer's among them, take.
Function CheckFolderFits
  StrLen $R0 $INSTDIR
  StrLen $R1 "\${STAGING}\"
  IntOp $R1 $R1 + $R0
  IntOp $R1 $R1 + ${LONGEST_FILE_PATH}
  ${If} $R0 == 2
    !insertmacro Refusal ${EXIT_CANNOT_WRITE} "$INSTDIR\ 是驱动器的根目录，不能安装到这里。没有做任何更改。请选择其中的一个文件夹，例如 $INSTDIR\Quillmar，再重试。"
  ${ElseIf} $R1 > ${MAX_PATH_LENGTH}
    !insertmacro Refusal ${EXIT_CANNOT_WRITE} "$INSTDIR 的路径太长：Quillmar 的文件在其中的路径会超过 Windows 允许的 ${MAX_PATH_LENGTH} 个字符。没有做任何更改。请选择路径较短的文件夹，再重试。"
  ${EndIf}
FunctionEnd

; The target folder can be made and written into: a file made there and gone
; again shows it.
Function CheckWritable
  StrCpy $R0 $INSTDIR
  ${Do}
    Call KindOfPath
    ${If} $R0 == ""
    ${OrIf} $R6 == 1
      ${ExitDo}
    ${EndIf}
    StrCpy $created $R0
    ${GetParent} $R0 $R0
  ${Loop}
  CreateDirectory "$INSTDIR"
  ; CREATE_NEW, deleted on close.
  System::Call 'kernel32::CreateFileW(w "$INSTDIR\quillmar-write-test.tmp", i 0x40000000, i 0, p 0, i 1, i 0x04000000, p 0) i .R0 ?e'
  Pop $R1
  ${If} $R0 = -1
    !insertmacro Refusal ${EXIT_CANNOT_WRITE} "无法在 $INSTDIR 中写入文件（Windows 错误 $R1）：该驱动器可能是只读的，或者您没有写入权限。没有做任何更改。请选择其他文件夹，再重试。"
  ${Else}
    System::Call 'kernel32::CloseHandle(i R0)'
  ${EndIf}
FunctionEnd

; Puts file ${file} of the new copy in its place in the folder. What it
; replaces keeps a second name in the set-aside folder, so that the folder
; holds the whole file, the old or the new, at every moment.
!macro SwapIn file
  ${If} ${FileExists} "$INSTDIR\${file}"
    System::Call 'kernel32::CreateHardLinkW(w "$INSTDIR\${SET_ASIDE}\${file}", w "$INSTDIR\${file}", p 0) i .R0'
    ${If} $R0 = 0
      ; A drive without hard links (FAT) keeps it by a rename: for that moment the file is away.
      Rename "$INSTDIR\${file}" "$INSTDIR\${SET_ASIDE}\${file}"
    ${EndIf}
  ${EndIf}
  System::Call 'kernel32::MoveFileExW(w "$INSTDIR\${STAGING}\${file}", w "$INSTDIR\${file}", i ${MOVEFILE_REPLACE_EXISTING}) i .R0'
  ${If} $R0 = 0
    SetErrors
  ${EndIf}
!macroend

; A file the swap put in the folder where there was none before.
!macro TakeOutNew file
  ${IfNot} ${FileExists} "$INSTDIR\${STAGING}\${file}"
  ${AndIfNot} ${FileExists} "$INSTDIR\${SET_ASIDE}\${file}"
    Delete "$INSTDIR\${file}"
  ${EndIf}
!macroend

; Removes what was written of the new copy and puts back what it replaced,
; before any message waits for the user.
Function PutBack
  ${If} $writing == ""
    Return
  ${EndIf}
  ; The folder files were written into is the current one, which cannot be removed.
  SetOutPath "$TEMP"
  ${If} $writing == 2
    !insertmacro ForEachFile TakeOutNew
  ${EndIf}
  StrCpy $writing ""
  StrCpy $R4 $INSTDIR
  Call RestoreFolder
  Call UnmakeTarget
FunctionEnd

Function AbortOnError
  ${If} ${Errors}
    Call PutBack
    Abort
  ${EndIf}
FunctionEnd

; Any failure once writing began, a full disk in the middle of a file included.
; Through the pages NSIS calls it only when its failed page is closed; until
; then the copy installed before is whole in its folder, as the new one is
; only written beside it.
Function .onInstFailed
  Call PutBack
  MessageBox MB_ICONSTOP|MB_OK "无法把 Quillmar 的文件全部写入 $INSTDIR，磁盘可能已满。已写入的文件已删除，原来安装的 Quillmar（如果有）保持不变。请释放磁盘空间或选择其他文件夹，再重试。" /SD IDOK
  SetErrorLevel ${EXIT_WRITE_FAILED}
FunctionEnd

; Finds the first reason to refuse, changing nothing: a target folder made
; for the checks goes again, as writing the files makes it.
Function FindRefusal
  StrCpy $R0 $INSTDIR
  Call CanonicalPath
  StrCpy $INSTDIR $R0
  ReadRegStr $R0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  Call CanonicalPath
  StrCpy $previous $R0
  ReadRegStr $R0 HKLM "${UNINSTALL_KEY}" "MadeFolder"
  Call CanonicalPath
  StrCpy $previousMade $R0
  ${If} $previous == $INSTDIR
    StrCpy $previous ""
  ${EndIf}
  StrCpy $refusal ""
  StrCpy $created ""
  Call CheckFolderFits
  ${If} $refusal == ""
    Call CheckReplaceable
  ${EndIf}
  ${If} $refusal == ""
    Call CheckWritable
  ${EndIf}
  ${If} $refusal == ""
    Call CheckRoom
  ${EndIf}
  Call UnmakeTarget
FunctionEnd

; Through the pages, a folder that will not do is refused where it is chosen.
Function FolderPageLeave
  StrCpy $R4 $INSTDIR
  Call RestoreFolder
  Call FindRefusal
  ${If} $refusal != ""
    MessageBox MB_ICONSTOP|MB_OK "$refusalText"
    Abort
  ${EndIf}
FunctionEnd

Section "-prepare"
  StrCpy $R4 $INSTDIR
  Call RestoreFolder
  ; Every reason to refuse is found before anything is closed or written.
  Call FindRefusal
  ${If} $refusal != ""
    !insertmacro Refuse $refusal "$refusalText"
  ${EndIf}
  Call CloseRunningCopy
  ${If} $R0 == 1
    !insertmacro Refuse ${EXIT_STILL_RUNNING} "${STILL_RUNNING}"
  ${EndIf}
  ; An upgrade in place keeps the folder the first install made.
  ${If} $previous == ""
    StrCpy $made $previousMade
  ${EndIf}
  ${If} $created != ""
    StrCpy $made $created
  ${EndIf}
  StrCpy $writing 1
  ClearErrors
SectionEnd

; One section per processor, so that the directory page counts only the one
; installed. The new copy is written beside the folder's files, which stay
; untouched until it is whole.
Section "-x64" files_x64
  SetOutPath "$INSTDIR\${STAGING}"
  File /r "${X64}\*.*"
  Call AbortOnError
SectionEnd

Section "-x86" files_x86
  SetOutPath "$INSTDIR\${STAGING}"
  File /r "${X86}\*.*"
  Call AbortOnError
SectionEnd

; The drive has room for the whole new copy beside what it replaces, which is
; kept until the new copy is whole.
Function CheckRoom
  ${If} ${RunningX64}
    SectionGetSize ${files_x64} $R0
  ${Else}
    SectionGetSize ${files_x86} $R0
  ${EndIf}
  IntOp $R0 $R0 + ${ROOM_MARGIN}
  System::Call 'kernel32::GetDiskFreeSpaceExW(w "$INSTDIR", *l .R1, p 0, p 0) i .R2'
  ${If} $R2 = 0
    Return
  ${EndIf}
  System::Int64Op $R1 / 1024
  Pop $R1
  System::Int64Op $R1 < $R0
  Pop $R2
  ${If} $R2 = 1
    !insertmacro Refusal ${EXIT_NO_ROOM} "$INSTDIR 所在的驱动器空间不足：Quillmar 需要 $R0 KB，只有 $R1 KB 可用。没有做任何更改。请释放磁盘空间或选择其他文件夹，再重试。"
  ${EndIf}
FunctionEnd

; Cuts $R1 at its first double quote.
Function CutAtQuote
  StrCpy $R5 0
  ${Do}
    StrCpy $R6 $R1 1 $R5
    ${If} $R6 == ""
    ${OrIf} $R6 == '"'
      StrCpy $R1 $R1 $R5
      Return
    ${EndIf}
    IntOp $R5 $R5 + 1
  ${Loop}
FunctionEnd

; The /D= folder in $R1 holds no character that a folder's name cannot, which
; NSIS would drop, so making it another folder. Past the drive (C:) or the
; prefix (\\?\C: or \\).
Function CheckFolderCharacters
  StrCpy $R5 2
  StrCpy $R6 $R1 4
  ${If} $R6 == "\\?\"
    StrCpy $R5 6
  ${EndIf}
  ${Do}
    StrCpy $R6 $R1 1 $R5
    ${If} $R6 == ""
      Return
    ${ElseIf} $R6 == ":"
    ${OrIf} $R6 == "*"
    ${OrIf} $R6 == "?"
    ${OrIf} $R6 == '"'
    ${OrIf} $R6 == "<"
    ${OrIf} $R6 == ">"
    ${OrIf} $R6 == "|"
      !insertmacro Refusal ${EXIT_CANNOT_WRITE} "“$R1”不能作为文件夹：文件夹的名称中不能有 $R6。没有做任何更改。请选择其他文件夹，再重试。"
      Return
    ${EndIf}
    IntOp $R5 $R5 + 1
  ${Loop}
FunctionEnd

; Sets $R0 to 1 when the command line names a folder with /D=, and $R1 to
; that folder. NSIS drops a /D= folder it cannot use before .onInit, as if none
; were given, and never reads one in quotes: here a quoted one is the path
; inside the quotes.
Function CommandLineFolder
  System::Call 'kernel32::GetCommandLineW() w .R2'
  StrCpy $R0 0
  StrCpy $R1 ""
  StrCpy $R3 0
  ${Do}
    StrCpy $R4 $R2 4 $R3
    StrCpy $R7 $R2 5 $R3
    ${If} $R4 == ""
      Return
    ${ElseIf} $R4 S== " /D="
      ; As NSIS takes it: the rest of the command line.
      IntOp $R3 $R3 + 4
      StrCpy $R1 $R2 "" $R3
      StrCpy $R0 1
      StrCpy $R4 $R1 1
      ${If} $R4 == '"'
        StrCpy $R1 $R1 "" 1
        Call CutAtQuote
      ${EndIf}
      Return
    ${ElseIf} $R7 S== ' "/D='
      IntOp $R3 $R3 + 5
      StrCpy $R1 $R2 "" $R3
      StrCpy $R0 1
      Call CutAtQuote
      Return
    ${EndIf}
    IntOp $R3 $R3 + 1
  ${Loop}
FunctionEnd

Function .onInit
  !insertmacro OneAtATime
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
  ; The copy a stopped run set aside is back in its place before anything else.
  ReadRegStr $R4 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  Call RestoreFolder
  ; A /D= folder is installed into or refused here with the reason, never
  ; replaced by another. Through the pages, NSIS keeps such a folder from
  ; being chosen.
  Call CommandLineFolder
  ${If} $R0 == 1
    Call CheckFolderCharacters
    ${If} $refusal == ""
      Call CheckFolderPath
    ${EndIf}
    ${If} $refusal == ""
      Call CheckFolderFits
    ${EndIf}
    ${If} $refusal != ""
      !insertmacro Refuse $refusal "$refusalText"
    ${EndIf}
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
  StrCpy $R4 $INSTDIR
  Call RestoreFolder
FunctionEnd

!macro AddSizeOf file
  FileOpen $1 "$INSTDIR\${file}" r
  FileSeek $1 0 END $2
  FileClose $1
  IntOp $0 $0 + $2
!macroend

; Made aside and moved in, so that a stopped run leaves the shortcut as it
; was or as it is now, never cut.
!macro PlaceShortcut name target
  CreateShortcut "$PLUGINSDIR\${name}" "${target}"
  System::Call 'kernel32::MoveFileExW(w "$PLUGINSDIR\${name}", w "$SMPROGRAMS\Quillmar\${name}", i ${MOVEFILE_REPLACE_EXISTING}|${MOVEFILE_COPY_ALLOWED}) i'
!macroend

Section "-register"
  WriteUninstaller "$INSTDIR\${STAGING}\${UNINSTALLER}"
  Call AbortOnError
  ; The new copy is whole beside the folder's files: now it takes their place.
  DetailPrint "正在用新文件替换 $INSTDIR 中原来的文件"
  SetOutPath "$INSTDIR"
  StrCpy $R9 "$INSTDIR\${SET_ASIDE}"
  !insertmacro ForEachPackedFolder MakeFolderIn
  StrCpy $R9 $INSTDIR
  !insertmacro ForEachPackedFolder MakeFolderIn
  StrCpy $writing 2
  ClearErrors
  !insertmacro ForEachFile SwapIn
  Call AbortOnError
  ; The new copy is whole in the folder: only now does the old one go, first
  ; by one rename, so that a run stopped while it is deleted puts none of it
  ; back over the new copy.
  StrCpy $writing ""
  StrCpy $R9 "$INSTDIR\${DISCARDED}"
  Rename "$INSTDIR\${SET_ASIDE}" $R9
  ${If} ${Errors}
    StrCpy $R9 "$INSTDIR\${SET_ASIDE}"
  ${EndIf}
  Call ClearFolder
  StrCpy $R9 "$INSTDIR\${STAGING}"
  Call ClearFolder

  ; The whole Add/Remove entry, written in this one place: only once nothing
  ; is set aside for a later run to put back, which would leave the entry
  ; naming this version over the copy installed before, and before the copy
  ; in another folder goes, so that it always names a copy that is there.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Quillmar"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "http://${HOST}/"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${WINDOW_PROGRAM}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "MadeFolder" "$made"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; Only what was installed: the folder may hold files of others.
  StrCpy $0 0
  !insertmacro ForEachFile AddSizeOf
  IntOp $0 $0 + 1023
  IntOp $0 $0 / 1024
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
  SetShellVarContext all
  CreateDirectory "$SMPROGRAMS\Quillmar"
  InitPluginsDir
  !insertmacro PlaceShortcut "Quillmar.lnk" "$INSTDIR\${WINDOW_PROGRAM}"
  !insertmacro PlaceShortcut "卸载 Quillmar.lnk" "$INSTDIR\${UNINSTALLER}"
  ${If} $previous != ""
    StrCpy $R4 $previous
    StrCpy $R5 $previousMade
    Call RemoveCopy
  ${EndIf}
SectionEnd

; This uninstaller runs as a copy of it that its first process started from
; the temporary folder and did not wait for: until that process has ended,
; its file in $R4 is in use and cannot be deleted. Waits up to ten seconds.
; Run in place (_?=), it is that file, which stays for the script to remove.
Function un.DeleteOwnFile
  ${If} $EXEPATH == "$R4\${UNINSTALLER}"
    Return
  ${EndIf}
  StrCpy $R1 0
  ${Do}
    Delete "$R4\${UNINSTALLER}"
    ${IfNot} ${FileExists} "$R4\${UNINSTALLER}"
      Return
    ${EndIf}
    IntOp $R1 $R1 + 1
    ${If} $R1 > 100
      Return
    ${EndIf}
    Sleep 100
  ${Loop}
FunctionEnd

Function un.onInit
  !insertmacro OneAtATime
  ; A folder given with _?= that holds no uninstaller of ours holds no copy:
  ; whatever there has the name of one of our files is someone else's.
  ${IfNot} ${FileExists} "$INSTDIR\${UNINSTALLER}"
    !insertmacro Refuse ${EXIT_ABORTED} "$INSTDIR 中没有 Quillmar 的卸载程序，没有删除任何文件。请在 _?= 后给出 Uninstall.exe 所在的文件夹，再重试。"
  ${EndIf}
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Call un.CloseRunningCopy
  ${If} $R0 == 1
    !insertmacro Refuse ${EXIT_STILL_RUNNING} "${STILL_RUNNING}"
  ${EndIf}
  ; The entry, the shortcuts and the folder the entry says was made are the
  ; copy's that the entry names, which need not be this one: an uninstaller
  ; left in the folder a copy was moved from leaves the moved copy's.
  ReadRegStr $R0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  Call un.CanonicalPath
  StrCpy $R7 $R0
  StrCpy $R0 $INSTDIR
  Call un.CanonicalPath
  StrCpy $ownEntry 0
  StrCpy $R5 ""
  ${If} $R0 == $R7
    StrCpy $ownEntry 1
    SetShellVarContext all
    Delete "$SMPROGRAMS\Quillmar\Quillmar.lnk"
    Delete "$SMPROGRAMS\Quillmar\卸载 Quillmar.lnk"
    RMDir "$SMPROGRAMS\Quillmar"
    ReadRegStr $R5 HKLM "${UNINSTALL_KEY}" "MadeFolder"
  ${EndIf}
  StrCpy $R4 $INSTDIR
  Call un.RestoreFolder
  Call un.RemoveCopy
  ; A program that could not be removed keeps its entry, so it can be removed later.
  StrCpy $R3 0
  StrCpy $R4 $INSTDIR
  !insertmacro ForEachProgram LeftCheck
  ${If} $R3 == 1
    !insertmacro Refuse ${EXIT_STILL_RUNNING} "无法删除 $INSTDIR 中的 Quillmar 程序。请先退出 Quillmar，再重试。"
  ${EndIf}
  ${If} $ownEntry == 1
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ${EndIf}
SectionEnd
