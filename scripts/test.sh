#!/usr/bin/env bash
# Builds everything and runs every test: the style checks first, then the tests once as
# released (built with every warning of the strict set as an error), once under
# AddressSanitizer and UndefinedBehaviorSanitizer, where any finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/install-packages.sh clang-format clang-tidy
echo "== format (.clang-format)"
git ls-files -z '*.cpp' '*.h' '*.c' | xargs -0 clang-format --dry-run --Werror

scripts/setup.sh build -DCMAKE_COMPILE_WARNING_AS_ERROR=ON

echo "== clang-tidy over the core (.clang-tidy)"
git ls-files -z 'src/*.cpp' | grep -z -v -E '^src/(ui|app)/' |
  xargs -0 -n 4 -P "$jobs" clang-tidy -p build --quiet 2> >(grep -v 'warnings\? generated' >&2)

ctest --test-dir build --output-on-failure --parallel "$jobs"

scripts/setup.sh build-sanitize -DYAKRO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure --parallel "$jobs"
