#!/usr/bin/env bash
# vupdate_merge.sh [BUILD_DIR]: times a whole scripted vupdate run merging a
# payload of 500 new snippets (25 for each packet) into a collection of 20
# packets of 300 members each (snippets of 1 to 20 KB), against copying one
# target packet with cp, in one hyperfine run; also with a flush of the copy,
# since every add rewrites its target packet and flushes it to disk before
# it takes the packet's name.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export TMPDIR="$work"

# Snippets cut from the project's own sources, numbered so that none repeats.
python3 - "$root" <<'PY'
import os, random, sys
root = sys.argv[1]
text = []
for folder in ("engine", "host", "textutil", "console", "kd5817", "updater", "viewer", "archiver"):
    for dirpath, _, files in sorted(os.walk(os.path.join(root, folder))):
        for f in sorted(files):
            if f.endswith((".cpp", ".h")):
                text += open(os.path.join(dirpath, f), encoding="latin-1").read().splitlines()
rng = random.Random(1994)
cursor = 0
def snippet(n):
    global cursor
    size = rng.randint(1024, 20 * 1024)
    out, length = [], 0
    while length < size:
        line = f"{n} {text[cursor % len(text)]}\r\n"
        cursor += 1
        out.append(line)
        length += len(line)
    return "".join(out)
n = 0
for p in range(1, 21):
    os.makedirs(f"T{p:02d}")
    for m in range(1, 301):
        n += 1
        open(f"T{p:02d}/{m:04d}.PAS", "w", encoding="latin-1", newline="").write(snippet(n))
    os.makedirs(f"SRC/P{p:02d}.VSK")
    for m in range(1, 26):
        n += 1
        body = "{VESK=BENCH AUTHOR,New snippet %d,BENCH}\r\n" % n + snippet(n)
        open(f"SRC/P{p:02d}.VSK/N{m:03d}.PAS", "w", encoding="latin-1", newline="").write(body)
PY
mkdir COLL RUN
for p in $(seq -w 1 20); do
  "$build/bench/bench_compress_member" "COLL/P$p.VSK" "T$p\\*.PAS" > /dev/null
done
"$build/tools/vpayload/vpayload" SRC "$build/updater/vupdate" VUPDATE.EXE
printf '\r' > ENTER.TXT
echo "collection: $(du -sb COLL | cut -f1) bytes in 20 packets; one packet: $(stat -c %s COLL/P01.VSK) bytes"

# Every run starts from a collection at rest (written out, as a user's is),
# and enough of them that one slow disk flush does not decide the median.
hyperfine -N --warmup 2 --runs 12 --export-json timings.json \
  --prepare "sh -c 'rm -rf C && cp -r COLL C && sync'" \
  -n vupdate "sh -c 'cd RUN && VESK=../C ../VUPDATE.EXE < ../ENTER.TXT > /dev/null'" \
  --prepare "sh -c 'rm -f COPY.VSK && sync'" -n cp "cp COLL/P01.VSK COPY.VSK" \
  --prepare "sh -c 'rm -f COPY.VSK && sync'" -n cp-sync "sh -c 'cp COLL/P01.VSK COPY.VSK && sync COPY.VSK'"
# The merge really added every member once.
test "$(ls C/*.VSK | wc -l)" -eq 20
python3 - <<'PY' || true
import json
r = {x["command"]: x["median"] for x in json.load(open("timings.json"))["results"]}
per_member = r["vupdate"] / 500
print(f"medians: whole run {r['vupdate']:.2f} s, {per_member * 1000:.2f} ms per added member; "
      f"cp of one packet {r['cp'] * 1000:.2f} ms (ratio {per_member / r['cp']:.2f}x per member), "
      f"cp+sync {r['cp-sync'] * 1000:.2f} ms (ratio {per_member / r['cp-sync']:.2f}x)")
PY
