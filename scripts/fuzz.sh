#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time (default 60 seconds),
# starting from the stored seeds. New inputs go to build-fuzz/corpus; an input that finds a
# fault is kept in build-fuzz/findings, to be added to fuzz/corpus/<target>/ as a regression.
set -euo pipefail
seconds=${1:-60}
cd "$(dirname "$0")/.."

scripts/install-packages.sh clang libclang-rt-14-dev cmake make zlib1g-dev libssl-dev libarchive-dev liblzma-dev libexpat1-dev libisal-dev nlohmann-json3-dev

cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DYAKRO_FUZZ=ON -DYAKRO_BUILD_UI=OFF >/dev/null
cmake --build build-fuzz --parallel "$(nproc)" --target profile_fuzz rom_fuzz pattern_fuzz cmdline_fuzz seven_zip_fuzz dat_fuzz

mkdir -p build-fuzz/findings
for target in profile_fuzz rom_fuzz pattern_fuzz cmdline_fuzz seven_zip_fuzz dat_fuzz; do
  mkdir -p "build-fuzz/corpus/$target"
  echo "== $target for ${seconds}s"
  "build-fuzz/fuzz/$target" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/findings/$target-" "build-fuzz/corpus/$target" "fuzz/corpus/$target" 2>&1 |
    grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss|==[0-9]+==ERROR|SUMMARY)' || true
done
if compgen -G 'build-fuzz/findings/*' >/dev/null; then
  echo "findings:"; ls build-fuzz/findings; exit 1
fi
echo "no findings"
