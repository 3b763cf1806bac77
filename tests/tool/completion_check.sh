#!/usr/bin/env bash
# Checks that the bash completion offers yakrotool's commands and each command's options.
set -euo pipefail
source "$1"
complete_words() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMPREPLY=()
  _yakrotool
  echo "${COMPREPLY[*]}"
}
expect() {
  local want=$1
  shift
  local got
  got=$(complete_words "$@")
  [ "$got" = "$want" ] || { echo "completing '$*' gave '$got', not '$want'" >&2; exit 1; }
}
expect "info list verify rename --help --version" yakrotool ""
expect "list" yakrotool li
expect "--help --version" yakrotool --
expect "--json --all --recursive --detect --help" yakrotool info --
expect "--all --output --force --help" yakrotool list --
expect "--force" yakrotool list --f
expect "--dat --missing --json --all --recursive --detect --help" yakrotool verify --
expect "--dat --recursive --apply --help" yakrotool rename --
# Dump lists are offered in either format and archived, with the directories that may hold them.
lists=$(mktemp -d)
trap 'rm -rf "$lists"' EXIT
mkdir "$lists/sub dir"
touch "$lists/a.dat" "$lists/b.XML" "$lists/c lists.zip" "$lists/d.7z" "$lists/e.txt"
# A name with a blank is one entry: the entries are joined with | to be compared.
got=$(COMP_WORDS=(yakrotool verify --dat "$lists/"); COMP_CWORD=3; COMPREPLY=(); _yakrotool; printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' '|')
want="$lists/a.dat|$lists/b.XML|$lists/c lists.zip|$lists/d.7z|$lists/sub dir|"
[ "$got" = "$want" ] || { echo "completing a DAT gave '$got', not '$want'" >&2; exit 1; }
echo "the completion offers every command and option"
