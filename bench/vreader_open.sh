#!/usr/bin/env bash
# vreader_open.sh [BUILD_DIR]: times vreader opening a collection of 50
# packets of 300 members to its packet list and quitting (an Esc from
# standard input, given by bench_with_input, no shell), as a whole process,
# against `vsk list` of the same packets (also through bench_with_input), in
# one hyperfine run; the last line gives the ratio.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
source "$root/bench/snippet_collection.sh"
enter_snippet_collection "$root" "$build"
export HOME="$work"
# READER.INI beside the run names the collection, as an operator's would.
printf 'VESKDIR=%s\r\n' "$work/COLL" > READER.INI
printf '\033' > ESC.KEY

input="$build/bench/bench_with_input"
hyperfine -N --warmup 3 --runs 30 --export-json timings.json \
  -n "vreader" "$input ESC.KEY $build/reader/vreader" \
  -n "vsk list" "$input ESC.KEY $build/tools/vsk/vsk list $(echo COLL/*.VSK)"
python3 - <<'PY'
import json
r = {x["command"]: x["median"] for x in json.load(open("timings.json"))["results"]}
print(f"medians: vreader {r['vreader'] * 1000:.1f} ms, vsk list {r['vsk list'] * 1000:.1f} ms")
print(f"ratio (vreader / vsk list): {r['vreader'] / r['vsk list']:.2f}x")
PY
