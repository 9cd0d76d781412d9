#!/usr/bin/env bash
# Every function the Windows programs import exists on Windows 7 SP1: each is
# looked up in the MinGW-w64 headers compiled for Windows 7, which declare a
# later system's functions only for that system. The C runtime (msvcrt.dll)
# is Windows' own and the same on every version. Each program is marked for
# Windows 7 (subsystem version 6.1), so that an older loader refuses it
# instead of failing on a missing import.
# Usage: imports_test.sh OBJDUMP CXX PROGRAM...
set -euo pipefail
objdump=$1 cxx=$2
shift 2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for program; do
  [ -f "$program" ] || { echo "imports_test: $program is not built" >&2; exit 1; }
  version=$("$objdump" -p "$program" | awk '/^MajorSubsystemVersion/ { major = $2 } /^MinorSubsystemVersion/ { print major "." $2 }')
  [ "$version" = 6.1 ] || { echo "imports_test: $program has subsystem version $version, not 6.1" >&2; exit 1; }
  "$objdump" -p "$program" | awk -v program="$(basename "$program")" '
    /DLL Name:/ { dll = tolower($3); next }
    dll != "" && NF == 3 && $1 ~ /^[0-9a-f]+$/ && $2 ~ /^[0-9]+$/ { print program, dll, $3 }
    /^$/ { dll = "" }'
done | sort -u >"$scratch/imports"
[ -s "$scratch/imports" ] || { echo "imports_test: no imports found" >&2; exit 1; }
if grep -v -E ' (kernel32|user32|gdi32|comctl32|ole32|oleacc|shell32|advapi32|msvcrt)\.dll ' "$scratch/imports"; then
  echo "imports_test: the lines above import from a DLL that is not Windows' own" >&2
  exit 1
fi

{
  printf '#include <windows.h>\n#include <commctrl.h>\n#include <objbase.h>\n#include <oleacc.h>\n#include <shellapi.h>\n'
  awk '$2 != "msvcrt.dll" { print $3 }' "$scratch/imports" | sort -u | awk '{ printf "auto* f%d = &%s;\n", NR, $1 }'
} >"$scratch/check.cpp"
if ! "$cxx" -std=c++20 -fsyntax-only -D_WIN32_WINNT=0x0601 -DWINVER=0x0601 "$scratch/check.cpp" 2>"$scratch/errors"; then
  echo "imports_test: not on Windows 7:" >&2
  grep -o "'[A-Za-z0-9_]*' was not declared" "$scratch/errors" | cut -d"'" -f2 | while read -r name; do
    grep " $name\$" "$scratch/imports" >&2
  done
  grep -q "was not declared" "$scratch/errors" || cat "$scratch/errors" >&2
  exit 1
fi
echo "$(wc -l <"$scratch/imports") imports of $# programs, all on Windows 7"
