#!/usr/bin/env bash
# The window loads COM, the screen-reader services and the shell only once it
# first needs them: no build of it names them among the DLLs it imports, which
# Windows loads before the program starts.
# Usage: late_imports_test.sh OBJDUMP WINDOW...
set -euo pipefail
objdump=$1
shift
status=0
for program; do
  [ -f "$program" ] || { echo "late_imports_test: $program is not built" >&2; exit 1; }
  dlls=$("$objdump" -p "$program" | awk '/DLL Name:/ { print tolower($3) }')
  [ -n "$dlls" ] || { echo "late_imports_test: no imports found in $program" >&2; exit 1; }
  for late in ole32.dll oleacc.dll oleaut32.dll shell32.dll; do
    if grep -qx "$late" <<<"$dlls"; then
      echo "late_imports_test: $program imports $late at start" >&2
      status=1
    fi
  done
done
exit $status
