#!/bin/sh
# The source is levelized: no two units (a header with its source) and no two folders of src/
# include each other, however long the way round. Each include of the project's own headers is an
# edge from the including unit (and folder) to the included one; tsort finds any loop.
# Usage: include_levels_check.sh SRC
set -eu
cd "$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort | while read -r file; do
  unit=${file%.*}
  sed -n 's/^#include "\(.*\)"/\1/p' "$file" | while read -r header; do
    [ -f "$header" ] || continue # a generated header, or one of another project
    [ "${header%.*}" = "$unit" ] || echo "$unit ${header%.*}"
  done
done | sort -u >"$work/units"
awk '{ split($1, a, "/"); split($2, b, "/"); if (a[1] != b[1]) print a[1], b[1] }' "$work/units" | sort -u >"$work/folders"
status=0
for level in units folders; do
  if ! tsort "$work/$level" >/dev/null 2>"$work/loop"; then
    echo "$level of src/ include each other:" >&2
    grep -v 'input contains a loop' "$work/loop" | sed 's/^tsort: /  /' >&2
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "$(wc -l <"$work/units") includes among units, none in a loop; folders in order: $(tsort "$work/folders" | tac | tr '\n' ' ')"
exit "$status"
