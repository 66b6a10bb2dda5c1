#!/usr/bin/env bash
# add_sizes.sh [BUILD_DIR]: times `vesk /A` adding one small snippet to
# packets of about 1, 5, 20 and 100 MB (the whole process: the lock, the
# header walk, the rewrite beside the packet, its flush and rename) against
# `cp` of the packet followed by a flush of the copy, one hyperfine run per
# size, with the file-system floor of any safe rewrite beside them (lock,
# copy beside the packet, flush, rename over it, flush the folder:
# bench_durable_replace), which pays for dropping the old copy as cp into a
# fresh file does not; every run starts from data at rest. The last line
# gives the ratios.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
vesk="$build/archiver/vesk"
input="$build/bench/bench_with_input"
source "$root/bench/snippet_packet.sh"
enter_snippet_packet "$root" "$build/bench/bench_compress_member" > /dev/null
printf '{VESK=BENCH,Small snippet,SMALL}\r\nprogram small;\r\nbegin\r\nend.\r\n' > SMALL.PAS
printf '\r' > TITLE.TXT
# Each packet repeats the first one's members, whole, until it holds about
# the size wanted, then closes with the first one's end byte and title.
ratios=""
for mb in 1 5 20 100; do
  python3 - "$mb" <<'PY'
import struct, sys
target = int(sys.argv[1]) * 1000 * 1000
base = open("BASE.VSK", "rb").read()
end = base[-130:]  # the end byte and one title record
members = base[:-130]
out, pos = bytearray(), 0
while len(out) < target:
    size = members[pos]
    packed = struct.unpack_from("<I", members, pos + 7)[0]
    record = members[pos:pos + size + 2 + packed]
    if len(out) + len(record) > target: break
    out += record
    pos = (pos + len(record)) % len(members)
open(f"P{sys.argv[1]}.BASE", "wb").write(out + end)
PY
  size=$(stat -c %s "P$mb.BASE")
  hyperfine -N --warmup 2 --runs 15 --export-json "t$mb.json" \
    --prepare "sh -c 'cp P$mb.BASE P.VSK && rm -f COPY.VSK && sync'" -n vesk "$input TITLE.TXT $vesk /A P SMALL.PAS" \
    --prepare "sh -c 'rm -f COPY.VSK && sync'" -n cp-sync "sh -c 'cp P$mb.BASE COPY.VSK && sync COPY.VSK'" \
    --prepare "sh -c 'cp P$mb.BASE D.VSK && sync'" -n replace "$build/bench/bench_durable_replace D.VSK" > /dev/null
  ratio=$(python3 -c "
import json
r = {x['command']: x['median'] for x in json.load(open('t$mb.json'))['results']}
print(f\"{r['vesk'] / r['cp-sync']:.2f}\")
print(f\"$mb MB ($size bytes): vesk /A {r['vesk'] * 1000:.1f} ms, cp + sync {r['cp-sync'] * 1000:.1f} ms, the rewrite's floor {r['replace'] * 1000:.1f} ms ({r['replace'] / r['cp-sync']:.2f}x cp + sync)\", file=__import__('sys').stderr)
")
  ratios="$ratios ${mb}MB ${ratio}x"
done
echo "ratio (vesk /A / cp + sync):$ratios"
