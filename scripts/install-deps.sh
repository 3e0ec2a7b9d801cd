#!/usr/bin/env bash
# Installs, from Debian's packages, whatever of the build and test tools this machine lacks.
# Usage: scripts/install-deps.sh [--demo | --windows-demo | --windows | --windows-test |
#                                 --windows-screenshot]
#   --demo                only what the demo's build needs (the module, the platform, cadhost);
#   --windows-demo        only what the Windows demo needs: the MinGW-w64 cross compiler and
#                         Wine (32-bit, which needs the i386 architecture) to run it here;
#   --windows             also the MinGW-w64 cross compiler for the 32-bit Windows build;
#   --windows-test        also what runs that build's tests: Wine (32-bit, which needs the
#                         i386 architecture), GoogleTest's sources to build with the cross
#                         compiler, Xvfb, the virtual display of the picker dialog's tests,
#                         and xdotool, which types at the dialog of a console session;
#   --windows-screenshot  also what takes the Windows pictures: ImageMagick, and a font
#                         with Hangul for Wine to draw the Korean texts with.
set -euo pipefail

# One clang for every part that needs it: the compiler, its sanitizer and fuzzer run time,
# and the formatter whose layout the check holds the tree to. The unversioned packages give
# the plain command names that the presets and scripts call.
clang_version=14

packages=(
  cmake ninja-build g++ binutils
  clang "clang-$clang_version" "libclang-rt-$clang_version-dev"
  clang-format "clang-format-$clang_version"
  libgtest-dev libgmock-dev libbenchmark-dev
  libreadline-dev libncurses-dev
  tmux valgrind file python3
)
foreign_architecture=""
case "${1:-}" in
  "") ;;
  --demo)
    packages=(cmake ninja-build g++ libreadline-dev libncurses-dev)
    ;;
  --windows-demo)
    packages=(cmake ninja-build g++-mingw-w64-i686 wine wine32:i386)
    foreign_architecture=i386
    ;;
  --windows)
    packages+=(g++-mingw-w64-i686)
    ;;
  --windows-test)
    packages+=(g++-mingw-w64-i686 googletest wine wine32:i386 xvfb xdotool)
    foreign_architecture=i386
    ;;
  --windows-screenshot)
    packages+=(g++-mingw-w64-i686 googletest wine wine32:i386 xvfb xdotool imagemagick fonts-nanum)
    foreign_architecture=i386
    ;;
  *)
    echo "usage: $0 [--demo | --windows-demo | --windows | --windows-test | --windows-screenshot]" >&2
    exit 2
    ;;
esac


missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -eq 0 ] && { [ -z "$foreign_architecture" ] ||
  dpkg --print-foreign-architectures | grep -qx "$foreign_architecture"; }; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "These Debian packages are needed, and this machine lacks them:" >&2
    echo "  ${missing[*]}" >&2
    echo "Install them as root, then run this again:" >&2
    echo "  apt-get install ${missing[*]}" >&2
    exit 1
  fi
  sudo_cmd=(sudo)
fi

updated=false
if [ -n "$foreign_architecture" ] &&
  ! dpkg --print-foreign-architectures | grep -qx "$foreign_architecture"; then
  echo "adding the $foreign_architecture architecture"
  "${sudo_cmd[@]}" dpkg --add-architecture "$foreign_architecture"
  # The new architecture's package lists are needed before anything of it installs.
  "${sudo_cmd[@]}" apt-get update -q
  updated=true
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  if [ "$updated" = false ]; then
    "${sudo_cmd[@]}" apt-get update -q
  fi
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "${missing[@]}"
fi
