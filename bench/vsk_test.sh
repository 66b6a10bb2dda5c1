#!/usr/bin/env bash
# vsk_test.sh [BUILD_DIR]: times `vsk test` of a collection of 50 packets of
# 300 members against `lhasa t` of the same packets exported as LZH archives
# (`vsk export`), once on all cores and once on one (taskset), one hyperfine
# run each; the last line gives both ratios (lhasa's time over ours).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
vsk="$build/tools/vsk/vsk"
source "$root/bench/snippet_collection.sh"
enter_snippet_collection "$root" "$build"
mkdir LZH
for f in COLL/*.VSK; do "$vsk" export "$f" "LZH/$(basename "$f" .VSK).LZH" > /dev/null; done
"$vsk" test COLL/*.VSK | tail -1
for f in LZH/*.LZH; do lhasa t "$f" > /dev/null || { echo "lhasa t $f failed"; exit 1; }; done

packets=$(echo COLL/*.VSK)
for cores in all one; do
  pin=""
  [ "$cores" = one ] && pin="taskset -c 0"
  hyperfine -N --warmup 2 --runs 10 --export-json "$cores.json" \
    -n "vsk test" "$pin $vsk test $packets" \
    -n "lhasa t" "$pin sh -c 'for f in LZH/*.LZH; do lhasa t \$f; done'"
done
python3 - <<'PY'
import json
def ratio(name):
    r = {x["command"]: x["median"] for x in json.load(open(name + ".json"))["results"]}
    return r["lhasa t"] / r["vsk test"], r["vsk test"] * 1000, r["lhasa t"] * 1000
a, b = ratio("all"), ratio("one")
print(f"medians: all cores vsk test {a[1]:.1f} ms, lhasa t {a[2]:.1f} ms; one core vsk test {b[1]:.1f} ms, lhasa t {b[2]:.1f} ms")
print(f"ratio (lhasa t / vsk test): {a[0]:.2f}x on all cores, {b[0]:.2f}x on one core")
PY
