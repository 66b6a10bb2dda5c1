#!/usr/bin/env bash
# check_format.sh: fails when a C++ line changed since .clang-format came in
# is not in its style, naming the file and the line.
#
# "Changed" is counted from the commit that added .clang-format, not from the
# previous commit or a branch point: CI runs on a clean clone of the main line,
# where neither says what a submission changed, while that commit stays a fixed
# point in every full clone. Lines written since keep the style; older lines
# keep their layout until they are changed, so the tree is never reformatted
# wholesale. A moved or renamed file counts only its changed lines; new files
# not yet committed count whole.
set -euo pipefail
cd "$(dirname "$0")/.."
# The version is fixed: another lays out some lines differently.
format=clang-format-14

if [ "$(git rev-parse --is-shallow-repository)" = true ]; then
  echo "check_format: needs the history back to the commit that added .clang-format (a full clone)" >&2
  exit 1
fi
# Before that commit is made, the changes since HEAD are the ones to check.
base=$(git log --diff-filter=A --format=%H -- .clang-format | tail -n 1)
base=${base:-HEAD}

# One "FILE START:END" line per changed range of lines.
ranges=$(git diff -U0 --no-color --no-ext-diff --diff-filter=d "$base" -- '*.cpp' '*.h' | awk '
  /^\+\+\+ / { file = substr($2, 3); next }
  /^@@ / {
    split($3, added, ",")
    start = substr(added[1], 2)
    count = (2 in added) ? added[2] : 1
    if (count > 0) print file, start ":" (start + count - 1)
  }')
for file in $(git ls-files --others --exclude-standard -- '*.cpp' '*.h'); do
  length=$(wc -l <"$file")
  ranges+=$'\n'"$file 1:$((length > 0 ? length : 1))"
done

failed=0
checked=0
for file in $(echo "$ranges" | awk 'NF { print $1 }' | sort -u); do
  lines=()
  while read -r _ range; do lines+=("--lines=$range"); done < <(echo "$ranges" | awk -v f="$file" '$1 == f')
  checked=$((checked + 1))
  "$format" --style=file --dry-run -Werror "${lines[@]}" "$file" || failed=1
done
if [ "$failed" -ne 0 ]; then
  echo "check_format: format those lines, e.g. with $format -i --lines=START:END FILE" >&2
  exit 1
fi
echo "format: the changed lines keep the style ($checked files changed)"
