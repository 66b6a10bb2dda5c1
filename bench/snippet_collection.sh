# snippet_collection.sh: sourced by the collection benchmarks.
# enter_snippet_collection ROOT BUILD_DIR makes a scratch folder (removed at
# exit) the current one and builds the collection in it.
# make_snippet_collection ROOT BUILD_DIR builds, in the current folder, SRC
# with 300 source-like snippets of 1 to 20 KB and COLL with 50 packets that
# each hold all of them (300 members a packet), written by vesk from files
# with their metadata line, so every member has its author, subject, keys
# and content identifier.
make_snippet_collection() {
  local root=$1 build=$2 i p f
  local sources=($(find "$root/engine" "$root/host" "$root/textutil" "$root/console" -name '*.cpp' | sort))
  mkdir SRC COLL
  for i in $(seq 1 300); do
    f=${sources[$((i % ${#sources[@]}))]}
    awk -v p="$i" 'BEGIN { printf "VESK=BENCH AUTHOR,Snippet %d,BENCH SNIPPET\r\n", p }
                   NR <= 40 + (p * 7) % 400 { printf "%d %s\r\n", p, $0 }' "$f" > "SRC/$(printf '%04d' "$i").PAS"
  done
  printf 'Bench packet\r' | PKTMP="$PWD" "$build/archiver/vesk" /A COLL/P001 'SRC\*.PAS' > /dev/null
  for p in $(seq -w 2 50); do cp COLL/P001.VSK "COLL/P0$p.VSK"; done
  echo "collection: $(ls COLL | wc -l) packets, $(du -sb COLL | cut -f1) bytes"
}

enter_snippet_collection() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cd "$work"
  make_snippet_collection "$1" "$2"
}
