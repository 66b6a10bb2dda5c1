#!/usr/bin/env bash
# fuzz.sh BUILD_DIR SECONDS: runs every fuzz target for SECONDS on a copy of
# its seed corpus (the committed seeds stay as they are).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1; seconds=$2
shopt -s nullglob
ran=0
for target in "$build"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=${target##*/fuzz_}
  work=$(mktemp -d)
  # A temporary folder of its own: what the target leaves there is a fault.
  scratch=$(mktemp -d)
  [ -d "$root/fuzz/corpus/$name" ] && cp -r "$root/fuzz/corpus/$name/." "$work/"
  echo "fuzzing $name for ${seconds}s"
  TMPDIR="$scratch" "$target" -max_total_time="$seconds" -print_final_stats=1 "$work" 2>"$work.log" \
    || { tail -n 60 "$work.log"; rm -rf "$work" "$work.log" "$scratch"; exit 1; }
  grep -E 'stat::number_of_executed_units' "$work.log" || true
  left=$(ls -A "$scratch")
  rm -rf "$work" "$work.log" "$scratch"
  [ -z "$left" ] || { echo "fuzz_$name left in its temporary folder: $left"; exit 1; }
  ran=$((ran + 1))
done
[ "$ran" -gt 0 ] || { echo "no fuzz targets found in $build/fuzz"; exit 1; }
