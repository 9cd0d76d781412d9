# What the installer tests share. Their arguments begin WINE PREFIX SETUP
# WINDOW_PROBE and end with the processor, x64 or x86; hold_file wants
# file_holder set, shown installer_probe, and window_up QUILLMAR_WINDOW_SIZE,
# the window's size in its form as WIDTHxHEIGHT.
. "$(dirname "${BASH_SOURCE[0]}")/../../shell/wait_for.sh"
. "$(dirname "${BASH_SOURCE[0]}")/../../shell/end_jobs.sh"
wine=$1 setup=$3 probe=$4 arch=${!#}
export WINEPREFIX=$2 WINEDEBUG=-all
wineserver=$(dirname "$wine")/wineserver
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quillmar"
fail() { echo "$(basename "$0" .sh) ($arch): $*" >&2; exit 1; }
# Ends every program of the session, and waits until their files are free.
end_session() { "$wineserver" -k 2>/dev/null || true; "$wineserver" -w; }
# The Add/Remove entry in the system's own registry view, read from the running
# session (reg export escapes as wine's files on disk do); empty when there is none.
view=()
[ "$arch" = x64 ] && view=(/reg:64)
entry_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillmar'
entry() {
  rm -f "$WINEPREFIX/entry.reg"
  "$wine" reg export "$entry_key" \
    "Z:${WINEPREFIX//\//\\}\\entry.reg" /y "${view[@]}" >/dev/null 2>&1 || return 0
  iconv -f UTF-16 -t UTF-8 "$WINEPREFIX/entry.reg" | tr -d '\r' | sed -n '/^"/p'
}
value() { entry | sed -n "s/^\"$1\"=//p"; }
install() { "$wine" "$setup" /S "$@" || fail "the installer exited with $? ($*)"; "$wineserver" -w; }
# Starts a helper in the background and waits for the word that says it holds what it holds.
start_holder() {
  local word=$1
  shift
  "$wine" "$@" >"$WINEPREFIX/held" 2>&1 &
  holder=$!
  wait_for 30 grep -q "$word" "$WINEPREFIX/held" || fail "$(basename "$1") did not start holding: $(cat "$WINEPREFIX/held")"
}
# An installed program kept in use, as by a copy that will not close.
hold_file() { start_holder holding "$file_holder" "$1" 30000; }
# Ends the holder and the session, which writes the registry out.
release() { end_jobs TERM "$holder"; wait "$holder" 2>/dev/null || true; end_session; }
# Runs it and gives its exit code, which a silent refusal sets.
code_of() { local code=0; "$wine" "$@" || code=$?; echo "$code"; }
window_at_its_size() { [ "$("$wine" "$probe" client 2>/dev/null | tr -d '\r')" = "$QUILLMAR_WINDOW_SIZE" ]; }
window_up() { wait_for 60 window_at_its_size; }
windows_open() { "$wine" "$probe" count | tr -d '\r'; }
# Waits for the installer (or the running program named second) to show a
# text that matches, and leaves what it shows in said.
shows() {
  said=$("$wine" "$installer_probe" texts "${2:-$(basename "$setup")}" | tr -d '\r')
  [[ "$said" =~ $1 ]]
}
shown() { wait_for 30 shows "$@"; }
