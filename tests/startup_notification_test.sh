#!/usr/bin/env bash
# Start-up notification on X11: a launcher shows a start as busy until the
# program says it is complete. The first start says so as its window shows; a
# later start, which ends without a window, has the running copy say so for it.
# Usage: startup_notification_test.sh QUILLMAR STARTUP_LISTENER   (on a display of its own)
set -euo pipefail
quillmar=$1 listener=$2
test_name=startup_notification_test
. "$(dirname "$0")/support/test_session.sh"
heard() { wait_for 10 grep -qxF "$1" "$XDG_RUNTIME_DIR/heard"; }
launch=(env -u WAYLAND_DISPLAY -u XDG_ACTIVATION_TOKEN -u XDG_SESSION_ID QT_QPA_PLATFORM=xcb)

"$listener" >"$XDG_RUNTIME_DIR/heard" &
pids+=($!)
heard listening || fail "the listener never heard the display"

"${launch[@]}" DESKTOP_STARTUP_ID=quillmar-first_TIME10 "$quillmar" &
pids+=($!)
heard 'remove: ID=quillmar-first_TIME10' || fail "the first start's notification was not completed: $(cat "$XDG_RUNTIME_DIR/heard")"

for id in quillmar-second_TIME20 'quillmar"third"_TIME30\'; do
  said=$(timeout 10 "${launch[@]}" DESKTOP_STARTUP_ID="$id" "$quillmar" 2>&1) || fail "a later start ended with $?"
  [ -z "$said" ] || fail "a later start said: $said"
  quoted=$id
  [[ $id != *[\ \"\\]* ]] || quoted=\"$(sed 's/[\\"]/\\&/g' <<<"$id")\"
  heard "remove: ID=$quoted" || fail "a later start's notification ($id) was not completed: $(cat "$XDG_RUNTIME_DIR/heard")"
done
echo "every start's start-up notification was completed"
