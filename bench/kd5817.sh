#!/usr/bin/env bash
# kd5817.sh BUILD_DIR: times kd5817 E and D on the largest encodable file
# against base64 and uuencode/uudecode in one hyperfine run, shows the peak
# memory of each on that file and on a file a tenth its size, and ends with
# the ratios against base64 (its median over ours).
set -euo pipefail
build=$(cd "$1" && pwd)
kd="$build/kd5817/kd5817"
[ -x "$kd" ] || { echo "no kd5817 in $build" >&2; exit 1; }
for tool in hyperfine base64 uuencode uudecode /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

largest=11455875  # 255 blocks of 100 x 599 characters
head -c "$largest" /dev/urandom > BIG.BIN
mkdir out
"$kd" E BIG.BIN 100 600 </dev/null >/dev/null
mv BIG.XX ENC.TXT
base64 BIG.BIN > b64.txt
uuencode BIG.BIN BIG.BIN > uu.txt

hyperfine --warmup 3 --runs 30 --export-json "$work/result.json" \
  --prepare 'rm -f BIG.XX out/BIG.BIN b64.out uu.out' \
  -n 'kd5817 E' "$kd E BIG.BIN 100 600 </dev/null >/dev/null" \
  -n 'base64' 'base64 BIG.BIN > b64.new' \
  -n 'uuencode' 'uuencode BIG.BIN BIG.BIN > uu.new' \
  -n 'kd5817 D' "cd out && $kd D ../ENC.TXT </dev/null >/dev/null" \
  -n 'base64 -d' 'base64 -d b64.txt > b64.out' \
  -n 'uudecode' 'uudecode -o uu.out uu.txt'
rm -f out/BIG.BIN
(cd out && "$kd" D ../ENC.TXT </dev/null >/dev/null)
cmp BIG.BIN out/BIG.BIN

python3 - "$work/result.json" <<'PY'
import json, sys
r = {x["command"]: x["median"] for x in json.load(open(sys.argv[1]))["results"]}
mb = 11455875 / 1e6
for name, t in r.items():
    print(f"{name:10s} median {t*1000:8.1f} ms  {mb/t:7.1f} MB/s of source")
PY

peak() { /usr/bin/time -f '%M' "$@" 2>&1 >/dev/null </dev/null | tail -n 1; }
head -c $((largest / 10)) BIG.BIN > SMALL.BIN
"$kd" E SMALL.BIN 100 600 </dev/null >/dev/null
mv SMALL.XX SMALL.TXT
rm -f BIG.XX out/BIG.BIN
echo "peak resident memory (KB): 1.1 MB file / 11.5 MB file"
echo "  kd5817 E   $(peak "$kd" E SMALL.BIN 100 600) / $(peak "$kd" E BIG.BIN 100 600)"
echo "  kd5817 D   $(cd out && peak "$kd" D ../SMALL.TXT) / $(cd out && peak "$kd" D ../ENC.TXT)"
echo "  base64     $(peak base64 SMALL.BIN) / $(peak base64 BIG.BIN)"
echo "  base64 -d  $(peak base64 -d b64.txt)"
python3 - "$work/result.json" <<'PY'
import json, sys
r = {x["command"]: x["median"] for x in json.load(open(sys.argv[1]))["results"]}
print(f"E vs base64: {r['base64']/r['kd5817 E']:.2f}x, D vs base64 -d: {r['base64 -d']/r['kd5817 D']:.2f}x")
PY
