#!/usr/bin/env bash
# Fuzzes the readers of the game's data files: builds every target under fuzz/
# with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer (into
# build-fuzz/) and runs each for SECONDS (default 60), seeded from the real
# asset files and the kept corpus.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
# Targets: scene template levels save_import analytics_settings ads_settings strings
# (default all).
# Inputs that reach new code are merged into fuzz/corpus/<target>/. A crash,
# leak or hang is minimised into fuzz/corpus/<target>/finding-<hash> and the
# script fails: the normal tests replay the corpus (tests/fuzz), so a finding
# keeps failing them until it is fixed, and stays fixed after. CI only replays.
# FENOMEN_JOBS=N limits the compile jobs and the targets run side by side
# (default: every core).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
if [ $# -gt 0 ]; then shift; fi
all_targets=(scene template levels save_import analytics_settings ads_settings strings)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=("${all_targets[@]}"); fi
jobs="${FENOMEN_JOBS:-$(nproc 2>/dev/null || echo 2)}"
build="$root/build-fuzz"
corpus="$root/fuzz/corpus"

case "$seconds" in
  '' | *[!0-9]*)
    echo "usage: scripts/fuzz.sh [SECONDS] [TARGET...]" >&2
    exit 2
    ;;
esac

# clang with its fuzzer and sanitizer runtimes, jq to cut the seeds. Not in
# setup.sh: only this script needs them.
packages=(clang libclang-rt-14-dev jq ninja-build cmake)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "fuzz: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
"$root/scripts/setup.sh"

echo "== building the fuzz targets (clang, libFuzzer, ASan, UBSan)"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFENOMEN_FUZZ=ON -DFENOMEN_BENCH=OFF >/dev/null
build_targets=(fenomen)
for t in "${targets[@]}"; do build_targets+=("fuzz_$t"); done
cmake --build "$build" -j "$jobs" --target "${build_targets[@]}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_VIDEODRIVER=offscreen SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy

# --- seeds: the real files, and the pieces they are made of -------------------

# Writes each line of stdin (compact JSON) to its own file in $1.
split_lines() {
  local dir="$1" n=0
  while IFS= read -r line; do
    printf '%s' "$line" >"$dir/$(printf '%05d' "$n").json"
    n=$((n + 1))
  done
}

make_seeds() {
  local t="$1" dir="$build/seeds/$1"
  rm -rf "$dir"
  mkdir -p "$dir"
  case "$t" in
    scene)
      cp "$root"/assets/scenes/*.json "$dir/"
      # Every object with components, alone in a scene of its own.
      jq -c '.. | objects | select(has("name") and has("components")) | {objects: [.]}' \
        "$root"/assets/scenes/*.json "$root"/assets/templates/*.json | split_lines "$dir"
      ;;
    template)
      jq -c '.. | objects | select(has("template"))' \
        "$root"/assets/scenes/*.json "$root"/assets/templates/*.json | split_lines "$dir"
      for f in "$root"/assets/templates/*.json; do
        printf '{"template": "%s"}' "$(basename "$f" .json)" >"$dir/bare-$(basename "$f")"
      done
      ;;
    levels)
      jq -c '.levels[] | {levels: [.]}' "$root/assets/content/levels.json" | split_lines "$dir"
      jq -c '{levels: .levels[0:4]}' "$root/assets/content/levels.json" >"$dir/first-rows.json"
      ;;
    save_import)
      # The backup of a save a short autoplay leaves, whole and in pieces.
      local data="$build/seed-save"
      rm -rf "$data"
      "$build/fenomen" autoplay --levels 20 --right-rate 0.7 --data-dir "$data" >/dev/null
      "$build/fenomen" save export "$dir/backup.json" --data-dir "$data"
      jq -c '. as $d | .keys | to_entries | range(0; length; 6) as $i
             | {format: $d.format, version: $d.version, keys: (.[$i:$i + 6] | from_entries)}' \
        "$dir/backup.json" | split_lines "$dir"
      rm -rf "$data"
      ;;
    analytics_settings)
      cp "$root/assets/settings/analytics.json" "$dir/"
      ;;
    ads_settings)
      cp "$root/assets/settings/mediation.json" "$root/assets/settings/zavo.json" \
        "$root/assets/settings/privacy_links.json" "$dir/"
      ;;
    strings)
      cp "$root"/assets/strings/*.json "$dir/"
      # Each table in slices of a few texts.
      jq -c 'to_entries | range(0; length; 8) as $i | .[$i:$i + 8] | from_entries' \
        "$root"/assets/strings/*.json | split_lines "$dir"
      ;;
  esac
}

# Every key and short text of the seeds, for the mutator to splice in.
make_dict() {
  local t="$1" dict="$build/dict/$1.dict"
  mkdir -p "$build/dict"
  cp "$root/fuzz/json.dict" "$dict"
  # Printable ASCII only: jq -R's escapes for the rest are not the dictionary's.
  find "$build/seeds/$t" -name '*.json' -print0 |
    xargs -0 jq -r '.. | (objects | keys[]), (strings | select(length < 24))' 2>/dev/null |
    grep -a -x '[ -~]\{1,\}' | sort -u | head -n 2000 | jq -R '.' | sed 's/^/kw=/' >>"$dict" || true
}

max_len() {
  case "$1" in
    scene) echo 16384 ;;
    analytics_settings) echo 1024 ;;
    ads_settings) echo 4096 ;;
    *) echo 8192 ;;
  esac
}

# --- one target -------------------------------------------------------------------

run_target() {
  local t="$1" bin="$build/fuzz/fuzz_$1" len
  len="$(max_len "$t")"
  rm -f "$build/logs/$t.summary"
  local work="$build/work/$t" crashes="$build/crashes/$t" logs="$build/logs"
  mkdir -p "$work" "$crashes" "$logs" "$corpus/$t"
  rm -f "$crashes"/*
  make_seeds "$t"
  make_dict "$t"
  local status=0
  "$bin" -max_total_time="$seconds" -max_len="$len" -timeout=10 -rss_limit_mb=2048 \
    -dict="$build/dict/$t.dict" -artifact_prefix="$crashes/" -print_final_stats=1 \
    "$work" "$corpus/$t" "$build/seeds/$t" >"$logs/$t.log" 2>&1 || status=$?
  # The smallest set of inputs that reaches all the code reached so far; findings and the
  # hand-written cases (known-*) stay as they are.
  local merged="$build/merged/$t"
  rm -rf "$merged"
  mkdir -p "$merged"
  if "$bin" -merge=1 -max_len="$len" -timeout=10 "$merged" "$corpus/$t" "$work" \
    "$build/seeds/$t" >"$logs/$t.merge.log" 2>&1; then
    find "$corpus/$t" -type f ! -name 'finding-*' ! -name 'known-*' -delete
    cp "$merged"/* "$corpus/$t/" 2>/dev/null || true
  fi
  local findings=0
  for found in "$crashes"/*; do
    [ -e "$found" ] || continue
    findings=$((findings + 1))
    local name="finding-$(sha1sum "$found" | cut -c1-16)"
    cp "$found" "$corpus/$t/$name"
    "$bin" -minimize_crash=1 -runs=20000 -max_len="$len" -timeout=10 \
      -exact_artifact_path="$corpus/$t/$name" "$found" >"$logs/$t.minimise.log" 2>&1 || true
  done
  local execs
  execs="$(grep -o 'stat::number_of_executed_units: [0-9]*' "$logs/$t.log" | tail -n1 |
    awk '{print $2}' || true)"
  echo "$t ${execs:-0} $(find "$corpus/$t" -type f | wc -l) $findings $status" >"$logs/$t.summary"
}

echo "== fuzzing ${targets[*]} for $seconds s each, $jobs at a time"
running=0
for t in "${targets[@]}"; do
  run_target "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true

echo "== results (logs in build-fuzz/logs)"
printf '%-20s %14s %8s %9s\n' target executions corpus findings
failed=0
for t in "${targets[@]}"; do
  if [ ! -f "$build/logs/$t.summary" ]; then
    echo "fuzz: $t did not finish; see build-fuzz/logs/$t.log" >&2
    failed=1
    continue
  fi
  read -r name execs files findings status <"$build/logs/$t.summary"
  printf '%-20s %14s %8s %9s\n' "$name" "$execs" "$files" "$findings"
  if [ "$findings" -gt 0 ] || [ "$status" -ne 0 ]; then failed=1; fi
done
if [ "$failed" -ne 0 ]; then
  echo "fuzz: findings are in fuzz/corpus/<target>/finding-*; the tests replay them" >&2
  exit 1
fi
