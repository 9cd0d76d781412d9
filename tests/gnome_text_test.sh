#!/usr/bin/env bash
# The window's tests of GNOME's text size, in GNOME's look (Qt's GTK platform
# theme) with GNOME's settings in a file of their own: on a headless Weston,
# as on GNOME's Wayland session, and on the X display in DISPLAY.
# The program itself then follows Large Text set by another program, as by
# GNOME's settings, while it runs.
# Usage: gnome_text_test.sh GNOME_TEXT_TESTS QUILLMAR   (on an X display of its own)
set -euo pipefail
tests=$1
quillmar=$2
test_name=gnome_text_test
. "$(dirname "$0")/support/weston_session.sh"
start_weston quillmar-gnome --backend=headless-backend.so

config=$XDG_RUNTIME_DIR/config
mkdir -p "$config/glib-2.0/settings"
points=14
printf "[org/gnome/desktop/interface]\nfont-name='Cantarell %s'\n" "$points" >"$config/glib-2.0/settings/keyfile"
gnome=(GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME="$config" XDG_CURRENT_DESKTOP=GNOME QT_QPA_PLATFORMTHEME=gtk3
  QUILLMAR_TEST_FONT_POINTS="$points" LSAN_OPTIONS="suppressions=$(dirname "$0")/gtk_theme_leaks.supp")
# Qt's Wayland plugin leaves its protocol objects to the end of the process.
"${session[@]}" "${gnome[@]}" QT_QPA_PLATFORM=wayland ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$tests" ||
  fail "on Wayland"
# There GNOME hands its fonts over through its settings daemon, which is not running.
env -u WAYLAND_DISPLAY "${gnome[@]}" QT_QPA_PLATFORM=xcb "$tests" statusBarFollowsLargeText || fail "on X11"

# The window's size as the compositor is told it, started at each factor,
# and then at 1 with the factor raised while it runs, until it is as large as
# started at that factor.
large=1.5
sizes() { grep -o 'set_min_size([0-9]*, [0-9]*)' "$log" || true; }
started_at() {
  set_factor "$1"
  "${session[@]}" "${gnome[@]}" WAYLAND_DEBUG=client "$quillmar" 2>"$log" &
  running=$!
  pids+=("$running")
  # Drawn, and so at its size.
  mapped() { [ -n "$(sizes)" ] && grep -q 'wl_surface@[0-9]*\.attach(wl_buffer@' "$log"; }
  wait_for 30 mapped || fail "the window started at $1 was never drawn"
}
set_factor() { env "${gnome[@]}" gsettings set org.gnome.desktop.interface text-scaling-factor "$1"; }
started_at "$large"
kill "$running" && wait "$running" 2>/dev/null || true
wanted=$(sizes | tail -n 1)
started_at 1
plain=$(sizes | tail -n 1)
[ "$plain" != "$wanted" ] || fail "the window is $plain at 1 and at $large alike"
set_factor "$large"
resized() { [ "$(sizes | tail -n 1)" = "$wanted" ]; }
wait_for 10 resized ||
  fail "with Large Text set to $large while it ran, the window went $(sizes | tr '\n' ' '), not to $wanted"
