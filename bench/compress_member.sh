#!/usr/bin/env bash
# compress_member.sh [BUILD_DIR]: times compressing one large member (over
# 20 MiB of source-like text) into a new packet, as a whole process, against
# the jlha library's lh1 encoder on the same file, in one hyperfine run, with
# the default workers and with both sides pinned to one core; reports peak
# memory for that file and for one a quarter of its size, and the two ratios
# (the peer's median over ours) as its last line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
bench="$build/bench/bench_compress_member"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$root/bench/source_text.sh" BIG.PAS
head -c $(($(stat -c %s BIG.PAS) / 4)) BIG.PAS > QUARTER.PAS
size=$(stat -c %s BIG.PAS)

# The peer runs as a compiled class when a Java compiler is at hand, so that
# compiling its source is not counted as encoding time; otherwise through
# the source launcher, which compiles it on every run.
jlha=/usr/share/java/jlha.jar
if command -v javac >/dev/null && javac -cp "$jlha" -d classes "$root/tests/peers/Lh1Pack.java"; then
  peer="java -XX:-UsePerfData -cp $jlha:classes Lh1Pack"
else
  peer="java -XX:-UsePerfData -cp $jlha $root/tests/peers/Lh1Pack.java"
fi
echo "peer: $peer"

# One core: the last this process may use, for both sides.
core=$(taskset -pc $$ | sed 's/.*: //; s/.*[,-]//')
hyperfine -N --warmup 1 --runs 10 --export-json timings.json \
  --prepare "rm -f OURS.VSK" -n ours "$bench OURS.VSK BIG.PAS" \
  --prepare "rm -f JLHA.LZH" -n jlha "$peer JLHA.LZH BIG.PAS" \
  --prepare "rm -f OURS.VSK" -n "ours, one core" "taskset -c $core $bench OURS.VSK BIG.PAS" \
  --prepare "rm -f JLHA.LZH" -n "jlha, one core" "taskset -c $core $peer JLHA.LZH BIG.PAS"
echo "packet: $(stat -c %s OURS.VSK) bytes; jlha archive: $(stat -c %s JLHA.LZH) bytes"
rm -f OURS.VSK Q.VSK
echo "peak RSS ours, whole file:   $(/usr/bin/time -f %M "$bench" OURS.VSK BIG.PAS 2>&1 >/dev/null | tail -1) KiB"
echo "peak RSS ours, quarter file: $(/usr/bin/time -f %M "$bench" Q.VSK QUARTER.PAS 2>&1 >/dev/null | tail -1) KiB"
python3 - "$size" <<'PY'
import json, sys
size = int(sys.argv[1])
r = {x["command"]: x["median"] for x in json.load(open("timings.json"))["results"]}
for name, t in r.items():
    print(f"{name:15s} median {t:.3f} s ({size / t / 1e6:.1f} MB/s)")
print(f"compress vs jlha: {r['jlha'] / r['ours']:.2f}x default workers, "
      f"{r['jlha, one core'] / r['ours, one core']:.2f}x on one core")
PY
