#!/usr/bin/env bash
# Set-up and run: installs the packages, builds and starts Velmora.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec build/program/velmora "$@"
