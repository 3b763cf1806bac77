#!/usr/bin/env bash
# Builds everything and runs every test: the style checks first, then the tests once as
# released (built with every warning of the strict set as an error), the Debian packages built
# and judged, a clean build for sid in fresh chroots (scripts/clean-build.sh), the tests once
# more under AddressSanitizer and UndefinedBehaviorSanitizer in a
# French locale, and the core's tests once more under ThreadSanitizer; any finding of a
# sanitizer fails the run. It installs what is missing (apt-get) and the fr_FR.UTF-8 locale, and
# installs its packages for autopkgtest only where no yakro package is installed, removing them
# after; each change to the system is announced before it is made. As root, or through sudo.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/install-packages.sh clang-format clang-tidy debhelper autopkgtest
# A second locale, whose words differ from English, for the runs below that must not depend on it.
scripts/install-locale.sh fr_FR.UTF-8
french=(env LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8)

echo "== the changelog's top entry is not dated in the future"
[ "$(dpkg-parsechangelog -S Timestamp)" -le "$(date +%s)" ] ||
  { echo "debian/changelog's top entry is dated $(dpkg-parsechangelog -S Date)" >&2; exit 1; }
echo "== format (.clang-format)"
git ls-files -z '*.cpp' '*.h' '*.c' | xargs -0 clang-format --dry-run --Werror

scripts/setup.sh build -DCMAKE_COMPILE_WARNING_AS_ERROR=ON

echo "== clang-tidy over the core (.clang-tidy)"
git ls-files -z 'src/*.cpp' | grep -z -v -E '^src/(ui|app)/' |
  xargs -0 -n 4 -P "$jobs" clang-tidy -p build --quiet 2> >(grep -v 'warnings\? generated' >&2)

ctest --test-dir build --output-on-failure --parallel "$jobs"

echo "== scripts/run.sh on a machine without the test framework and without a display"
bash tests/run_check.sh .

# The source package and both binary packages, built as a distribution builds them (in French,
# so that nothing in the build reads translated words), judged, then tested as installed.
echo "== the Debian packages (dpkg-buildpackage, lintian, hardening-check, autopkgtest)"
rm -rf build/packages
"${french[@]}" sh tests/package_check.sh . build/packages
bash tests/autopkgtest_check.sh . build/packages

# The packages of the upload's suite built and tested as Debian's builders do, in fresh chroots.
echo "== a clean build for sid (scripts/clean-build.sh)"
clean_started=$SECONDS
scripts/clean-build.sh sid
echo "the clean build for sid took $((SECONDS - clean_started)) s"

# This build makes CRC32 with zlib, as where ISA-L is not installed: the digests' tests cover both.
# It builds and runs in French, whose system messages differ from English.
"${french[@]}" scripts/setup.sh build-sanitize -DYAKRO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DYAKRO_ISAL=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  "${french[@]}" ctest --test-dir build-sanitize --output-on-failure --parallel "$jobs"

# The core alone under ThreadSanitizer: its concurrent parts are the parallel reader and the sorter.
scripts/setup.sh build-tsan -DYAKRO_TSAN=ON -DYAKRO_BUILD_UI=OFF -DCMAKE_BUILD_TYPE=Debug
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions="$PWD/tests/tsan.supp" \
  ctest --test-dir build-tsan --output-on-failure --parallel "$jobs"
