#!/usr/bin/env bash
# check_layers.sh: fails on an #include that runs up the folder stack or
# across to a sibling program folder, naming the file, the line and the include.
# The build refuses most such includes by itself (a library sees only the
# folders it links); this check holds the stack as designed, so a link declared
# upward in a CMakeLists.txt or a header reached relative to a file is caught too.
set -euo pipefail
cd "$(dirname "$0")/.."

# The stack, bottom up: each folder and the folders below it that its files
# may include besides its own. A new edge is a change of the design: make it
# here and in the folder's CMakeLists.txt.
declare -A may_include=(
  [host]=""
  [textutil]="host"
  [engine]="textutil host"
  [console]="textutil host"
  [viewer]="console textutil host"
  [errors]="console textutil host"
  [collection]="engine textutil host"
  [readerunit]="errors console textutil host"
  [archiver]="engine console textutil host"
  [updater]="readerunit viewer errors engine console textutil host"
  [reader]="readerunit collection viewer errors engine console textutil host"
  [kd5817]="host"
  [tools]="viewer console textutil host"
  [tools/vsk]="collection engine host"
  [tools/vpayload]="updater archiver console textutil host"
)
# Above all: these may include any folder.
above_all=(fuzz bench tests)

failed=0
fail() {
  echo "check_layers: $*" >&2
  failed=1
}

for folder in "${!may_include[@]}" "${above_all[@]}"; do
  [ -d "$folder" ] || fail "the stack names $folder/, which is no folder"
done

# The folder of the stack that holds PATH (the longest one named), "+" for a
# folder above all, "" for a path in none.
folder_of() {
  local dir=$1 above
  while [[ $dir == */* ]]; do
    dir=${dir%/*}
    if [[ -v may_include[$dir] ]]; then
      echo "$dir"
      return
    fi
  done
  for above in "${above_all[@]}"; do
    if [[ $1 == "$above"/* ]]; then
      echo "+"
      return
    fi
  done
}

# Every C++ file, tracked or new, and each of its quoted includes.
files=$(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
for file in $files; do
  [ -n "$(folder_of "$file")" ] || fail "$file: its folder has no place in the stack"
done
while IFS=: read -r file line include; do
  from=$(folder_of "$file")
  [[ -n $from && $from != "+" ]] || continue
  include=${include#*\"}
  include=${include%%\"*}
  if [[ $include == *..* ]]; then
    fail "$file:$line: \"$include\" climbs out of its folder"
    continue
  fi
  # A header found beside the including file is reached before the roots.
  target=$include
  [ -e "${file%/*}/$include" ] && target=${file%/*}/$include
  to=$(folder_of "$target")
  [[ -z $to || $to == "$from" || " ${may_include[$from]} " == *" $to "* ]] && continue
  fail "$file:$line: \"$include\" is not below $from/ (it may include: ${may_include[$from]:-nothing})"
done < <(grep -n -H -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' $files)

[ "$failed" -eq 0 ] && echo "layers: every include runs down the stack"
exit "$failed"
