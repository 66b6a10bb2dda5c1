#!/usr/bin/env bash
# vesk_add_small.sh [BUILD_DIR]: times `vesk /A` adding one small snippet to
# a packet of about 5 MB (3,000+ members), the whole process from the command
# line to the title in the new packet, against copying that packet with cp,
# in one hyperfine run. vesk reads its title line from a file, given as its
# standard input by bench_with_input (no shell); cp is also timed through it.
# The floor of any safe rewrite is timed too: the packet locked, copied
# beside itself, flushed, renamed over and the directory flushed
# (bench_durable_replace), which cp alone never pays for. Every run starts
# with nothing waiting to be written, as a packet at rest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
vesk="$build/archiver/vesk"
source "$root/bench/snippet_packet.sh"
# The bench writer keeps a title record, which vesk needs to find.
enter_snippet_packet "$root" "$build/bench/bench_compress_member" > /dev/null
printf '{VESK=BENCH,Small snippet,SMALL}\r\nprogram small;\r\nbegin\r\n  WriteLn(%s);\r\nend.\r\n' "'hello'" > SMALL.PAS
printf '\r' > TITLE.TXT
echo "packet: $(stat -c %s BASE.VSK) bytes, $(ls SRC | wc -l) members"

input="$build/bench/bench_with_input"
cp=$(command -v cp)
hyperfine -N --warmup 3 --runs 30 --export-json timings.json \
  --prepare "sh -c 'cp BASE.VSK P.VSK && sync'" -n vesk "$input TITLE.TXT $vesk /A P SMALL.PAS" \
  --prepare "sh -c 'rm -f COPY.VSK && sync'" -n cp "$cp BASE.VSK COPY.VSK" \
  --prepare "sh -c 'rm -f COPY.VSK && sync'" -n cp-input "$input TITLE.TXT $cp BASE.VSK COPY.VSK" \
  --prepare "sh -c 'cp BASE.VSK D.VSK && sync'" -n replace "$build/bench/bench_durable_replace D.VSK"
python3 - <<'PY' || true
import json
r = {x["command"]: x["median"] for x in json.load(open("timings.json"))["results"]}
print(f"medians: vesk /A {r['vesk'] * 1000:.1f} ms, cp {r['cp'] * 1000:.1f} ms (ratio {r['vesk'] / r['cp']:.2f}x), "
      f"cp given the same input {r['cp-input'] * 1000:.1f} ms (ratio {r['vesk'] / r['cp-input']:.2f}x), "
      f"safe rewrite floor {r['replace'] * 1000:.1f} ms (ratio {r['vesk'] / r['replace']:.2f}x)")
PY
