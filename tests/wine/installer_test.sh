#!/usr/bin/env bash
# The Windows installer, silently: it installs the programs, the read-me, a
# Start-menu shortcut and an uninstaller; the installed window starts; the
# uninstaller removes what was installed.
# Usage: installer_test.sh WINE PREFIX SETUP WINDOW_PROBE
set -euo pipefail
wine=$1 setup=$3 probe=$4
export WINEPREFIX=$2 WINEDEBUG=-all
wineserver=$(dirname "$wine")/wineserver
dir="$WINEPREFIX/drive_c/Program Files/Quillmar"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quillmar"
fail() { echo "installer_test: $*" >&2; exit 1; }
# Ends every program of the session, and waits until their files are free.
end_session() { "$wineserver" -k 2>/dev/null || true; "$wineserver" -w; }

end_session
rm -rf "$dir" "$menu"
"$wine" "$setup" /S
for file in quillmar.exe quillmar-lookup.exe README.txt licenses/libjpeg-turbo-ijg.txt Uninstall.exe; do
  [ -f "$dir/$file" ] || fail "the installer did not install $file"
done
[ -f "$menu/Quillmar.lnk" ] || fail "no Start-menu shortcut"

got=$("$wine" "$dir/quillmar-lookup.exe" 691)
[[ "$got" == 【错误\ 691】* ]] || fail "the installed quillmar-lookup gives: $got"

# The installed window, on a display of its own, in a session started there.
end_session
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash -c '
  "$0" "$1" & for _ in $(seq 100); do
    [ "$("$0" "$2" client 2>/dev/null | tr -d "\r")" = 466x325 ] && exit 0
    sleep 0.2
  done
  exit 1' "$wine" "$dir/quillmar.exe" "$probe" || fail "the installed program showed no window"
end_session

# The uninstaller copies itself away and returns at once; the copy ends with the session.
"$wine" "$dir/Uninstall.exe" /S
"$wineserver" -w
for file in quillmar.exe quillmar-lookup.exe README.txt licenses; do
  [ ! -e "$dir/$file" ] || fail "the uninstaller left $file"
done
[ ! -e "$menu/Quillmar.lnk" ] || fail "the uninstaller left the Start-menu shortcut"
echo "installed, started and uninstalled $(basename "$setup")"
