#!/usr/bin/env bash
# vsk_grep.sh [BUILD_DIR]: times `vsk grep` of a word over a collection of 50
# packets of 300 members against `grep -r -c` of the same word over the
# collection extracted to plain files, in one hyperfine run, with vsk grep
# on all cores and on one (taskset); the last line gives both ratios.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
vsk="$build/tools/vsk/vsk"
source "$root/bench/snippet_collection.sh"
enter_snippet_collection "$root" "$build"
for f in COLL/*.VSK; do
  mkdir -p "PLAIN/$(basename "$f" .VSK)"
  "$vsk" extract -d "PLAIN/$(basename "$f" .VSK)" "$f" > /dev/null
done
word=return
echo "lines holding \"$word\": vsk grep $("$vsk" grep "$word" COLL | wc -l), grep $(grep -r "$word" PLAIN | wc -l)"

# grep -c answers once per file, as vsk grep -l does once per member; the
# plain vsk grep also writes every matching line (over a hundred thousand).
hyperfine -N --warmup 3 --runs 20 --export-json timings.json \
  -n "vsk grep" "$vsk grep $word COLL" \
  -n "vsk grep -l" "$vsk grep -l $word COLL" \
  -n "vsk grep, one core" "taskset -c 0 $vsk grep $word COLL" \
  -n "grep -r -c" "grep -r -c $word PLAIN"
python3 - <<'PY'
import json
r = {x["command"]: x["median"] for x in json.load(open("timings.json"))["results"]}
g = r["grep -r -c"]
print(f"medians: vsk grep {r['vsk grep'] * 1000:.1f} ms, vsk grep -l {r['vsk grep -l'] * 1000:.1f} ms, "
      f"on one core {r['vsk grep, one core'] * 1000:.1f} ms, grep -r -c {g * 1000:.1f} ms")
print(f"ratio (vsk grep / grep -r -c): {r['vsk grep'] / g:.2f}x on all cores ({r['vsk grep -l'] / g:.2f}x with -l), "
      f"{r['vsk grep, one core'] / g:.2f}x on one core")
PY
