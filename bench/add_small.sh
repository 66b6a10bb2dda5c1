#!/usr/bin/env bash
# add_small.sh [BUILD_DIR]: times adding one small member to a packet of
# about 5 MB (a whole rewrite, flushed to disk) against copying that packet
# with cp, in one hyperfine run; also against cp followed by a flush of the
# copy, since the rewrite flushes the new packet before it takes its name.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
bench="$build/bench/bench_compress_member"
# A packet of many snippet-sized members, about 5 MB in all.
source "$root/bench/snippet_packet.sh"
enter_snippet_packet "$root" "$bench"
printf 'program small;\r\nbegin\r\n  WriteLn(%s);\r\nend.\r\n' "'hello'" > SMALL.PAS
echo "packet: $(stat -c %s BASE.VSK) bytes, $(ls SRC | wc -l) members"

hyperfine -N --warmup 3 --runs 30 --export-json timings.json \
  --prepare "cp BASE.VSK P.VSK" -n add "$bench P.VSK SMALL.PAS" \
  --prepare "rm -f COPY.VSK" -n cp "cp BASE.VSK COPY.VSK" \
  --prepare "rm -f COPY.VSK" -n cp-sync "sh -c 'cp BASE.VSK COPY.VSK && sync COPY.VSK'"
python3 - <<'PY' || true
import json
r = {x["command"]: x["median"] for x in json.load(open("timings.json"))["results"]}
print(f"medians: add {r['add'] * 1000:.1f} ms, cp {r['cp'] * 1000:.1f} ms (ratio {r['add'] / r['cp']:.2f}x), "
      f"cp+sync {r['cp-sync'] * 1000:.1f} ms (ratio {r['add'] / r['cp-sync']:.2f}x)")
PY
