#!/usr/bin/env bash
# check_tidy.sh BUILD_DIR: runs the checks of .clang-tidy over every file of
# the compile database (libraries, programs, tests, benchmarks) and fails on
# any finding. BUILD_DIR is only configured, with clang, for its database.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  -DBUILD_TESTS=ON -DBUILD_BENCH=ON -DBUILD_FUZZ=OFF -DSANITIZE=OFF >/dev/null
# Only the findings are shown: clang-tidy also counts, for every file, the
# warnings of the system headers it suppressed.
if ! run-clang-tidy-14 -clang-tidy-binary clang-tidy-14 -p "$build" -j "$(nproc)" -quiet \
  >"$build/clang-tidy.log" 2>&1; then
  sed 's/\x1b\[[0-9;]*m//g' "$build/clang-tidy.log" |
    grep -v -E '^[0-9]+ warnings? generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^clang-tidy-14 ' >&2
  echo "check_tidy: findings above (all of them in $build/clang-tidy.log)" >&2
  exit 1
fi
echo "tidy: $(grep -c '"file"' "$build/compile_commands.json") files without a finding"
