#!/usr/bin/env bash
# Measures the loader on synthetic collections of 10,000 and 100,000 files, each figure beside
# its baseline as a ratio. The collections are made once under BENCH_DIR (default
# /tmp/yakrobench; sparse files, little real disk).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build-bench -DCMAKE_BUILD_TYPE=Release -DYAKRO_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
bin=build-bench
root=${BENCH_DIR:-/tmp/yakrobench}
export QT_QPA_PLATFORM=offscreen

for count in 10000 100000; do
  if [ ! -f "$root/$count.done" ]; then
    rm -rf "${root:?}/$count" && mkdir -p "$root/$count"
    "$bin/bench/gen_collection" "$root/$count" "$count"
    touch "$root/$count.done"
  fi
done

# The median of five runs of a command, in seconds, after one run that warms the caches.
median() {
  "$@" >/dev/null 2>&1
  local times=()
  for _ in 1 2 3 4 5; do
    local start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1
    times+=("$(echo "$EPOCHREALTIME - $start" | bc -l)")
  done
  printf '%s\n' "${times[@]}" | sort -g | sed -n 3p
}

line() { printf '%-34s ours %9.6f s   baseline %9.6f s   ratio %5.2f\n' "$1" "$2" "$3" "$(echo "$2 / $3" | bc -l)"; }

for count in 10000 100000; do
  ours=$(median "$bin/src/yakrotool" list --force --output "$root/list.txt" "$root/$count")
  line "yakrotool list, $count files" "$ours" "$(median "$bin/bench/floor" "$root/$count")"
done
line "yakrotool list vs whole reads, 10000" "$(median "$bin/src/yakrotool" list --force --output "$root/list.txt" "$root/10000")" \
  "$(median "$bin/bench/floor" "$root/10000" whole)"

mkdir -p "$root/settings"
for megabytes in 5 50; do "$bin/bench/settings_bench" "$root/settings" "$megabytes"; done

"$bin/bench/ui_bench" fill "$root/100000" 2>/dev/null
"$bin/bench/ui_bench" details "$root/10000" 2>/dev/null
"$bin/bench/ui_bench" startup "$root/10000" 2>/dev/null
"$bin/bench/ui_bench" memory "$root/100000" 2>/dev/null
