#!/usr/bin/env bash
# The checking build: builds the window-free libraries, their test programs and
# the fuzz targets with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/, and runs those test programs.
set -euo pipefail
cd "$(dirname "$0")/.."
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target vm_window_free_tests vm_fuzz_targets
cd build-fuzz
ctest -L window_free --output-on-failure -j"$(nproc)" --timeout 600 --output-junit ctest-results.xml
