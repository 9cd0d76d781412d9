#!/usr/bin/env bash
# Enter held on a focused "更新" under a real X server, whose auto-repeat sends
# release and press pairs: each hold opens the maker's page once.
# Usage: held_enter_test.sh QUILLMAR ADDRESS   (on a display of its own)
set -euo pipefail
. "$(dirname "$0")/../shell/wait_for.sh"
. "$(dirname "$0")/../shell/end_jobs.sh"
quillmar=$1 address=$2
scratch=$(mktemp -d)
export XDG_RUNTIME_DIR=$scratch/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR" "$scratch/bin"
trap 'end_jobs TERM "$pid"; rm -rf "$scratch"' EXIT
# Stands in for the browser hand-off: notes each address it is given.
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s/opened"\n' "$scratch" >"$scratch/bin/xdg-open"
chmod +x "$scratch/bin/xdg-open"
: >"$scratch/opened"
PATH=$scratch/bin:$PATH "$quillmar" &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Quillmar$' | head -n 1) || true
[ -n "$window" ] || { echo "held_enter_test: the window never showed" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 100)) $((Y + 30))  # over the banner, where a pointer-focused key goes to the window
# The tabs have the focus first; the query box, 查询 and the result box come before 更新.
xdotool key --delay 100 Tab Tab Tab Tab
holds=3
for _ in $(seq "$holds"); do
  # Held for twice the X server's auto-repeat delay.
  xdotool keydown Return sleep 1.5 keyup Return sleep 0.5
done
# A last short press is the barrier: once its page is noted, every page the
# holds asked for is noted too.
xdotool key Return
presses=$((holds + 1))
all_noted() { [ "$(wc -l <"$scratch/opened")" -ge "$presses" ]; }
wait_for 30 all_noted || true
want=$(for _ in $(seq "$presses"); do echo "$address"; done)
if [ "$(cat "$scratch/opened")" != "$want" ]; then
  echo "held_enter_test: $holds holds and a press of Enter opened:" >&2
  cat "$scratch/opened" >&2
  exit 1
fi
echo "$holds holds of Enter on 更新 opened the page $holds times"
