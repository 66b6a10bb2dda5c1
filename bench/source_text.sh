#!/usr/bin/env bash
# source_text.sh OUT [BYTES]: writes source-like text of at least BYTES
# (default 21 MiB) to OUT: the repository's own sources, repeated with each
# pass's lines numbered differently so that the copies do not match each
# other whole.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$1
bytes=${2:-$((21 * 1024 * 1024))}
sources=$(find "$root/engine" "$root/host" "$root/textutil" "$root/console" "$root/kd5817" "$root/tests" \
  -name '*.cpp' -o -name '*.h' | sort)
: > "$out"
pass=0
while [ "$(stat -c %s "$out")" -lt "$bytes" ]; do
  pass=$((pass + 1))
  for f in $sources; do awk -v p="$pass" '{ printf "%d.%d %s\r\n", p, NR, $0 }' "$f"; done >> "$out"
done
