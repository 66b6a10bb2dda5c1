#!/usr/bin/env bash
# extract_member.sh [BUILD_DIR]: times extracting one large "-vk1-" member
# (over 20 MiB of source-like text) against lhasa extracting the same lh1
# stream from an LZH archive, in one hyperfine run, and reports peak memory.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
bench="$build/bench/bench_extract_member"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$root/bench/source_text.sh" BIG.PAS

java -cp /usr/share/java/jlha.jar "$root/tests/peers/Lh1Pack.java" BIG.LZH BIG.PAS
"$bench" wrap BIG.LZH BIG.VSK BIG.PAS
"$bench" extract BIG.VSK OURS.PAS
cmp BIG.PAS OURS.PAS
echo "text: $(stat -c %s BIG.PAS) bytes, lh1 stream: $(stat -c %s BIG.VSK) bytes (packet)"

# Both write a fresh output file each run (lhasa removes an old one first).
hyperfine -N --warmup 2 --runs 20 --export-json timings.json \
  --prepare "rm -f OURS.PAS" -n ours "$bench extract BIG.VSK OURS.PAS" \
  --prepare "rm -f big.pas" -n lhasa "lhasa xqf BIG.LZH"
python3 - <<'PY' 2>/dev/null || true
import json
r = {x["command"]: x["median"] for x in json.load(open("timings.json"))["results"]}
print(f"medians: ours {r['ours']*1000:.1f} ms, lhasa {r['lhasa']*1000:.1f} ms, ratio {r['lhasa']/r['ours']:.2f}x")
PY
rm -f OURS.PAS
echo "peak RSS ours:  $(/usr/bin/time -f %M "$bench" extract BIG.VSK OURS.PAS 2>&1 >/dev/null | tail -1) KiB"
echo "peak RSS lhasa: $(/usr/bin/time -f %M lhasa xqf BIG.LZH 2>&1 >/dev/null | tail -1) KiB"
