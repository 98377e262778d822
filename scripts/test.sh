#!/usr/bin/env bash
# Set-up and tests: installs the packages, builds, and runs the whole suite
# once, then the checking build (sanitizers) and the fuzzing. A failing step
# does not stop the later ones, so one run shows every fault; the command
# still exits non-zero when any step failed.
set -uo pipefail
cd "$(dirname "$0")/.."
set -e
bash scripts/install-deps.sh
bash scripts/build.sh
set +e

failed=()
rm -f build/ctest-results.xml build-fuzz/ctest-results.xml
( cd build && ctest --output-on-failure -j"$(nproc)" --timeout 600 --output-junit ctest-results.xml ) ||
  failed+=("the suite")
# The checking build: the window-free test programs again under the address
# and undefined-behaviour sanitizers, then every fuzz target for 20 seconds.
if bash scripts/sanitizers.sh; then
  bash scripts/fuzz.sh 20 || failed+=("the fuzzing")
else
  failed+=("the sanitizer build or its tests")
  # The fuzz targets still run when only a test under the sanitizers failed.
  if [ -d build-fuzz/tests/fuzz ]; then bash scripts/fuzz.sh 20 || failed+=("the fuzzing"); fi
fi

# Last, so that it is read: how many tests did not run, and why.
bash scripts/skipped-tests.sh build/ctest-results.xml "the suite"
bash scripts/skipped-tests.sh build-fuzz/ctest-results.xml "the sanitizer build"

if [ ${#failed[@]} -gt 0 ]; then
  printf 'test.sh: failed: %s\n' "${failed[@]}" >&2
  exit 1
fi
echo "test.sh: the suite, the sanitizer build and the fuzzing all passed."
