#!/bin/sh
# clang-tidy checks the headers of every folder of the core: .clang-tidy's header filter takes each
# header of each folder of src/ but ui/ and app/, a folder added later included.
# Usage: tidy_coverage_check.sh SOURCE
set -eu
cd "$1"
filter=$(sed -n "s/^HeaderFilterRegex: '\(.*\)'\$/\1/p" .clang-tidy)
[ -n "$filter" ] || { echo ".clang-tidy has no HeaderFilterRegex" >&2; exit 1; }
left_out=$(find src -name '*.h' ! -path 'src/ui/*' ! -path 'src/app/*' | sort | grep -E -v "$filter" || true)
[ -z "$left_out" ] || { printf 'clang-tidy never checks these headers (%s):\n%s\n' "$filter" "$left_out" >&2; exit 1; }
echo "every core header is clang-tidy's: $(find src -name '*.h' ! -path 'src/ui/*' ! -path 'src/app/*' | wc -l) headers"
