#!/usr/bin/env bash
# Builds and runs every test with one preset (default: "default"; under CI "ci", which
# makes warnings fatal). Usage: scripts/run-tests.sh [preset]
set -euo pipefail
cd "$(dirname "$0")/.."

default_preset=default
if [ "${CI:-}" = "true" ]; then
  default_preset=ci
fi
preset="${1:-$default_preset}"

bash scripts/install-deps.sh
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset"
