#!/usr/bin/env bash
# Configures and builds Velmora into build/ (the program folder is build/program):
# everything, or what the arguments name (for example --target velmora).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" "$@"
