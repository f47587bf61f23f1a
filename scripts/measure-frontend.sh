#!/usr/bin/env bash
# Measures the desktop front end as a player meets it, offscreen:
#   - start to first frame: process launch to the first present, 20 runs, median
#   - CPU while a still screen is shown (5 s of the fixture Widgets scene)
#   - peak memory of `fenomen screenshot` on the busy fixture
# and runs the drawing benchmarks. Uses the release build in build/ (make it
# with scripts/build.sh release). hyperfine, when installed, adds its own
# timing of the whole process; nothing here needs it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${FENOMEN_BIN:-$root/build/fenomen}"
bench="$(dirname "$bin")/bench/fenomen_bench_render"
fixtures="$root/tests/fixtures/sdl"
export SDL_VIDEODRIVER=offscreen SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

echo "== start to first frame (ms, 20 runs)"
times=()
for _ in $(seq 20); do
  start=$(date +%s%N)
  shown=$("$bin" --first-frame-exit --data-dir "$data" | sed -n 's/^first_frame_unix_ns: //p')
  times+=($(( (shown - start) / 1000000 )))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "runs: ${times[*]}"
echo "median: $(( (sorted[9] + sorted[10]) / 2 )) ms"
if command -v hyperfine >/dev/null; then
  hyperfine --warmup 3 --runs 20 -N "$bin --first-frame-exit --data-dir $data" 2>&1 | sed -n '2,3p'
fi

echo "== CPU on a still screen (5 s)"
"$bin" --assets "$fixtures" --data-dir "$data" >/dev/null 2>&1 &
pid=$!
sleep 1
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
t0=$(ticks)
sleep 5
t1=$(ticks)
kill -TERM "$pid"  # SDL turns it into a quit event
wait "$pid" || true
hz=$(getconf CLK_TCK)
echo "cpu: $(awk -v a="$t0" -v b="$t1" -v hz="$hz" 'BEGIN { printf "%.2f", (b - a) / hz / 5 * 100 }') % of one core"

echo "== peak memory of a screenshot of the busy fixture"
/usr/bin/time -v "$bin" screenshot --assets "$fixtures" --scene Busy --size 1080x1920 \
  --out "$data/busy.png" 2>&1 | sed -n 's/^\s*Maximum resident set size (kbytes): /maxrss_kb: /p'

if [ -x "$bench" ]; then
  echo "== drawing benchmarks"
  "$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null |
    grep -E "_median|_mean" || true
fi
