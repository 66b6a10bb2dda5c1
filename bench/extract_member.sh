#!/usr/bin/env bash
# extract_member.sh [BUILD_DIR]: times `vsk extract` of one large "-vk1-"
# member (over 20 MiB of source-like text) against `lhasa x` of the same
# stream, exported by `vsk export`, in one hyperfine run; reports peak
# memory, and the ratio (lhasa's median over ours) as its last line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
vsk="$build/tools/vsk/vsk"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$root/bench/source_text.sh" BIG.PAS
"$build/bench/bench_compress_member" BIG.VSK BIG.PAS
"$vsk" export BIG.VSK BIG.LZH > /dev/null
mkdir out
"$vsk" extract -d out BIG.VSK > /dev/null
lhasa xqf BIG.LZH
cmp BIG.PAS out/BIG.PAS
cmp BIG.PAS big.pas
echo "text: $(stat -c %s BIG.PAS) bytes, lh1 stream: $(stat -c %s BIG.LZH) bytes (archive)"

# Both write a fresh output file each run.
hyperfine -N --warmup 2 --runs 20 --export-json timings.json \
  --prepare "rm -f out/BIG.PAS" -n ours "$vsk extract -d out BIG.VSK" \
  --prepare "rm -f big.pas" -n lhasa "lhasa xqf BIG.LZH"
rm -f out/BIG.PAS big.pas
echo "peak RSS ours:  $(/usr/bin/time -f %M "$vsk" extract -d out BIG.VSK 2>&1 >/dev/null | tail -1) KiB"
echo "peak RSS lhasa: $(/usr/bin/time -f %M lhasa xqf BIG.LZH 2>&1 >/dev/null | tail -1) KiB"
python3 - <<'PY'
import json
r = {x["command"]: x["median"] for x in json.load(open("timings.json"))["results"]}
print(f"medians: ours {r['ours']*1000:.1f} ms, lhasa {r['lhasa']*1000:.1f} ms")
print(f"extract vs lhasa x: {r['lhasa']/r['ours']:.2f}x")
PY
