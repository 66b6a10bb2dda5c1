#!/usr/bin/env bash
# The whole test suite: the layer and format checks, a normal build, the
# clang-tidy checks, a sanitizer build, and every fuzz target run briefly on
# its seed corpus. Fails when any part fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
jobs=$(nproc)

echo "== layers and format"
"$root/scripts/check_layers.sh"
"$root/scripts/check_format.sh"

echo "== normal build and tests"
"$root/scripts/build.sh" "$root/build/release" -DWARNINGS_AS_ERRORS=ON -DSANITIZE=OFF -DBUILD_FUZZ=OFF \
  -DBUILD_TESTS=ON -DBUILD_BENCH=ON
ctest --test-dir "$root/build/release" -j "$jobs" --output-on-failure --no-tests=error

echo "== clang-tidy"
"$root/scripts/check_tidy.sh" "$root/build/tidy"

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build and tests"
"$root/scripts/build.sh" "$root/build/sanitize" -DWARNINGS_AS_ERRORS=ON -DSANITIZE=ON \
  -DBUILD_FUZZ=OFF -DBUILD_TESTS=ON -DBUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
# The long kill trials run in the normal build only: they test the file
# protocol, which the sanitizers do not change, hundreds of runs over.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$root/build/sanitize" -j "$jobs" --output-on-failure --no-tests=error -LE long

echo "== fuzz targets"
"$root/scripts/build.sh" "$root/build/fuzz" -DCMAKE_CXX_COMPILER=clang++ -DBUILD_FUZZ=ON \
  -DSANITIZE=ON -DBUILD_TESTS=OFF -DBUILD_BENCH=OFF
"$root/scripts/fuzz.sh" "$root/build/fuzz" "${FUZZ_SECONDS:-5}"
echo "all test stages passed"
