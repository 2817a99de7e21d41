#!/usr/bin/env bash
# Installs what is missing, builds the test tree with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test with ctest. A Release tree with the tests is
# built as well (not run), so that the optimised build of the tests stays warning-free.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/ensure-packages.sh
build=build-test
jobs=$(nproc)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DVANTIX_TESTS=ON -DVANTIX_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$jobs"
cmake -S . -B build-release-test -DCMAKE_BUILD_TYPE=Release -DVANTIX_TESTS=ON >/dev/null
cmake --build build-release-test -j "$jobs"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"
ctest --output-on-failure -j "$jobs" --timeout 600
