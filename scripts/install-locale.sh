#!/usr/bin/env bash
# Generates the locale named (fr_FR.UTF-8, say) where it is missing (as root, or through sudo).
set -euo pipefail
locale=$1
wanted=$(echo "${locale%%.*}.${locale#*.}" | sed 's/UTF-8$/utf8/')
locale -a | grep -qx "$wanted" && exit 0
"$(dirname "$0")"/install-packages.sh locales
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" sed -i "s/^# *$locale /$locale /" /etc/locale.gen
"${sudo[@]}" locale-gen >/dev/null
