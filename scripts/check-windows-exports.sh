#!/usr/bin/env bash
# Builds the 32-bit Windows binaries as they ship (preset windows, no tests) and fails
# unless TORVEL.ARX is a 32-bit Windows DLL that exports exactly the host's three entries,
# every file of the installation is there and imports only from Windows, the C run time and
# the installation itself, QamAppDlg.dll exports no test hook (no name in namespace sim),
# and neither the build's folder nor what cmake --install lays out holds a test-only
# library (simtest.dll, pickersim.dll).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset windows >/dev/null
cmake --build --preset windows
bin=build/windows/bin
module=$bin/TORVEL.ARX
file "$module" | grep -q 'PE32 executable (DLL).*Intel 80386' || {
  echo "$module is no 32-bit Windows DLL: $(file "$module")"
  exit 1
}
cmake -DMODULE="$module" -DOBJDUMP=i686-w64-mingw32-objdump -DWINDOWS=ON \
  -P tests/lifecycle/checkExports.cmake
installed=$(mktemp -d)
trap 'rm -rf "$installed"' EXIT
cmake --install build/windows --prefix "$installed" >/dev/null
cmake -DBIN="$bin" -DINSTALLED="$installed" -DOBJDUMP=i686-w64-mingw32-objdump \
  -DCXXFILT=i686-w64-mingw32-c++filt -P cmake/windows-installation.cmake
# What ships is what was tested: the shipping build's binaries are those of the build whose
# tests ran under Wine (bash scripts/run-tests.sh windows), byte for byte, when it is there.
tested=build/windows-test/bin
if [ -d "$tested" ]; then
  for file in "$bin"/*.exe "$bin"/*.dll "$bin"/*.ARX; do
    name=$(basename "$file")
    if ! cmp -s "$file" "$tested/$name"; then
      echo "$name as it ships is not the $name that the Windows tests ran"
      exit 1
    fi
  done
  echo "the shipped binaries are the tested ones, byte for byte"
fi
