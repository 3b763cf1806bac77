#!/usr/bin/env bash
# Measures the loader on synthetic collections of 10,000 and 100,000 files, each figure beside
# its baseline as a ratio. The collections are made once under BENCH_DIR (default
# /tmp/yakrobench; sparse files, little real disk).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh bc time zip unzip libx11-dev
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
ratio() { echo "$1 / $2" | bc -l | xargs printf '%.2f'; }

# One run with the page cache dropped first, or "skipped" where the cache cannot be dropped.
cold() {
  sync
  echo 3 2>/dev/null >/proc/sys/vm/drop_caches || { echo skipped; return; }
  local start=$EPOCHREALTIME
  "$@" >/dev/null 2>&1
  echo "$EPOCHREALTIME - $start" | bc -l
}

# The parallel floor at its best number of threads: "seconds threads".
best_parallel() {
  local measure=$1 dir=$2 best= threads=
  for n in 1 2 4 8 16 32 64; do
    local t
    t=$("$measure" "$bin/bench/floor" "$dir" threads "$n")
    [ "$t" = skipped ] && { echo skipped; return; }
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t threads=$n; fi
  done
  echo "$best $threads"
}

list_against_floors() {
  local count=$1 measure=$2 label=$3 ours sequential parallel
  ours=$("$measure" "$bin/src/yakrotool" list --force --output "$root/list.txt" "$root/$count")
  if [ "$ours" = skipped ]; then
    printf '%-34s skipped (the page cache cannot be dropped here)\n' "yakrotool list, $count files, $label"
    return
  fi
  sequential=$("$measure" "$bin/bench/floor" "$root/$count")
  parallel=$(best_parallel "$measure" "$root/$count")
  printf '%-34s ours %8.3f s   sequential floor %8.3f s (%s x)   parallel floor %8.3f s at %s threads (%s x)\n' \
    "yakrotool list, $count files, $label" "$ours" "$sequential" "$(ratio "$ours" "$sequential")" \
    "${parallel% *}" "${parallel#* }" "$(ratio "$ours" "${parallel% *}")"
}

for count in 10000 100000; do
  list_against_floors "$count" median warm
  list_against_floors "$count" cold cold
done
peak=$(/usr/bin/time -f %M "$bin/src/yakrotool" list --force --output "$root/list.txt" "$root/100000" 2>&1 >/dev/null | tail -n 1)
printf '%-34s %.1f MiB\n' "yakrotool list peak memory, 100000" "$(echo "$peak / 1024" | bc -l)"
line "yakrotool list vs whole reads, 10000" "$(median "$bin/src/yakrotool" list --force --output "$root/list.txt" "$root/10000")" \
  "$(median "$bin/bench/floor" "$root/10000" whole)"

mkdir -p "$root/settings"
for megabytes in 5 50; do "$bin/bench/settings_bench" "$root/settings" "$megabytes"; done

# verify over about 1 GB of 4 MiB images, beside sha1sum (one core reading and hashing) and cat.
images=$root/verify
if [ ! -f "$root/verify.done" ]; then
  rm -rf "$images" && mkdir -p "$images"
  for i in $(seq 1 256); do head -c 4194304 /dev/urandom >"$images/game$i.sfc"; done
  (cd "$images" && zip -q -0 ../verify.zip game1*.sfc)
  touch "$root/verify.done"
fi
verify_dir() { "$bin/src/yakrotool" verify "$1" || true; }
sha1sum_dir() { sha1sum "$1"/*.sfc; }
cat_dir() { cat "$1"/*.sfc; }
ours=$(median verify_dir "$images")
line "yakrotool verify, 1 GiB" "$ours" "$(median sha1sum_dir "$images")"
line "yakrotool verify, 1 GiB, against cat" "$ours" "$(median cat_dir "$images")"
# The SHA-1 floor: N threads reading the files whole and hashing them with OpenSSL, nothing else,
# at its best N of 1 to 8 (sha1_floor prints the time it took).
sha1_floor_warm() { local times=(); for _ in 1 2 3 4 5; do times+=("$("$bin/bench/sha1_floor" "$1" "$images"/*.sfc)"); done; printf '%s
' "${times[@]}" | sort -g | sed -n 3p; }
floor= floor_threads=
for n in 1 2 3 4 5 6 7 8; do
  t=$(sha1_floor_warm "$n")
  if [ -z "$floor" ] || [ "$(echo "$t < $floor" | bc -l)" = 1 ]; then floor=$t floor_threads=$n; fi
done
printf '%-34s ours %8.3f s   SHA-1 floor %8.3f s at %s threads   ratio %s\n' "yakrotool verify, 1 GiB, warm" \
  "$ours" "$floor" "$floor_threads" "$(ratio "$ours" "$floor")"
cold_ours=$(cold verify_dir "$images")
if [ "$cold_ours" = skipped ]; then
  printf '%-34s skipped (the page cache cannot be dropped here)\n' "yakrotool verify, 1 GiB, cold"
else
  sync; echo 3 >/proc/sys/vm/drop_caches
  cold_floor=$("$bin/bench/sha1_floor" "$floor_threads" "$images"/*.sfc)
  printf '%-34s ours %8.3f s   SHA-1 floor %8.3f s at %s threads   ratio %s\n' "yakrotool verify, 1 GiB, cold" \
    "$cold_ours" "$cold_floor" "$floor_threads" "$(ratio "$cold_ours" "$cold_floor")"
fi

# Start-up: the tool on one image and its version, against a C++ program that prints a line.
startup_image=$root/startup.sfc
[ -f "$startup_image" ] || head -c 1048576 /dev/zero >"$startup_image"
many() { for _ in $(seq 100); do "$@" >/dev/null 2>&1 || true; done; }
hello=$(median many "$bin/bench/hello")
line "yakrotool info ONE.sfc, 100 runs" "$(median many "$bin/src/yakrotool" info "$startup_image")" "$hello"
line "yakrotool --version, 100 runs" "$(median many "$bin/src/yakrotool" --version)" "$hello"
for target in "$images" "$root/verify.zip"; do
  # verify exits 1 here (the random images are unknown): only the time it took counts.
  peak=$({ /usr/bin/time -f %M "$bin/src/yakrotool" verify "$target" 2>&1 >/dev/null || true; } | tail -n 1)
  printf '%-34s %.1f MiB\n' "yakrotool verify peak, ${target##*/}" "$(echo "$peak / 1024" | bc -l)"
done

# Dump lists of about 4,000 and 400,000 games (1 MB and 100 MB) in both formats: the time to load
# one (a verify run with it less one without), against reading the file once with cat, and the
# peak memory against the file's size.
dats=$root/dats
if [ ! -f "$root/dats.done" ]; then
  rm -rf "$dats" && mkdir -p "$dats"
  for format in text xml; do
    "$bin/bench/gen_dat" "$format" 4000 "$dats/small.$format"
    "$bin/bench/gen_dat" "$format" 400000 "$dats/big.$format"
  done
  head -c 65536 /dev/zero >"$dats/image.smc"
  touch "$root/dats.done"
fi
# The image is in no list: only the time counts.
verify_with() { "$bin/src/yakrotool" verify --dat "$1" "$dats/image.smc" || true; }
verify_without() { "$bin/src/yakrotool" verify "$dats/image.smc" || true; }
cat_file() { cat "$1"; }
bare=$(median verify_without)
for size in small big; do
  for format in text xml; do
    file=$dats/$size.$format
    load=$(echo "$(median verify_with "$file") - $bare" | bc -l)
    read=$(median cat_file "$file")
    bytes=$(stat -c %s "$file")
    peak=$({ /usr/bin/time -f %M "$bin/src/yakrotool" verify --dat "$file" "$dats/image.smc" 2>&1 >/dev/null || true; } | tail -n 1)
    printf '%-34s %7.3f s (%s x cat, %7.3f s)   peak %6.1f MiB (%s x the file)\n' \
      "loading a DAT, $size.$format ($(printf '%.1f' "$(echo "$bytes / 1000000" | bc -l)") MB)" \
      "$load" "$(ratio "$load" "$read")" "$read" \
      "$(echo "$peak / 1024" | bc -l)" "$(ratio "$((peak * 1024))" "$bytes")"
  done
done

# One game per title over the 100 MB lists: what ranking their games adds to a verify run with
# the list, against loading the list, which it must stay below.
verify_titles() { "$bin/src/yakrotool" verify --one-per-title --prefer-region USA --exclude beta --dat "$1" "$dats/image.smc" || true; }
for format in text xml; do
  file=$dats/big.$format
  with_list=$(median verify_with "$file")
  titles=$(echo "$(median verify_titles "$file") - $with_list" | bc -l)
  load=$(echo "$with_list - $bare" | bc -l)
  printf '%-34s %7.3f s (%s x loading it, %7.3f s)\n' "one game per title, big.$format" "$titles" \
    "$(ratio "$titles" "$load")" "$load"
done
# The same with a clone list that groups a tenth of the titles in threes, by each nameType.
clones=$dats/clones.json
if [ ! -f "$clones" ]; then
  {
    printf '{"variants": [\n'
    for ((g = 0; g < 13332; g += 3)); do
      printf '{"group": "G%d", "titles": [{"searchTerm": "Game Title %06d"}, ' "$g" "$((g * 10))"
      printf '{"searchTerm": "Game Title %06d (USA)", "nameType": "full"}, ' "$((g * 10 + 10))"
      printf '{"searchTerm": "Game Title %06d", "nameType": "regionFree", "priority": 2}]},\n' "$((g * 10 + 20))"
    done
    printf '{"group": "last", "titles": [{"searchTerm": "Game Title 9999.*", "nameType": "regex"}]}]}\n'
  } >"$clones"
fi
verify_clones() { "$bin/src/yakrotool" verify --one-per-title --clone-list "$clones" --prefer-region USA --dat "$1" "$dats/image.smc" || true; }
for format in text xml; do
  file=$dats/big.$format
  with_list=$(median verify_with "$file")
  grouped=$(echo "$(median verify_clones "$file") - $with_list" | bc -l)
  load=$(echo "$with_list - $bare" | bc -l)
  printf '%-34s %7.3f s (%s x loading it, %7.3f s)\n' "with a clone list, big.$format" "$grouped" \
    "$(ratio "$grouped" "$load")" "$load"
done

# Lists built to cost more than their size: the peak memory against the text, and what the list
# added to the program's own peak against the text (which the limit holds within three times;
# what would pass it is refused in one line); then the time of the shapes that once took time
# quadratic in their size.
crafted=$root/crafted
if [ ! -f "$root/crafted.done" ]; then
  rm -rf "$crafted" && mkdir -p "$crafted/lists"
  "$bin/bench/gen_crafted_dat" entity 10000000 "$crafted/entity.xml"
  "$bin/bench/gen_crafted_dat" roms 100000000 "$crafted/roms.dat"
  "$bin/bench/gen_crafted_dat" tiny 100000000 "$crafted/tiny.dat"
  "$bin/bench/gen_crafted_dat" tiny 200000000 "$crafted/inside.dat"
  (cd "$crafted" && zip -q -9 inside.zip inside.dat && rm inside.dat)
  "$bin/bench/gen_crafted_dat" attributes 80000 "$crafted/attributes.xml"
  "$bin/bench/gen_crafted_dat" lists 40000 "$crafted/lists"
  (cd "$crafted/lists" && zip -q -r ../lists.zip . && cd .. && rm -rf lists)
  touch "$root/crafted.done"
fi
text_size() {
  case $1 in
    *.zip) unzip -l "$1" | tail -n 1 | awk '{print $1}' ;;
    *) stat -c %s "$1" ;;
  esac
}
peak_of() { { /usr/bin/time -f %M "$bin/src/yakrotool" verify "$@" "$dats/image.smc" 2>&1 >/dev/null || true; }; }
alone=$(peak_of | tail -n 1)
for list in entity.xml roms.dat tiny.dat inside.zip "$dats/big.text" "$dats/big.xml"; do
  file=$crafted/$list
  [ -f "$list" ] && file=$list
  told=$(peak_of --dat "$file")
  peak=$(tail -n 1 <<<"$told")
  verdict=read
  grep -q 'needs more memory' <<<"$told" && verdict=refused
  bytes=$(text_size "$file")
  printf '%-34s %-7s peak %6.1f MiB (%s x the text; the list %s x)\n' "list ${file##*/}" "$verdict" \
    "$(echo "$peak / 1024" | bc -l)" "$(ratio "$((peak * 1024))" "$bytes")" \
    "$(ratio "$(((peak - alone) * 1024))" "$bytes")"
done
for list in attributes.xml lists.zip; do
  printf '%-34s %7.3f s\n' "loading ${list}" "$(echo "$(median verify_with "$crafted/$list") - $bare" | bc -l)"
done

# A 7z archive of 1,000 and of 8,000 pairs of an image block and a block that must not be unpacked:
# the time per entry at 8,000 against 1,000, which stays near 1 while the cost is linear.
sevens=$root/sevens
mkdir -p "$sevens"
for pairs in 1000 8000; do
  [ -f "$sevens/$pairs.7z" ] || "$bin/bench/gen_seven_zip" "$pairs" "$sevens/$pairs.7z"
done
verify_seven() { "$bin/src/yakrotool" verify "$sevens/$1.7z" || true; }
small=$(median verify_seven 1000)
large=$(median verify_seven 8000)
printf '%-34s %.3f s and %.3f s   per entry at 8000 against 1000: %s x\n' \
  "yakrotool verify, alternating 7z" "$small" "$large" "$(ratio "$(echo "$large / 8" | bc -l)" "$small")"

# A dump list of the 1 GiB of images against verify over them.
dat_dir() { "$bin/src/yakrotool" dat -o "$root/folder.xml" -f "$1" || true; }
line "yakrotool dat, 1 GiB" "$(median dat_dir "$images")" "$(median verify_dir "$images")"

# A 4 MiB translation-like patch (about 15% of its bytes changed) applied and checked, as BPS and
# as IPS, against reading the image, making its CRC32 and SHA-1 and writing it once, synced.
mkdir -p "$root/patch"
"$bin/bench/gen_patches" "$root/patch"
patch_floor=$(median "$bin/bench/gen_patches" floor "$root/patch/image.sfc" "$root/patch/floor.sfc")
for format in bps ips; do
  line "yakrotool patch, 4 MiB $format" \
    "$(median "$bin/src/yakrotool" patch -f -o "$root/patch/out.sfc" "$root/patch/image.sfc" "$root/patch/translation.$format")" \
    "$patch_floor"
done

# The loader from exec to its window viewable, on an X server of its own without a window manager,
# against a minimal Qt Widgets window of the same size: the median of 11 pairs, each pair run
# back to back. The loader runs from a directory of its own, with its settings file beside it.
xwork=$(mktemp -d)
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$xwork/display" 2>"$xwork/xvfb.log" &
xvfb=$!
for _ in $(seq 50); do [ -s "$xwork/display" ] && break; sleep 0.1; done
mkdir -p "$xwork/loader" && cp "$bin/src/ui/yakroload" "$xwork/loader/"
loader_pairs=() window_pairs=() label_pairs=()
on_x() { DISPLAY=:$(cat "$xwork/display") QT_QPA_PLATFORM=xcb "$bin/bench/time_to_window" "$@" 2>/dev/null; }
for _ in $(seq 11); do
  loader_pairs+=("$(on_x "$xwork/loader/yakroload")")
  window_pairs+=("$(on_x "$bin/bench/minimal_window" 633 395)")
  label_pairs+=("$(on_x "$bin/bench/minimal_window" 633 395 "Double click a game")")
done
kill "$xvfb"; wait "$xvfb" 2>/dev/null || true
rm -rf "$xwork"
middle() { printf '%s\n' "$@" | sort -g | sed -n 6p; }
line "the loader, exec to its window" "$(middle "${loader_pairs[@]}")" "$(middle "${window_pairs[@]}")"
# The same against a window that shows one line of text: fontconfig and the first font's loading
# are paid by any window with words, and not by the empty one.
line "the same, against a window of text" "$(middle "${loader_pairs[@]}")" "$(middle "${label_pairs[@]}")"

"$bin/bench/ui_bench" fill "$root/100000" 2>/dev/null
"$bin/bench/ui_bench" details "$root/10000" 2>/dev/null
"$bin/bench/ui_bench" startup "$root/10000" 2>/dev/null
"$bin/bench/ui_bench" memory "$root/100000" 2>/dev/null
"$bin/bench/ui_bench" listgap "$root/100000" 2>/dev/null
