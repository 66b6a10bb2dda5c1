# snippet_packet.sh: sourced by the add benchmarks. make_snippet_packet ROOT
# WRITER... builds BASE.VSK in the current folder: about 5 MB of snippet-sized
# members (the project's own sources, numbered), written by running WRITER...
# with the packet's name and the mask of the sources. enter_snippet_packet
# ROOT WRITER... makes a scratch folder (removed at exit) the current one and
# the temporary folder, and builds the packet in it.
make_snippet_packet() {
  local root=$1 i=0 f
  shift
  mkdir SRC
  while [ "$(du -sb SRC | cut -f1)" -lt $((12 * 1024 * 1024)) ]; do
    for f in $(find "$root/engine" "$root/host" "$root/textutil" "$root/kd5817" -name '*.cpp' | sort); do
      i=$((i + 1))
      awk -v p="$i" '{ printf "%d %s\r\n", p, $0 }' "$f" > "SRC/$(printf '%05d' $i).PAS"
    done
  done
  "$@" BASE.VSK 'SRC\*.PAS'
}

enter_snippet_packet() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cd "$work"
  export TMPDIR="$work"
  make_snippet_packet "$@"
}
