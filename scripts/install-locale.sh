#!/usr/bin/env bash
# Makes the locale named (fr_FR.UTF-8, say) where it is missing (as root, or through sudo), with
# localedef into the system's locale archive; /etc/locale.gen is left as it is.
set -euo pipefail
locale=$1
wanted=$(echo "${locale%%.*}.${locale#*.}" | sed 's/UTF-8$/utf8/')
locale -a | grep -qx "$wanted" && exit 0
"$(dirname "$0")"/install-packages.sh locales
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "== making the locale $locale for the tests (localedef, into /usr/lib/locale/locale-archive)"
"${sudo[@]}" localedef -i "${locale%%.*}" -f "${locale#*.}" "$locale"
