#!/usr/bin/env bash
# Installs, from Debian's packages, whatever of the build and test tools this machine lacks.
# With --windows, also the MinGW-w64 cross compiler for the 32-bit Windows build.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev binutils
  libgtest-dev libgmock-dev libbenchmark-dev
  libreadline-dev libncurses-dev
  tmux valgrind clang-format file
)
if [ "${1:-}" = "--windows" ]; then
  packages+=(g++-mingw-w64-i686)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
  fi
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "${missing[@]}"
fi
