#!/usr/bin/env bash
# The demonstration: builds the programs and runs their main job on the
# bundled sample snippets in a scratch folder: vesk builds a packet from the
# snippets, deletes a member and adds it back, retitles the packet; the
# packet is listed and extracted; then KD5817 turns the packet into printable
# blocks, tests them and decodes them back to an identical packet; last, a
# maintainer's payload of new snippets becomes a distributable updater, which
# merges them into the packet (and adds nothing when run again).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
build="$root/build/demo"
"$root/scripts/build.sh" "$build" -DBUILD_TESTS=OFF -DBUILD_BENCH=OFF >/dev/null
vesk="$build/archiver/vesk"
tool="$build/tools/vsk/vsk"  # reads packets: list, test, extract
kd5817="$build/kd5817/kd5817"
vpayload="$build/tools/vpayload/vpayload"
vupdate="$build/updater/vupdate"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root"/examples/snippets/* "$work/"
cd "$work"

# vesk reads its answers (here the title line) from standard input when that
# is not a terminal.
echo "== vesk /A SNIPPETS *.PAS: build the packet from the sample snippets"
printf 'Sample snippets\r' | "$vesk" /A SNIPPETS '*.PAS'
echo
echo "== vesk /D SNIPPETS 2: delete the second member"
"$vesk" /D SNIPPETS 2 </dev/null
echo
echo "== vesk /A SNIPPETS SORTSTR.PAS: add it back (Enter keeps the title)"
printf '\r' | "$vesk" /A SNIPPETS SORTSTR.PAS
echo
echo "== vesk /U SNIPPETS: a new title"
printf 'Demonstration snippets\r' | "$vesk" /U SNIPPETS
echo
"$tool" list SNIPPETS.VSK

echo
echo "== Extract every member (CRC-16 checked) and compare with the prepared text"
mkdir extracted
(cd extracted && "$tool" extract ../SNIPPETS.VSK)
# A member is its file without the metadata line, with CR LF line ends.
for f in extracted/*; do
  tail -n +2 "${f#extracted/}" | sed 's/\r*$/\r/' | cmp - "$f"
done
echo "all members identical to their prepared source files"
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
cd "$work"

echo
echo "== vpayload: new snippets, one folder per target packet, appended to a copy of vupdate"
"$vpayload" "$root/examples/payload" "$vupdate" VUPDATE.NEW </dev/null
mkdir run
cp "$root/examples/NEWFOR.300" run/
echo
echo "== VUPDATE.NEW run in another folder: Enter confirms the packet directory, Esc closes the notes"
(cd run && printf '\r\033' | VESK="$work" ../VUPDATE.NEW)
"$tool" list SNIPPETS.VSK
"$tool" test SNIPPETS.VSK
echo
echo "== a second run finds every new snippet already there"
cp SNIPPETS.VSK BEFORE.VSK
(cd run && printf '\r\033' | VESK="$work" ../VUPDATE.NEW)
cmp SNIPPETS.VSK BEFORE.VSK
echo "the packet is unchanged"
