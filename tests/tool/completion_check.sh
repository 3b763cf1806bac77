#!/usr/bin/env bash
# Checks the completion of dump lists; the commands and options are checked against the
# command table (tests/tool/completion_test.cpp).
set -euo pipefail
source "$1"
# Dump lists are offered in either format and archived, with the directories that may hold them.
lists=$(mktemp -d)
trap 'rm -rf "$lists"' EXIT
mkdir "$lists/sub dir"
touch "$lists/a.dat" "$lists/b.XML" "$lists/c lists.zip" "$lists/d.7z" "$lists/e.txt"
# A name with a blank is one entry: the entries are joined with | to be compared.
got=$(COMP_WORDS=(yakrotool verify --dat "$lists/"); COMP_CWORD=3; COMPREPLY=(); _yakrotool; printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' '|')
want="$lists/a.dat|$lists/b.XML|$lists/c lists.zip|$lists/d.7z|$lists/sub dir|"
[ "$got" = "$want" ] || { echo "completing a DAT gave '$got', not '$want'" >&2; exit 1; }
echo "the completion offers the dump lists and the directories that may hold them"
