#!/usr/bin/env bash
# The Windows installer, silently, in one prefix: it installs the program for
# the prefix's processor with a read-me, notices, a Start-menu shortcut, an
# uninstaller and a complete Add/Remove entry; an upgrade keeps the folder
# chosen before; install and uninstall close a running copy first, and refuse,
# changing nothing, while a copy that cannot be closed runs; the uninstaller
# leaves nothing of ours behind.
# Usage: installer_test.sh WINE PREFIX SETUP WINDOW_PROBE GUARD_PROBE x64|x86
#   on a display of its own, for the running copies the installer must close
set -euo pipefail
wine=$1 setup=$3 probe=$4 guard_probe=$5 arch=$6
export WINEPREFIX=$2 WINEDEBUG=-all
wineserver=$(dirname "$wine")/wineserver
programs="$WINEPREFIX/drive_c/Program Files/Quillmar"
tools="$WINEPREFIX/drive_c/Tools/Quillmar"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quillmar"
fail() { echo "installer_test ($arch): $*" >&2; exit 1; }
# Ends every program of the session, and waits until their files are free.
end_session() { "$wineserver" -k 2>/dev/null || true; "$wineserver" -w; }
# The Add/Remove entry in the system's own registry view, as wine keeps it on disk.
entry() {
  "$wineserver" -w
  awk '/^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Quillmar\]/ { on = 1; next }
       /^\[/ { on = 0 } on && /^"/' "$WINEPREFIX/system.reg"
}
value() { entry | sed -n "s/^\"$1\"=//p"; }
install() { "$wine" "$setup" /S "$@" || fail "the installer exited with $? ($*)"; "$wineserver" -w; }
# A copy that holds the single-instance lock and has no window to close.
hold_lock() {
  "$wine" "$guard_probe" 30000 >"$WINEPREFIX/held" 2>&1 &
  holder=$!
  for _ in $(seq 100); do grep -q acquired "$WINEPREFIX/held" && return 0; sleep 0.1; done
  fail "the guard probe did not take the lock: $(cat "$WINEPREFIX/held")"
}
# Ends the holder and the session, which writes the registry out.
release_lock() { kill "$holder" 2>/dev/null || true; wait "$holder" 2>/dev/null || true; end_session; }
# Runs it and gives its exit code, which the silent refusal sets to 3.
code_of() { local code=0; "$wine" "$@" || code=$?; echo "$code"; }
window_up() {
  for _ in $(seq 100); do
    [ "$("$wine" "$probe" client 2>/dev/null | tr -d '\r')" = 466x325 ] && return 0
    sleep 0.2
  done
  return 1
}

end_session
rm -rf "$programs" "$tools" "$menu"

# While a copy runs that will not close, the installer refuses and installs nothing.
hold_lock
refused=$(code_of "$setup" /S)
release_lock
[ "$refused" = 3 ] || fail "the installer ended with $refused, not 3, while a copy that cannot close runs"
[ ! -e "$programs" ] && [ -z "$(entry)" ] || fail "the refused install left files or an entry"

# A fresh install: the program built for this processor, under Program Files.
install
for file in quillmar.exe quillmar-lookup.exe README.txt licenses/libjpeg-turbo-ijg.txt Uninstall.exe; do
  [ -f "$programs/$file" ] || fail "the installer did not install $file"
done
case "$arch:$(file -b "$programs/quillmar.exe")" in
  x64:PE32+*x86-64* | x86:PE32\ *Intel\ 80386*) ;;
  *) fail "the installed quillmar.exe is not the $arch program" ;;
esac
[ -f "$menu/Quillmar.lnk" ] && [ -f "$menu/卸载 Quillmar.lnk" ] || fail "no Start-menu shortcuts"
# As wine keeps them on disk: each backslash doubled, each quote behind one.
want='C:\\Program Files\\Quillmar'
for expected in '"DisplayName"="Quillmar"' '"DisplayVersion"="1.0.20110513"' '"Publisher"="Karvost"' \
  "\"DisplayIcon\"=\"$want\\\\quillmar.exe\"" "\"InstallLocation\"=\"$want\"" \
  "\"UninstallString\"=\"\\\"$want\\\\Uninstall.exe\\\"\"" \
  "\"QuietUninstallString\"=\"\\\"$want\\\\Uninstall.exe\\\" /S\"" \
  '"NoModify"=dword:00000001' '"NoRepair"=dword:00000001'; do
  entry | grep -qxF "$expected" || fail "the Add/Remove entry lacks $expected; it holds: $(entry)"
done
size=$(value EstimatedSize)
[[ "$size" == dword:* ]] && [ $((16#${size#dword:})) -gt 500 ] || fail "EstimatedSize is $size"
got=$("$wine" "$programs/quillmar-lookup.exe" 691)
[[ "$got" == 【错误\ 691】* ]] || fail "the installed quillmar-lookup gives: $got"

# Uninstalling while the program runs closes it and leaves nothing behind.
"$wine" "$programs/quillmar.exe" &
window_up || fail "the installed program showed no window"
"$wine" "$programs/Uninstall.exe" /S
"$wineserver" -w
[ ! -e "$programs" ] || fail "the uninstaller left $(ls -A "$programs")"
[ ! -e "$menu" ] || fail "the uninstaller left the Start-menu folder"
[ -z "$(entry)" ] || fail "the uninstaller left the Add/Remove entry"
! grep -qi 'karvost\|quillmar' "$WINEPREFIX/system.reg" || fail "a registry key of ours is left: $(grep -i 'karvost\|quillmar' "$WINEPREFIX/system.reg")"

# A folder chosen at install is kept by the upgrade, which closes the running copy.
install '/D=C:\Tools\Quillmar'
[ -f "$tools/quillmar.exe" ] || fail "/D= was not followed"
# While a copy runs that will not close, the uninstaller too refuses and
# removes nothing. It runs in place (_?=, which takes no quotes, so in a folder
# without spaces) to give its own exit code.
hold_lock
refused=$(code_of "$tools/Uninstall.exe" /S '_?=C:\Tools\Quillmar')
release_lock
[ "$refused" = 3 ] || fail "the uninstaller ended with $refused, not 3, while a copy that cannot close runs"
[ -f "$tools/quillmar.exe" ] && [ -f "$menu/Quillmar.lnk" ] && [ -n "$(entry)" ] || fail "the refused uninstall removed something"

"$wine" "$tools/quillmar.exe" &
window_up || fail "the program in the chosen folder showed no window"
install
[ -f "$tools/quillmar.exe" ] && [ ! -e "$programs" ] || fail "the upgrade did not keep C:\\Tools\\Quillmar"
[ "$("$wine" "$probe" count | tr -d '\r')" = 0 ] || fail "the upgrade left the old copy running"
"$wine" "$tools/Uninstall.exe" /S
"$wineserver" -w
[ ! -e "$tools" ] && [ -z "$(entry)" ] || fail "the uninstaller left C:\\Tools\\Quillmar or its entry"
end_session
echo "installed, upgraded and uninstalled $(basename "$setup") for $arch"
