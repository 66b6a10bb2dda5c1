#!/usr/bin/env bash
# The demonstration: builds the programs and runs their main job on the
# bundled sample snippets in a scratch folder: a packet is built from the
# snippets, listed and extracted; then KD5817 turns the packet into printable
# blocks, tests them and decodes them back to an identical packet.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
build="$root/build/demo"
"$root/scripts/build.sh" "$build" -DBUILD_TESTS=OFF -DBUILD_BENCH=OFF >/dev/null
tool="$build/tools/packet_tool"
kd5817="$build/encoder/kd5817"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root"/examples/snippets/* "$work/"
cd "$work"

echo "== Build the packet SNIPPETS.VSK from the sample snippets"
"$tool" add SNIPPETS.VSK '*.PAS'
echo
"$tool" list SNIPPETS.VSK

echo
echo "== Extract every member (CRC-16 checked) and compare with the originals"
mkdir extracted
(cd extracted && "$tool" extract ../SNIPPETS.VSK)
for f in extracted/*; do cmp "$f" "${f#extracted/}"; done
echo "all members identical to their source files"

echo
echo "== KD5817: encode the packet into printable blocks"
"$kd5817" E SNIPPETS.VSK </dev/null
echo "--- first lines of SNIPPETS.XX:"
head -n 4 SNIPPETS.XX
echo
echo "== KD5817: test the blocks, then decode them in another folder"
mkdir decoded
cd decoded
"$kd5817" T ../SNIPPETS.XX </dev/null
"$kd5817" D ../SNIPPETS.XX </dev/null
cmp SNIPPETS.VSK ../SNIPPETS.VSK
echo "decoded SNIPPETS.VSK is byte-identical to the packet"
