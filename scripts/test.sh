#!/usr/bin/env bash
# Set-up and tests: installs the packages, builds, and runs the whole suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
cd build
# Many window tests start the browser engine at once; under that load a test
# that waits for a page can run out of time, so a failed test gets one more run.
ctest --output-on-failure -j"$(nproc)" --timeout 600 --repeat until-pass:2
cd ..
# The checking build: the window-free test programs again under the address
# and undefined-behaviour sanitizers, then every fuzz target for 20 seconds.
bash scripts/sanitizers.sh
bash scripts/fuzz.sh 20
