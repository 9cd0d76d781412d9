#!/usr/bin/env bash
# The Windows installer in one prefix, silently and through its pages: it
# refuses Windows older than 7 SP1; it installs the program for the prefix's
# processor with a read-me and notices, both as Notepad reads them, a
# Start-menu shortcut, an uninstaller and a complete Add/Remove entry whose
# size counts only its own files; a foreign program holding a mutex of the
# guard's name does not stop it; a second install elsewhere moves the copy; an
# upgrade keeps the folder chosen before; install and uninstall close a
# running copy first, and refuse, changing nothing, while an installed
# program or notice stays in use; a /D= folder it cannot use is refused by
# name, silently and through the pages, and a quoted one is installed into
# as it is written; the uninstaller leaves nothing of ours behind, not
# even the empty folder the installer made above its own, and given that
# folder as its own removes nothing; the folder page
# asks for the room of one processor's programs, a second installer started
# while the first waits on a page is refused, and the finish page starts
# Quillmar through the shell, not as a child of the elevated installer.
# Usage: installer_test.sh WINE PREFIX SETUP WINDOW_PROBE GUARD_PROBE FILE_HOLDER INSTALLER_PROBE x64|x86
#   on a display of its own, for the running copies the installer must close,
#   with QUILLMAR_VERSION and QUILLMAR_PUBLISHER set to the version and the
#   publisher the build gave the installer
set -euo pipefail
source "$(dirname "$0")/installer_helpers.sh"
guard_probe=$5 file_holder=$6 installer_probe=$7
programs="$WINEPREFIX/drive_c/Program Files/Quillmar"
tools_parent="$WINEPREFIX/drive_c/Tools"
tools="$tools_parent/Quillmar"
foreign="$programs/foreign.bin"
# The Windows version wine tells the installer alone.
setup_version="HKCU\\Software\\Wine\\AppDefaults\\$(basename "$setup")"
# A program that is not Quillmar, holding a mutex of the name Quillmar's guard uses.
hold_mutex() { start_holder acquired "$guard_probe" 30000; }
# What the installer put in a folder, in KiB rounded up, as Add/Remove counts
# it; further find tests leave out more.
own_size() {
  find "$1" -type f ! -path "$foreign" "${@:2}" -printf '%s\n' | awk '{ sum += $1 } END { print int((sum + 1023) / 1024) }'
}
# When the uninstaller was last written, and the entry: what an upgrade changes.
stamp() { stat -c %.9Y "$1/Uninstall.exe"; entry; }

end_session
"$wine" reg delete "$setup_version" /f >/dev/null 2>&1 || true
rm -rf "$programs" "$tools_parent" "$menu"

# On Windows XP and Vista the installer refuses, silently with its exit code,
# and installs nothing.
for version in winxp vista; do
  "$wine" reg add "$setup_version" /v Version /d "$version" /f >/dev/null
  refused=$(code_of "$setup" /S)
  [ "$refused" = 4 ] || fail "the installer ended with $refused, not 4, on $version"
  [ ! -e "$programs" ] && [ -z "$(entry)" ] || fail "the refused install on $version left files or an entry"
done

# A fresh install on Windows 7 SP1, into a folder that already holds a big
# file of someone else's, while a foreign program holds a mutex of the guard's
# name: the program built for this processor, under Program Files.
"$wine" reg add "$setup_version" /v Version /d win7 /f >/dev/null
mkdir -p "$programs"
head -c 50M /dev/zero >"$foreign"
hold_mutex
# Not install: its wait for the session's end would outlast the holder.
"$wine" "$setup" /S || fail "the installer exited with $? while a foreign program held the mutex"
release
"$wine" reg delete "$setup_version" /f >/dev/null
# What the build's install rules made for this processor, byte for byte, and the uninstaller.
built="$(dirname "$setup")/quillmar-$QUILLMAR_VERSION-windows-$arch"
files_in() { (cd "$1" && find . -type f ! -name foreign.bin | sort); }
installed=$( (files_in "$built"; echo ./Uninstall.exe) | sort)
[ "$(files_in "$programs")" = "$installed" ] ||
  fail "the installer did not install what the build made: $(diff <(echo "$installed") <(files_in "$programs"))"
for file in $(files_in "$built"); do
  cmp -s "$built/$file" "$programs/$file" || fail "the installed $file is not the one the build made"
done
# The read-me and the notices as Notepad reads them on every Windows the
# programs run on: UTF-8 behind its byte order mark, and CRLF line ends, without
# which Notepad before Windows 10 1809 shows one long line.
for text in "$programs/README.txt" "$programs"/licenses/*.txt; do
  [ "$(od -An -tx1 -N3 "$text" | tr -d ' ')" = efbbbf ] || fail "$text does not start with UTF-8's byte order mark"
  iconv -f UTF-8 -t UTF-8 "$text" >/dev/null || fail "$text is not UTF-8"
  ! LC_ALL=C grep -qv $'\r$' "$text" || fail "$text has a line that does not end in CRLF: $(LC_ALL=C grep -nv $'\r$' "$text" | head -n 1)"
done
case "$arch:$(file -b "$programs/quillmar.exe")" in
  x64:PE32+*x86-64* | x86:PE32\ *Intel\ 80386*) ;;
  *) fail "the installed quillmar.exe is not the $arch program" ;;
esac
[ -f "$menu/Quillmar.lnk" ] && [ -f "$menu/卸载 Quillmar.lnk" ] || fail "no Start-menu shortcuts"
# As wine keeps them on disk: each backslash doubled, each quote behind one.
want='C:\\Program Files\\Quillmar'
for expected in '"DisplayName"="Quillmar"' "\"DisplayVersion\"=\"$QUILLMAR_VERSION\"" "\"Publisher\"=\"$QUILLMAR_PUBLISHER\"" \
  "\"DisplayIcon\"=\"$want\\\\quillmar.exe\"" "\"InstallLocation\"=\"$want\"" \
  "\"UninstallString\"=\"\\\"$want\\\\Uninstall.exe\\\"\"" \
  "\"QuietUninstallString\"=\"\\\"$want\\\\Uninstall.exe\\\" /S\"" \
  '"NoModify"=dword:00000001' '"NoRepair"=dword:00000001'; do
  entry | grep -qxF "$expected" || fail "the Add/Remove entry lacks $expected; it holds: $(entry)"
done
size=$(value EstimatedSize)
[[ "$size" == dword:* ]] && [ $((16#${size#dword:})) = "$(own_size "$programs")" ] ||
  fail "EstimatedSize is $size, not the $(own_size "$programs") KiB installed"
got=$("$wine" "$programs/quillmar-lookup.exe" 691)
[[ "$got" == 【错误\ 691】* ]] || fail "the installed quillmar-lookup gives: $got"

# The folder named again by another spelling of it, its short name and
# forward slashes included, is an upgrade in place, never a move away that removes the copy it installs.
short=$("$wine" winepath -s 'C:\Program Files\Quillmar' | tr -d '\r')
for spelling in "$short" 'C:/Program Files/Quillmar' 'C:\Program Files\\Quillmar' 'C:\Windows\..\Program Files\Quillmar\.' '\\?\C:\Program Files\Quillmar'; do
  install "/D=$spelling"
  [ "$(files_in "$programs")" = "$installed" ] && [ "$(value InstallLocation)" = "\"$want\"" ] ||
    fail "an install into $spelling left $(files_in "$programs") and the entry $(entry)"
done

# While an installed program or notice stays in use, an upgrade refuses and changes nothing.
before=$(stamp "$programs")
for held in quillmar.exe 'licenses\mingw-w64.txt'; do
  hold_file "C:\\Program Files\\Quillmar\\$held"
  refused=$(code_of "$setup" /S)
  release
  [ "$refused" = 3 ] || fail "the installer ended with $refused, not 3, while $held is in use"
  [ "$(stamp "$programs")" = "$before" ] || fail "the upgrade refused while $held is in use rewrote the uninstaller or the entry"
  [ -z "$(find "$programs" -name '~*')" ] || fail "the upgrade refused while $held is in use left $(find "$programs" -name '~*')"
done

# A second install elsewhere moves the copy: it closes the running one, and
# removes the first with its own uninstaller, leaving only what is not ours.
"$wine" "$programs/quillmar.exe" &
window_up || fail "the installed program showed no window"
install '/D=C:\Tools\Quillmar'
[ -f "$tools/quillmar.exe" ] || fail "/D= was not followed"
[ "$(ls -A "$programs")" = foreign.bin ] || fail "the first copy was left: $(ls -A "$programs")"
[ "$(value InstallLocation)" = '"C:\\Tools\\Quillmar"' ] || fail "the entry is not the moved copy's: $(entry)"
[ "$(windows_open)" = 0 ] || fail "the move left the first copy running"
rm -rf "$programs"

# While an installed program stays in use, the uninstaller too refuses and
# removes nothing. It runs in place (_?=, which takes no quotes, so in a folder
# without spaces) to give its own exit code.
hold_file 'C:\Tools\Quillmar\quillmar.exe'
refused=$(code_of "$tools/Uninstall.exe" /S '_?=C:\Tools\Quillmar')
release
[ "$refused" = 3 ] || fail "the uninstaller ended with $refused, not 3, while quillmar.exe is in use"
[ -f "$tools/quillmar.exe" ] && [ -f "$menu/Quillmar.lnk" ] && [ -n "$(entry)" ] || fail "the refused uninstall removed something"
# Given the folder above its own, it refuses and removes nothing, not even a
# file there of the name of one of its own.
echo "someone's read-me" >"$tools_parent/README.txt"
refused=$(code_of "$tools/Uninstall.exe" /S '_?=C:\Tools')
[ "$refused" = 2 ] && [ "$(cat "$tools_parent/README.txt")" = "someone's read-me" ] && [ -f "$menu/Quillmar.lnk" ] &&
  [ -n "$(entry)" ] || fail "the uninstaller given C:\Tools ended with $refused, and left $(ls -A "$tools_parent") $(entry)"
rm "$tools_parent/README.txt"

# An upgrade keeps the folder chosen before, and closes the running copy.
"$wine" "$tools/quillmar.exe" &
window_up || fail "the program in the chosen folder showed no window"
install
[ -f "$tools/quillmar.exe" ] && [ ! -e "$programs" ] || fail "the upgrade did not keep C:\\Tools\\Quillmar"
[ "$(windows_open)" = 0 ] || fail "the upgrade left the old copy running"

# Uninstalling while the program runs closes it and leaves nothing behind,
# not even C:\Tools, which the installer made.
"$wine" "$tools/quillmar.exe" &
window_up || fail "the upgraded program showed no window"
"$wine" "$tools/Uninstall.exe" /S
"$wineserver" -w
[ ! -e "$tools_parent" ] || fail "the uninstaller left $(find "$tools_parent")"
[ ! -e "$menu" ] || fail "the uninstaller left the Start-menu folder"
[ -z "$(entry)" ] || fail "the uninstaller left the Add/Remove entry"
! grep -qi 'karvost\|quillmar' "$WINEPREFIX/system.reg" || fail "a registry key of ours is left: $(grep -i 'karvost\|quillmar' "$WINEPREFIX/system.reg")"

# A /D= folder the installer cannot use, a file, one under a file, a drive's
# root, one with a character no folder's name can hold, one whose files' paths
# Windows' calls cannot take or one on no drive, is refused with 5, silently
# and, saying why, through the pages; it is never swapped for another folder.
afile="$WINEPREFIX/drive_c/afile"
too_long="C:\\$(printf 'abcdefgh\\%.0s' {1..30})Quillmar"
echo "someone's file" >"$afile"
while read -r folder why; do
  refused=$(code_of "$setup" /S "/D=$folder")
  [ "$refused" = 5 ] || fail "/D=$folder ended with $refused, not 5"
  "$wine" "$setup" "/D=$folder" &
  pages=$!
  shown "$why" || fail "through the pages /D=$folder was not refused with \"$why\": $said"
  "$wine" "$installer_probe" next "$(basename "$setup")" || fail "the refusal of /D=$folder has no button to close it"
  refused=0
  wait "$pages" || refused=$?
  [ "$refused" = 5 ] || fail "through the pages /D=$folder ended with $refused, not 5"
  end_session
  [ ! -e "$programs" ] && [ -z "$(entry)" ] || fail "/D=$folder was installed elsewhere: $(entry)"
  [ "$(cat "$afile")" = "someone's file" ] || fail "/D=$folder changed C:\\afile"
done < <(echo "$too_long 的路径太长" && cat <<'EOF'
C:\afile C:\\afile 是一个文件，不是文件夹
C:\ C:\\ 是驱动器的根目录
C:\Quillmar* 文件夹的名称中不能有 \*
C:\afile\Quillmar C:\\afile 是一个文件，不是文件夹
X:\Quillmar 找不到 X:\\Quillmar 所在的驱动器
EOF
)
rm "$afile"

# A quoted /D= with spaces and Chinese is the folder inside the quotes: wine
# quotes an argument that holds spaces.
quoted="$WINEPREFIX/drive_c/我的 工具/Quillmar 新版"
LC_ALL=C.UTF-8 install '/D=C:\我的 工具\Quillmar 新版'
[ -f "$quoted/quillmar.exe" ] && [ ! -e "$programs" ] || fail "the quoted /D= was not followed: $(entry)"
"$wine" "$quoted/Uninstall.exe" /S
"$wineserver" -w
[ ! -e "$WINEPREFIX/drive_c/我的 工具" ] && [ -z "$(entry)" ] || fail "the uninstaller left the copy in the quoted folder"

# Through the pages: the folder page asks for the room of one processor's
# programs, and a second installer is refused meanwhile; the finish page's
# run box starts Quillmar by way of the shell, so that it does not inherit
# the installer's administrator rights.
"$wine" "$setup" &
for page in welcome licence; do "$wine" "$installer_probe" next "$(basename "$setup")" || fail "no $page page"; done
# In KB below a megabyte, as NSIS writes it.
room_asked() {
  "$wine" "$installer_probe" texts "$(basename "$setup")" | tr -d '\r' |
    sed -n 's/^所需空间: \([0-9.]*\) MB$/\1 1024/p; s/^所需空间: \([0-9.]*\) KB$/\1 1/p'
}
required=$(wait_for_output 30 room_asked) || true
# While it waits on its folder page, a second installer, silent or through its
# pages (a copy of another name, to be told apart), is refused with 8 and
# changes nothing.
refused=$(code_of "$setup" /S)
[ "$refused" = 8 ] || fail "a second silent installer ended with $refused, not 8"
second="$WINEPREFIX/drive_c/second-setup.exe"
cp "$setup" "$second"
"$wine" "$second" &
pages=$!
shown 安装程序已在运行 second-setup.exe || fail "a second installer through its pages said: $said"
"$wine" "$installer_probe" next second-setup.exe || fail "the refusal of a second installer has no button to close it"
refused=0
wait "$pages" || refused=$?
[ "$refused" = 8 ] || fail "a second installer through its pages ended with $refused, not 8"
rm "$second"
[ ! -e "$programs" ] && [ -z "$(entry)" ] || fail "a second installer installed beside the first: $(entry)"
"$wine" "$installer_probe" next "$(basename "$setup")" || fail "no folder page"
installer=$("$wine" "$installer_probe" finish "$(basename "$setup")" | tr -d '\r') || fail "no finish page"
window_up || fail "the finish page started no Quillmar"
programs_size=$(own_size "$programs" ! -name Uninstall.exe)
# NSIS counts each file in whole KB, so in KB it may show up to a KB a file more.
read -r shown unit <<<"$required"
files=$(find "$programs" -type f ! -name Uninstall.exe | wc -l)
awk -v shown="$shown" -v unit="$unit" -v kib="$programs_size" -v files="$files" \
  'BEGIN { d = shown * unit - kib; exit !(shown != "" && (unit > 1 ? d ^ 2 < 103 ^ 2 : d >= 0 && d <= files)) }' ||
  fail "the folder page asks for \"$shown\" $([ "$unit" = 1 ] && echo KB || echo MB) for $programs_size KiB of programs"
started_by=$("$wine" "$installer_probe" parent quillmar.exe | tr -d '\r')
[ "$started_by" != "$installer" ] || fail "the finish page started Quillmar as the installer's own child"
"$wine" "$programs/Uninstall.exe" /S
"$wineserver" -w
[ ! -e "$programs" ] && [ -z "$(entry)" ] || fail "the uninstaller left the copy installed through the pages"
end_session
echo "installed, moved, upgraded and uninstalled $(basename "$setup") for $arch"
