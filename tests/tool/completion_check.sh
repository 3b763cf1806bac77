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
expect "info list verify --help --version" yakrotool ""
expect "list" yakrotool li
expect "--help --version" yakrotool --
expect "--json --all --help" yakrotool info --
expect "--all --output --force --help" yakrotool list --
expect "--force" yakrotool list --f
expect "--dat --missing --json --all --help" yakrotool verify --
echo "the completion offers every command and option"
