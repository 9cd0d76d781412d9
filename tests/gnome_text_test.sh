#!/usr/bin/env bash
# The window's tests of GNOME's text size, in GNOME's look (Qt's GTK platform
# theme) with GNOME's settings in a file of their own: on a headless Weston,
# as on GNOME's Wayland session, and on the X display in DISPLAY.
# Usage: gnome_text_test.sh GNOME_TEXT_TESTS   (on an X display of its own)
set -euo pipefail
tests=$1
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
