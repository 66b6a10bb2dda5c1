#!/usr/bin/env bash
# The demonstration: builds the programs and runs their main job on the
# bundled sample snippets in a scratch folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
build="$root/build/release"
"$root/scripts/build.sh" "$build" -DBUILD_TESTS=OFF -DBUILD_BENCH=OFF
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root"/examples/snippets/* "$work/"
cd "$work"

echo "== KD5817: encode a snippet into printable blocks, test and decode them"
"$build/encoder/kd5817" E QSORT.PAS </dev/null
head -n 3 QSORT.XX
mkdir decoded && cd decoded
"$build/encoder/kd5817" T ../QSORT.XX </dev/null
"$build/encoder/kd5817" D ../QSORT.XX </dev/null
cmp QSORT.PAS ../QSORT.PAS && echo "decoded QSORT.PAS is identical to the original"
