#!/usr/bin/env bash
# Installs the build into a scratch tree, validates the desktop files, builds
# the Debian package, checks it with lintian and runs the lookup from it.
# Usage: packaging_test.sh BUILD_DIR SOURCE_DATE_EPOCH LOCALES
#   (the time the build dates the package by, and the folder of the tests' locales)
set -euo pipefail
build=$1 epoch=$2 locales=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

DESTDIR=$scratch/tree cmake --install "$build" --prefix /usr >/dev/null
desktop-file-validate "$scratch/tree/usr/share/applications/quillmar.desktop"
# Launchers hand an activation token only to entries that take part in start-up
# notification; without one a later start cannot bring the window forward.
grep -qx 'StartupNotify=true' "$scratch/tree/usr/share/applications/quillmar.desktop" ||
  { echo "the desktop entry does not take part in start-up notification" >&2; exit 1; }
# One window: the desktop offers no "New Window", which would only bring it forward.
grep -qx 'X-GNOME-SingleWindow=true' "$scratch/tree/usr/share/applications/quillmar.desktop" ||
  { echo "the desktop entry does not say the program has a single window" >&2; exit 1; }
appstreamcli validate --no-net "$scratch/tree/usr/share/metainfo/com.karvost.quillmar.metainfo.xml"
# The pages render without a warning of troff's: English in the C locale and
# in a Chinese one, and Chinese wherever the terminal takes UTF-8. The Chinese
# locale is the tests' own: a bare system has none generated.
export LOCPATH=$locales
[ "$(LC_ALL=zh_CN.UTF-8 locale charmap 2>/dev/null)" = UTF-8 ] || { echo "no zh_CN.UTF-8 locale in $LOCPATH" >&2; exit 1; }
for page in quillmar quillmar-lookup; do
  for shown in "C man1 NAME" "zh_CN.UTF-8 man1 NAME" "zh_CN.UTF-8 zh_CN/man1 名称" "C.UTF-8 zh_CN/man1 名称"; do
    read -r locale folder heading <<<"$shown"
    file=$scratch/tree/usr/share/man/$folder/$page.1.gz
    LC_ALL=$locale MANWIDTH=80 man -l "$file" 2>/dev/null | grep -q "^$heading" || { echo "$file has no $heading" >&2; exit 1; }
    warnings=$(LC_ALL=$locale MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "$file in $locale: $warnings" >&2; exit 1; }
  done
  # A line break in the source is no space on the page between two Chinese
  # characters, before or after Chinese punctuation, or between a Chinese
  # character and a quote or an ASCII parenthesis: "代码(例如".
  page_text=$(LC_ALL=zh_CN.UTF-8 MANWIDTH=1000 man -l "$scratch/tree/usr/share/man/zh_CN/man1/$page.1.gz" 2>/dev/null)
  while read -r joined; do
    [[ "$page_text" == *"$joined"* ]] || { echo "zh_CN $page.1 puts a space inside $joined" >&2; exit 1; }
  done < <(perl -CSD -0ne '
    my $punct = qr/[\x{3001}-\x{303F}\x{FF01}-\x{FF0F}\x{FF1A}-\x{FF20}\x{FF3B}-\x{FF40}\x{FF5B}-\x{FF65}\x{2014}\x{2018}\x{2019}\x{201C}\x{201D}\x{2026}]/;
    while (/(\S)\n\t*(?=(\S))/g) {
      my ($before, $after) = ($1, $2);
      my ($wide_before, $wide_after) = ($before =~ /[^\x00-\x7F]/, $after =~ /[^\x00-\x7F]/);
      print "$before$after\n" if $before =~ $punct || $after =~ $punct || ($wide_before && ($wide_after || $after =~ /["(]/)) ||
        ($before =~ /[")]/ && $wide_after);
    }' "$(dirname "$0")/../packaging/man/zh_CN/$page.1.scd")
done
# The messages' translations are installed where the program finds them.
said=$(LC_ALL=zh_CN.UTF-8 "$scratch/tree/usr/bin/quillmar-lookup" 691 612 2>&1 || true)
want=$(msgunfmt "$scratch/tree/usr/share/locale/zh_CN/LC_MESSAGES/quillmar-lookup.mo" |
  sed -n '/^msgid "the following argument was not expected/,/^msgstr/s/^msgstr\[0\] "\(.*\)%s"$/\1/p')
[ -n "$want" ] && [[ "$said" == "quillmar-lookup: ${want}612"* ]] ||
  { echo "the installed quillmar-lookup says in zh_CN.UTF-8: $said" >&2; exit 1; }
unset LOCPATH

cpack --config "$build/CPackConfig.cmake" -B "$scratch/deb" >/dev/null
deb=$(ls "$scratch"/deb/quillmar_*.deb)
# Packed again from files of a later time, the package is the same to the byte,
# and the man pages carry the package's date (the changelog's, or the
# distribution's SOURCE_DATE_EPOCH), not the day of the build.
find "$build/ui/qt/quillmar" "$build/cli/quillmar-lookup" "$build/packaging" -type f -exec touch {} +
cpack --config "$build/CPackConfig.cmake" -B "$scratch/again" >/dev/null
cmp "$deb" "$scratch"/again/quillmar_*.deb || { echo "two packagings of one tree differ" >&2; exit 1; }
package_date=$(date -u -d "@$epoch" +%Y-%m-%d)
zcat "$scratch/tree/usr/share/man/man1/quillmar.1.gz" | grep -q "^\.TH .*\"$package_date\"" ||
  { echo "the man page is not dated $package_date" >&2; exit 1; }
depends=$(dpkg-deb -f "$deb" Depends)
[[ "$depends" == *libqt6widgets6* && "$depends" == *"fonts-wqy-microhei | fonts-arphic-uming | fonts-noto-cjk"* &&
  "$depends" == *qt6-wayland* && "$depends" == *qt6-translations-l10n* ]] ||
  { echo "Depends lacks Qt, its Wayland platform, its translations or a Chinese font: $depends" >&2; exit 1; }
# Every line of the long description is indented by exactly one space.
if dpkg-deb -f "$deb" Description | tail -n +2 | grep -q '^  '; then
  echo "the package description is misindented" >&2; exit 1
fi
report=$(lintian --fail-on error --info --display-info "$deb")
if grep -E 'hardening-no|copyright' <<<"$report"; then
  echo "lintian finds the binaries unhardened or the copyright file lacking" >&2; exit 1
fi
dpkg-deb -c "$deb" | grep ' \./usr/share/locale/zh_CN/LC_MESSAGES/quillmar-lookup\.mo$' >/dev/null ||
  { echo "$(basename "$deb") lacks the Chinese messages" >&2; exit 1; }
dpkg-deb -x "$deb" "$scratch/root"
got=$("$scratch/root/usr/bin/quillmar-lookup" 691)
want=$("$build/cli/quillmar-lookup" 691)
[ -n "$got" ] && [ "$got" = "$want" ] && [[ "$got" == 【错误\ 691】* ]]
echo "installed tree, desktop entry, metainfo, man pages and $(basename "$deb") are in order"
