#!/usr/bin/env bash
# An install that cannot finish leaves the copy installed before working, with
# its files, its Add/Remove entry and its Start-menu shortcuts as they were,
# and nothing in the target: a move to a read-only drive, to a drive with too
# little room and to one that fills part-way, and an upgrade in place on each
# of them. Through the pages, a refusal says in Chinese what happened and what
# to do, and while the installer waits the copy's uninstaller is refused. A
# refused upgrade closes no window. A move removes the old copy
# itself, running nothing from the old folder. An upgrade stopped at any
# moment, by a kill on its failed page or through a silent run, leaves the
# copy whole in its folder, where its window starts, and the next run puts
# back what a stopped one set aside, as it does over what an older release
# left set aside. The copy installed before is made one of an older release,
# other bytes in each file and an older version in its entry, so that what is
# kept or put back is told from what the installer writes. A move ended while
# it removes the old copy leaves the entry and the shortcuts naming the new.
# Usage: installer_keeps_copy_test.sh WINE PREFIX SETUP WINDOW_PROBE FILE_HOLDER PLANTED_PROGRAM INSTALLER_PROBE x64|x86
#   as root of a mount namespace of its own, for the drives it mounts, and on
#   a display of its own, for the window a refused upgrade must leave open
set -euo pipefail
source "$(dirname "$0")/installer_helpers.sh"
file_holder=$5 planted=$6 installer_probe=$7
first="$WINEPREFIX/drive_c/X"
moved_to="$WINEPREFIX/drive_c/Z"
drives="$WINEPREFIX/drives"

# Drive LETTER: a tmpfs mounted with these options.
mount_drive() {
  mkdir -p "$drives/$1"
  mount -t tmpfs -o "$2" "quillmar-$1" "$drives/$1" || fail "cannot mount a tmpfs for $1: ($2)"
  ln -sfn "$drives/$1" "$WINEPREFIX/dosdevices/$1:"
}
# Files in use by the session are kept until it ends: only then does a remount hold.
remount_drive() { end_session; mount -o "remount,$2" "$drives/$1" || fail "cannot remount $1 ($2)"; }
# Each file in DIR with its sum; with "aside", less the folders a stopped run
# leaves in it.
sums() {
  local skip=()
  [ "${2:-}" = aside ] && skip=(-path './~*' -prune -o)
  (cd "$1" && find . "${skip[@]}" -type f -print0 | sort -z | xargs -0 -r md5sum)
}
# A copy as its user has it: its files' sums, the Add/Remove entry and the
# shortcuts with the program each starts (a shortcut made again differs in the
# times it keeps).
copy_state() {
  local shortcut
  sums "$@"
  entry
  for shortcut in "$menu"/*.lnk; do
    echo "$(basename "$shortcut") $(LC_ALL=C grep -ao '[A-Z]:\\[[:print:]]*\.exe' "$shortcut" | head -n 1)"
  done
}
# The copy in DIR, as this installer wrote it, becomes one of an older
# release: each file other bytes that still work, a program with an overlay
# its loader does not read, a text with a last line; and the entry names an
# older version, written as that release's installer would have.
older_marker=$'older release\r\n'
older_version=1.0.20100101
make_older() {
  local file
  while IFS= read -r -d '' file; do printf %s "$older_marker" >>"$file"; done < <(find "$1" -path "$1/~*" -prune -o -type f -print0)
  "$wine" reg add "$entry_key" /v DisplayVersion /d "$older_version" /f "${view[@]}" >/dev/null
}
# After a failed install of CASE: the copy in DIR is as it was and works,
# and TARGET holds nothing.
unchanged() {
  local case=$1 dir=$2 was=$3 target=$4
  [ "$(copy_state "$dir")" = "$was" ] ||
    fail "$case changed the copy installed before: $(diff <(echo "$was") <(copy_state "$dir") || true)"
  [[ "$("$wine" "$dir/quillmar-lookup.exe" 691)" == 【错误\ 691】* ]] || fail "after $case the copy in $dir does not work"
  [ -z "$(ls -A "$target" 2>/dev/null)" ] || fail "$case left in the target: $(find "$target")"
  [ -z "$(find "$dir" -maxdepth 1 -name '~*')" ] || fail "$case left $(find "$dir" -name '~*')"
}
# The same, and the installer said so with the EXPECTED exit code.
kept() {
  [ "$2" = "$3" ] || fail "$1 ended with $2, not $3"
  unchanged "$1" "${@:4}"
}
# The copy in G:\Quillmar as copy_state gives it, with each file that is this
# installer's counted as the older release's file it replaces.
as_older() {
  local line
  while IFS= read -r line; do echo "${older_of[$line]:-$line}"; done
}
# At a moment a run can be stopped: each file in G:\Quillmar is whole, the
# older release's or the new one, none is missing, the entry and the shortcuts
# are the older release's, and the copy works, beside whatever the run left
# in folders of its own there.
whole() {
  [ "$(copy_state "$g" aside | as_older)" = "$moved" ] ||
    fail "$1: the folder holds a file neither the older release's nor the new one, lacks one, or the entry or a shortcut changed: $(diff <(echo "$moved") <(copy_state "$g" aside | as_older) || true)"
  [[ "$("$wine" "$g/quillmar-lookup.exe" 691)" == 【错误\ 691】* ]] || fail "$1: the copy in the folder does not work"
}
# The window of the copy in G:\Quillmar comes up, and goes again.
starts() {
  "$wine" "$g/quillmar.exe" &
  local window=$!
  window_up || fail "$1: the program in the folder showed no window"
  kill "$window"
  wait "$window" 2>/dev/null || true
}
# Ends the installer at once, as a crash or a power cut would.
stop_installer() {
  end_jobs KILL "$installer"
  wait "$installer" 2>/dev/null || true
  end_session
}
# The older release's read-me is still in the folder or set aside: the run
# was ended before it discarded what it replaced. The staging folder's
# empty subfolders last past that.
older_kept() {
  local readme
  for readme in "$g/README.txt" "$g/~replaced/README.txt"; do
    [ "$(tail -c "${#older_marker}" "$readme" 2>/dev/null)" = "${older_marker%$'\n'}" ] && return
  done
  return 1
}
# Starts the installer with the arguments after --, and stops it at the
# moment of its run when the command before -- first holds; returns once it is
# stopped there or has ended. The session's server makes every change to the
# folders, and it runs on one processor with a watcher of real-time priority
# (ordinary priority where the user may not raise it, as in a user namespace):
# each change in G: wakes the watcher before the server goes on, and the
# watcher stops the installer as soon as the command holds, however busy the
# machine. The installer waits stopped until the watcher is in place.
cpu=$(taskset -pc $$ | sed 's/.*: //; s/[,-].*//')
watching=$WINEPREFIX/watching
run_installer_until() {
  local condition=() watcher
  while [ "$1" != -- ]; do condition+=("$1"); shift; done
  shift
  end_session
  rm -rf "$watching"
  mkdir "$watching"
  taskset -c "$cpu" sh -c 'kill -STOP $$; exec "$0" "$@"' "$wine" "$setup" "$@" &
  installer=$!
  wait_for 30 held_back "$installer" || fail "the installer to be stopped once ${condition[*]} did not start"
  (
    chrt -f -p 1 "$BASHPID" >/dev/null 2>&1 || true
    taskset -pc "$cpu" "$BASHPID" >/dev/null || exit 1
    exec {changes}< <(exec inotifywait -m -r -e create,delete,moved_to,moved_from --format . "$g" "$watching" 2>"$watching/said")
    while read -r -u "$changes" _; do
      [ ! -e "$watching/ended" ] || break
      if "${condition[@]}"; then kill -STOP "$installer"; : >"$watching/stopped"; break; fi
    done
    kill "$!"
  ) &
  watcher=$!
  wait_for 30 grep -qs '^Watches established' "$watching/said" || fail "no watch on G: was set up: $(cat "$watching/said")"
  kill -CONT "$installer"
  wait_for 300 stopped_or_ended || fail "the installer to be stopped once ${condition[*]} neither got there nor ended"
  # An installer that ended first leaves the watcher a change that tells it so.
  : >"$watching/ended"
  wait "$watcher" || fail "the watcher could not run on processor $cpu"
}
held_back() { [ "$(cut -d ' ' -f 3 "/proc/$1/stat" 2>/dev/null)" = T ]; }
stopped_or_ended() { [ -e "$watching/stopped" ] || ! still_running "$installer"; }
# The next run, refused for a folder on no drive, first puts back what a
# stopped one set aside and clears what it wrote.
next_run() {
  kept "the run after $1" "$(code_of "$setup" /S '/D=X:\Quillmar')" 5 "$g" "$moved" "$g/~replaced"
}

end_session
rm -rf "$first" "$moved_to" "$menu" "$drives"
rm -f "$WINEPREFIX/dosdevices/"[e-h]:
# E: has too little room, F: is read-only, G: takes the copy that is then
# upgraded in place, and on H: the files run out of room part-way: its file
# table has room for only a few of them.
mount_drive e size=1m
mount_drive f ro,size=64m
mount_drive g size=64m
mount_drive h size=64m,nr_inodes=5

install '/D=C:\X'
make_older "$first"
original=$(copy_state "$first")
grep -qaF 'C:\X\quillmar.exe' "$menu/Quillmar.lnk" || fail "the shortcut does not lead to C:\\X"

# While quillmar-lookup.exe is in use, an upgrade refuses and leaves the window open.
"$wine" "$first/quillmar.exe" &
window_up || fail "the installed program showed no window"
hold_file 'C:\X\quillmar-lookup.exe'
refused=$(code_of "$setup" /S)
[ "$(windows_open)" = 1 ] || fail "the refused upgrade closed the window"
release
kept "the upgrade while quillmar-lookup.exe is in use" "$refused" 3 "$first" "$original" "$first/~replaced"

# A move that cannot finish keeps the copy where it was.
for drive in 'f 5 read-only' 'e 6 small' 'h 7 filling'; do
  read -r letter expected kind <<<"$drive"
  code=$(code_of "$setup" /S "/D=${letter^^}:\\Quillmar")
  "$wineserver" -w
  kept "the move to the $kind drive" "$code" "$expected" "$first" "$original" "$drives/$letter"
done

# Through the pages, the read-only drive is refused on the folder page, which
# says why and what to do, and stays for another folder to be chosen.
"$wine" "$setup" '/D=F:\Quillmar' &
for page in welcome licence; do "$wine" "$installer_probe" next "$(basename "$setup")" || fail "no $page page"; done
# The folder page's button returns only once the refusal it brings is closed.
"$wine" "$installer_probe" next "$(basename "$setup")" &
folder_page=$!
shown 只读 && [[ "$said" == *'F:\Quillmar'*只读*请选择其他文件夹* ]] || fail "the refusal through the pages says: $said"
"$wine" "$installer_probe" next "$(basename "$setup")" || fail "the refusal has no button to close it"
wait "$folder_page" || fail "no folder page"
shown 所需空间 || fail "the folder page did not come back after the refusal: $said"
# Meanwhile the copy's uninstaller is refused and removes nothing.
kept "the uninstall while an installer waits" "$(code_of "$first/Uninstall.exe" /S '_?=C:\X')" 8 "$first" "$original" "$drives/f"
end_session
unchanged "the move to the read-only drive through the pages" "$first" "$original" "$drives/f"

# A move to G:, with a planted program in the old folder where the uninstaller
# was: the installer removes the old copy by its own list and runs nothing there.
cp "$planted" "$first/Uninstall.exe"
install '/D=G:\Quillmar'
[ ! -e "$first/ran.txt" ] || fail "the installer ran $(cat "$first/ran.txt") from the old folder"
[ ! -e "$first" ] || fail "the move left $(find "$first")"
[ "$(value InstallLocation)" = '"G:\\Quillmar"' ] || fail "the entry is not the moved copy's: $(entry)"

# An upgrade in place that cannot finish keeps the copy of the older release
# as it was. Each file this installer writes stands for the one it replaces.
new_sums=$(sums "$drives/g/Quillmar")
make_older "$drives/g/Quillmar"
declare -A older_of
while IFS= read -r new && IFS= read -r old <&3; do older_of[$new]=$old; done <<<"$new_sums" 3< <(sums "$drives/g/Quillmar")
moved=$(copy_state "$drives/g/Quillmar")
remount_drive g ro
kept "the upgrade on the read-only drive" "$(code_of "$setup" /S)" 5 "$drives/g/Quillmar" "$moved" "$drives/g/Quillmar/~replaced"
remount_drive g rw
free=$(df --output=avail -B1 "$drives/g" | tail -n 1)
head -c $((free - 1024 * 1024)) /dev/zero >"$drives/g/filler"
kept "the upgrade on the small drive" "$(code_of "$setup" /S)" 6 "$drives/g/Quillmar" "$moved" "$drives/g/Quillmar/~replaced"
rm "$drives/g/filler"
used=$(df --output=iused "$drives/g" | tail -n 1)
remount_drive g "nr_inodes=$((used + 3))"
kept "the upgrade on the filling drive" "$(code_of "$setup" /S)" 7 "$drives/g/Quillmar" "$moved" "$drives/g/Quillmar/~replaced"

# Through the pages, on the filling drive: the box that says a file of the new
# copy cannot be written, and then the failed page, wait with the copy whole in
# its folder, the new one only written beside it. Ended there, by a kill as by
# a crash or a power cut, the copy stays whole, and the next run (here one
# refused for its /D=) clears what the stopped one left. 取消 on the failed
# page removes what was written before the box that says so waits.
g="$drives/g/Quillmar"
through_pages_to_failure() {
  "$wine" "$setup" &
  installer=$!
  for page in welcome licence folder; do "$wine" "$installer_probe" next "$(basename "$setup")" || fail "no $page page"; done
  shown 无法打开要写入的文件 || fail "the write that failed through the pages showed no box: $said"
  whole "the write that failed through the pages, while its box waits"
}
through_pages_to_failure
stop_installer
whole "the install ended while its box waited"
starts "the install ended while its box waited"
next_run "the install ended while its box waited"
through_pages_to_failure
"$wine" "$installer_probe" next "$(basename "$setup")" || fail "the box has no Abort"
shown 安装中止 || fail "Abort showed no failed page: $said"
whole "the write that failed through the pages, on its failed page"
stop_installer
whole "the install ended on its failed page"
starts "the install ended on its failed page"
next_run "the install ended on its failed page"
through_pages_to_failure
"$wine" "$installer_probe" next "$(basename "$setup")" || fail "the box has no Abort"
# 取消 returns only once the message it brings is closed.
"$wine" "$installer_probe" cancel "$(basename "$setup")" &
cancel=$!
shown 磁盘可能已满 || fail "取消 on the failed page brought no message: $said"
unchanged "取消 on the failed page, while its message waits" "$g" "$moved" "$g/~installing"
"$wine" "$installer_probe" next "$(basename "$setup")" || fail "the message after 取消 has no button to close it"
wait "$cancel" || fail "the failed page has no 取消"
code=0
wait "$installer" || code=$?
kept "取消 on the failed page" "$code" 7 "$g" "$moved" "$g/~installing"

# A silent upgrade ended at moments through its run, each found by what the
# installer has written: the folder holds the whole copy at each, and the next
# run puts back what was set aside. A moment that passes too quickly to be
# seen, or that the run got past before it was ended, is sought again in
# another run, once the copy it upgraded is turned into the older release again.
remount_drive g nr_inodes=1000
for moment in '~installing' '~installing/licenses' '~installing/Uninstall.exe' '~replaced/README.txt' '~replaced/quillmar.exe'; do
  for try in $(seq 10); do
    run_installer_until test -e "$g/$moment" -- /S
    if [ -e "$g/$moment" ]; then
      stop_installer
      [ -e "$g/$moment" ] && older_kept && break
      # Ended past it: a whole upgrade makes the copy this installer's again.
      install
    else
      wait "$installer" || fail "the upgrade sought to be stopped once it wrote $moment ended with $?"
      "$wineserver" -w
    fi
    make_older "$g"
    [ "$try" -lt 10 ] || fail "no upgrade was seen writing $moment"
  done
  whole "the upgrade ended once it wrote $moment"
  starts "the upgrade ended once it wrote $moment"
  next_run "the upgrade ended once it wrote $moment"
done

# An earlier run ended part-way left the copy set aside and a cut program and
# the new read-me in the folder, as an older release did: the next run puts
# the copy back first, and when its own write then fails part-way the copy
# is still there.
mkdir "$g/~replaced"
mv "$g"/README.txt "$g"/quillmar.exe "$g"/quillmar-lookup.exe "$g"/Uninstall.exe "$g"/licenses "$g/~replaced/"
head -c 4096 "$g/~replaced/quillmar-lookup.exe" >"$g/quillmar-lookup.exe"
head -c -${#older_marker} "$g/~replaced/README.txt" >"$g/README.txt"
used=$(df --output=iused "$drives/g" | tail -n 1)
remount_drive g "nr_inodes=$((used + 3))"
kept "the upgrade over what an earlier run set aside, on the filling drive" "$(code_of "$setup" /S)" 7 "$g" "$moved" "$g/~replaced"

# With room again, the upgrade goes through and leaves nothing set aside.
remount_drive g nr_inodes=1000
install
[ ! -e "$drives/g/Quillmar/~replaced" ] || fail "the upgrade left what it replaced"
[ "$(sums "$g")" = "$new_sums" ] && [ "$(value DisplayVersion)" = "\"$QUILLMAR_VERSION\"" ] ||
  fail "the upgrade did not replace the older release: $(diff <(echo "$new_sums") <(sums "$g") || true) $(value DisplayVersion)"
[[ "$("$wine" "$drives/g/Quillmar/quillmar-lookup.exe" 691)" == 【错误\ 691】* ]] || fail "the upgraded copy does not work"
"$wine" "$drives/g/Quillmar/Uninstall.exe" /S
"$wineserver" -w
[ -z "$(ls -A "$drives/g")" ] && [ -z "$(entry)" ] || fail "the uninstaller left $(find "$drives/g") $(entry)"

# A move ended once it began to remove the copy it moves leaves the entry and
# the shortcuts naming the moved copy, which works, never the folder whose
# files are going, and the uninstaller left there keeps them.
install '/D=G:\Quillmar'
run_installer_until test ! -e "$g/README.txt" -- /S '/D=C:\Z'
stop_installer
[ "$(value InstallLocation)" = '"C:\\Z"' ] && [ "$(value DisplayIcon)" = '"C:\\Z\\quillmar.exe"' ] ||
  fail "the move ended while it removed the old copy left the entry: $(entry)"
grep -qaF 'C:\Z\quillmar.exe' "$menu/Quillmar.lnk" || fail "the move ended while it removed the old copy left the shortcut leading elsewhere"
# The uninstaller left in the old folder removes what is left there, and
# keeps the entry and the shortcuts, which are the moved copy's.
"$wine" 'G:\Quillmar\Uninstall.exe' /S '_?=G:\Quillmar'
[ ! -e "$g/quillmar.exe" ] && [ "$(value InstallLocation)" = '"C:\\Z"' ] && grep -qaF 'C:\Z\quillmar.exe' "$menu/Quillmar.lnk" ||
  fail "the uninstaller left in the old folder left there $(ls -A "$g"), and the entry $(entry)"
[[ "$("$wine" 'C:\Z\quillmar-lookup.exe' 691)" == 【错误\ 691】* ]] || fail "the copy moved to C:\\Z does not work"
"$wine" 'C:\Z\Uninstall.exe' /S
"$wineserver" -w
[ ! -e "$moved_to" ] && [ -z "$(entry)" ] || fail "the uninstaller left $(find "$moved_to") $(entry)"
end_session
echo "kept the working copy through every failed install of $(basename "$setup") for $arch"
