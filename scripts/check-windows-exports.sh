#!/usr/bin/env bash
# Builds the 32-bit Windows binaries with MinGW-w64 and fails unless TORVEL.ARX is a
# 32-bit Windows DLL that exports exactly the host's three entries.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset windows >/dev/null
cmake --build --preset windows
module=build/windows/bin/TORVEL.ARX
file "$module" | grep -q 'PE32 executable (DLL).*Intel 80386' || {
  echo "$module is no 32-bit Windows DLL: $(file "$module")"
  exit 1
}
exports=$(i686-w64-mingw32-objdump -p "$module" |
  sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | awk '/\[/ && !/Table/ {print $NF}' | sort | tr '\n' ' ')
expected="_SetacrxPtp acrxEntryPoint acrxGetApiVersion "
if [ "$exports" != "$expected" ]; then
  echo "TORVEL.ARX exports [$exports], expected [$expected]"
  exit 1
fi
echo "TORVEL.ARX (32-bit Windows DLL) exports: $exports"
i686-w64-mingw32-objdump -p "$module" | awk '/DLL Name/ {print "  imports " $3}'
