#!/usr/bin/env bash
# stream_check.sh BUILD_DIR DIR save|verify: "save" builds a corpus in DIR/in
# (the compression bench's text, packets, random bytes, runs, short inputs)
# and stores each file's LZHUF stream in DIR/ref; "verify" encodes the same
# corpus with BUILD_DIR's encoder and fails unless every stream is identical.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
dir=$2
mode=$3
tool="$build/bench/bench_lzhuf_stream"

if [ "$mode" = save ]; then
  rm -rf "$dir"
  mkdir -p "$dir/in" "$dir/ref"
  cd "$dir/in"
  "$root/bench/source_text.sh" text.big
  head -c 300000 text.big > text.small
  i=0
  for f in $(find "$root/tests/fixtures" -type f -size +1k | sort | head -20); do
    i=$((i + 1)); cp "$f" "fixture$i.bin"
  done
  python3 - <<'PY'
import random
rnd = random.Random(5)
def put(name, data): open(name, "wb").write(bytes(data))
put("random.bin", [rnd.randrange(256) for _ in range(200000)])
put("random_small.bin", [rnd.randrange(256) for _ in range(10)])
put("lowentropy.bin", [rnd.choice(b"ab") for _ in range(200000)])
put("zeros.bin", [0] * 300000)
put("spaces.bin", b" " * 100000)
put("ramp.bin", [i & 0xFF for i in range(150000)])
put("period61.bin", [rnd.randrange(256) for _ in range(61)] * 3000)
put("block4096.bin", [rnd.choice(b"abc \r\n") for _ in range(4096)])
put("aaaa20.txt", b"a" * 20)
put("hello.txt", b"hello hello hello")
put("abc.txt", b"abc")
put("one.txt", b"x")
put("empty.txt", b"")
for n in (59, 60, 61, 62, 119, 120, 121):
    put(f"short{n}.txt", [rnd.choice(b"ab ") for _ in range(n)])
PY
  "$tool" "$dir/ref" "$dir"/in/*
  echo "saved $(ls "$dir/ref" | wc -l) reference streams in $dir/ref"
else
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
  "$tool" "$out" "$dir"/in/*
  bad=0
  for f in "$dir"/ref/*; do
    cmp -s "$f" "$out/$(basename "$f")" || { echo "DIFFERS: $(basename "$f")"; bad=1; }
  done
  [ $bad = 0 ] && echo "all $(ls "$dir/ref" | wc -l) streams identical"
  exit $bad
fi
