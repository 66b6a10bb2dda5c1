#!/usr/bin/env bash
# vview_index.sh BUILD_DIR: times vview opening (indexing) a 60 MB text file
# and going to its last line (End, then Esc) against wc -l on the same file
# in one hyperfine run, then shows vview's peak memory at two file sizes.
set -euo pipefail
build=$(cd "${1:-build/release}" && pwd)
vview="$build/tools/vview"
[ -x "$vview" ] || { echo "no vview in $build" >&2; exit 1; }
for tool in hyperfine python3 wc /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Lines of 20 to 119 characters, CR LF ended, to 60 000 000 bytes.
python3 - <<'PY'
import random
random.seed(7)
words = "the quick brown fox jumps over a lazy dog while packets and snippets wait".split()
size, target, n = 0, 60_000_000, 0
with open("BIG.TXT", "wb") as out:
    while size < target:
        n += 1
        line = f"{n:7d} "
        width = random.randint(20, 119)
        while len(line) < width:
            line += random.choice(words) + " "
        data = (line[:width] + "\r\n").encode()
        out.write(data)
        size += len(data)
PY
head -c 6000000 BIG.TXT > SMALL.TXT
printf '\033[F\033' > keys   # End, then Esc
"$vview" BIG.TXT < keys      # the script must end the viewer cleanly

hyperfine --warmup 3 --runs 20 --export-json "$work/result.json" \
  -n 'vview End Esc' "$vview BIG.TXT < keys" \
  -n 'wc -l' 'wc -l BIG.TXT'

python3 - "$work/result.json" <<'PY'
import json, sys
r = {x["command"]: x["median"] for x in json.load(open(sys.argv[1]))["results"]}
for name, t in r.items():
    print(f"{name:14s} median {t*1000:8.1f} ms  {60/t:7.0f} MB/s")
print(f"vview / wc -l: {r['vview End Esc']/r['wc -l']:.2f}x (goal: at most 2x)")
PY

peak() { /usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -n 1; }
echo "peak resident memory (KB): 6 MB file / 60 MB file"
echo "  vview      $(peak "$vview" SMALL.TXT < keys) / $(peak "$vview" BIG.TXT < keys)"
echo "  wc -l      $(peak wc -l SMALL.TXT) / $(peak wc -l BIG.TXT)"
echo "  (the index of the 60 MB file: $(( (60000000 / 8192 + 1) * 8 / 1024 )) KB)"
