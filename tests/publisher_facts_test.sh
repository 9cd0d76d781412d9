#!/usr/bin/env bash
# The maker's name, its support address and its copyright's years are written
# once, in CMakeLists.txt, and configured into every file that shows them.
# The translations are the translators' files, which no build configures:
# their headers must name the same. Nothing else may write them by hand.
# Usage: publisher_facts_test.sh SOURCE_DIR PUBLISHER SUPPORT_ADDRESS COPYRIGHT_YEARS
set -euo pipefail
source=$1 publisher=$2 address=$3 years=$4
fail() { echo "$1" >&2; exit 1; }
has_line() { grep -qxF -- "$2" "$source/$1" || fail "$1 has no line $2"; }

has_line po/quillmar-lookup.pot "# Copyright (C) YEAR $publisher"
has_line po/quillmar-lookup.pot "\"Report-Msgid-Bugs-To: $address\\n\""
has_line po/zh_CN.po "# Copyright (C) $years $publisher"
has_line po/zh_CN.po "\"Report-Msgid-Bugs-To: $address\\n\""
has_line po/zh_CN.po "\"Last-Translator: $publisher <$address>\\n\""
has_line po/zh_CN.po "\"Language-Team: $publisher <$address>\\n\""

# Any other text file of the tree that names the maker or its address, or
# writes a copyright's year beside the configured maker, has a second copy of
# the fact.
cd "$source"
copies=$(grep -rIlF --exclude-dir=.git --exclude-dir=build -e "$publisher" -e "$address" . |
  grep -vxF -e ./CMakeLists.txt -e ./po/zh_CN.po -e ./po/quillmar-lookup.pot || true)
[ -z "$copies" ] || fail "written by hand outside CMakeLists.txt: $(echo $copies)"
years_by_hand=$(grep -rIE --exclude-dir=.git --exclude-dir=build \
  '(©|\(C\)|Copyright:?) *[0-9]{4}.*(@QUILLMAR_PUBLISHER@|\$\{PUBLISHER\})' . || true)
[ -z "$years_by_hand" ] || fail "copyright years written by hand: $years_by_hand"
echo "the maker, its address and its copyright come from CMakeLists.txt alone"
