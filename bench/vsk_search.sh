#!/usr/bin/env bash
# vsk_search.sh [BUILD_DIR]: times `vsk search` over a collection of 50
# packets of 300 snippet-sized members each (headers only are read) against
# `grep -c` of one word over the same files, in one hyperfine run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
vsk="$build/tools/vsk/vsk"
source "$root/bench/snippet_collection.sh"
enter_snippet_collection "$root" "$build"

# grep is given the packets' names itself, as vsk its folder: no shell
# expands them in the timed run.
packets=$(echo COLL/*.VSK)
hyperfine -N --warmup 3 --runs 20 --export-json timings.json -i \
  -n "vsk search" "$vsk search COLL NOSUCHWORD" \
  -n "grep -c" "grep -c NOSUCHWORD $packets"
python3 - <<'PY' || true
import json
r = {x["command"]: x["median"] for x in json.load(open("timings.json"))["results"]}
print(f"medians: vsk search {r['vsk search'] * 1000:.1f} ms, grep -c {r['grep -c'] * 1000:.1f} ms "
      f"(ratio {r['vsk search'] / r['grep -c']:.2f}x)")
PY
