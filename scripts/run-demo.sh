#!/usr/bin/env bash
# The quick demo: builds only what the demo needs (the module, the platform's stand-ins and
# cadhost, no tests or benchmarks), installs only the Debian packages that build needs, runs
# the scripted demo session, and ends with the command that starts an interactive one.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ libreadline-dev libncurses-dev)
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    installer=()
  elif command -v sudo >/dev/null 2>&1; then
    installer=(sudo)
  else
    echo "The demo needs these Debian packages, which this machine lacks:" >&2
    echo "  ${missing[*]}" >&2
    echo "Install them as root, then run this script again:" >&2
    echo "  apt-get install ${missing[*]}" >&2
    exit 1
  fi
  echo "installing: ${missing[*]}"
  "${installer[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${installer[@]}" apt-get install -y -q "${missing[@]}"
fi

build=build/demo
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTORVEL_TESTS=OFF -DTORVEL_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target cadhost torvel_arx
cd examples
"../$build/bin/cadhost" --load-lisp startup.lsp demo.scr
echo
echo "To type at cadhost yourself, with TO and the commands of commands.lsp:"
echo "  cd examples && ../$build/bin/cadhost --load-lisp startup.lsp --load-lisp commands.lsp"
