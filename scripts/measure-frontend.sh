#!/usr/bin/env bash
# Measures the desktop front end on the real game, as a player meets it:
#   - start to first frame (offscreen): process launch to the first present,
#     20 runs, median
#   - CPU of the window process on a real save, offscreen: the splash (from
#     0.8 to 2.8 s after launch: it lasts 3.5 s, and the change to the
#     mansion, whose pictures are made then, is not the splash's), then the
#     mansion a returning player lands in (its rooms drift)
#   - under Xvfb (when xvfb and xdotool are installed; a display without a
#     GPU, so the game picks the software renderer): the same, then Play and
#     the level waiting for a tap; then a save at level 15 driven by clicks,
#     with the CPU on the fan's gift, the level waiting for a tap, the
#     settings panel and the fame ranking, and the peak memory of the process
#     over more than a minute of play
#   - the drawing benchmarks, engine / plain SDL in the same run
# Uses the release build in build/ (scripts/build.sh release). CPU is the
# process's time on a CPU (every thread, from /proc/PID/task/*/schedstat) over
# wall time, in % of one core. The clicks are the places these screens have
# in the 540 x 960 window; a changed layout needs them changed here too:
# MEASURE_SHOTS=DIR keeps a picture of the window at every step under Xvfb
# (ImageMagick's import) to check them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${FENOMEN_BIN:-$root/build/fenomen}"
bench="$(dirname "$bin")/bench/fenomen_bench_render"
work="$(mktemp -d)"
xvfb=""
game=""
cleanup() {
  [ -n "$game" ] && kill -TERM "$game" 2>/dev/null && wait "$game" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { print s + 0 }'; }
# cpu LABEL SECONDS: the game's CPU over the next SECONDS.
cpu() {
  local a b
  a=$(cpu_ns "$game")
  sleep "$2"
  b=$(cpu_ns "$game")
  awk -v a="$a" -v b="$b" -v s="$2" -v l="$1" \
    'BEGIN { printf "cpu %-26s %5.2f %% of one core (%s s)\n", l ":", (b - a) / s / 1e7, s }'
}
peak() {
  awk '/^VmHWM/ { printf "peak memory: %.1f MiB", $2 / 1024 } /^Threads/ { t = $2 }
       END { printf ", %d threads\n", t }' /proc/"$game"/status
}
# A real save: autoplay plays LEVELS levels into DIR, like a player.
save() { SDL_VIDEODRIVER=offscreen "$bin" autoplay --levels "$1" --data-dir "$2" >/dev/null; }

export SDL_AUDIODRIVER=dummy

echo "== start to first frame (offscreen, ms, 20 runs)"
times=()
for _ in $(seq 20); do
  start=$(date +%s%N)
  shown=$(SDL_VIDEODRIVER=offscreen "$bin" --first-frame-exit --data-dir "$work/first" |
    sed -n 's/^first_frame_unix_ns: //p')
  times+=($(((shown - start) / 1000000)))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "runs: ${times[*]}"
echo "median: $(((sorted[9] + sorted[10]) / 2)) ms"

echo "== window on a real save, offscreen (a save that played 3 levels)"
save 3 "$work/offscreen"
SDL_VIDEODRIVER=offscreen "$bin" --data-dir "$work/offscreen" >/dev/null 2>&1 &
game=$!
sleep 0.8
cpu "splash" 2
sleep 4.4
cpu "mansion, rooms drifting" 10
peak
kill -TERM "$game"  # SDL turns it into a quit event
wait "$game" || true
game=""

if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "== Xvfb skipped: apt-get install xvfb xdotool"
else
  Xvfb -displayfd 3 -screen 0 800x1100x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  xvfb=$!
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$work/display")"
  unset SDL_VIDEODRIVER SDL_FRAMEBUFFER_ACCELERATION SDL_RENDER_DRIVER
  window=""
  # launch DIR: the window game on the save in DIR, once its window shows.
  launch() {
    launched=$(date +%s%N)
    "$bin" --data-dir "$1" >/dev/null 2>&1 &
    game=$!
    window=$(xdotool search --sync --name '^Fenomen$' | head -1)
  }
  # after SECONDS: sleeps until SECONDS after the launch (finding the window
  # may itself take half a second).
  after() { sleep "$(awk -v t="$1" -v l="$launched" -v n="$(date +%s%N)" \
    'BEGIN { d = t - (n - l) / 1e9; print (d > 0 ? d : 0) }')"; }
  click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
  shots="${MEASURE_SHOTS:-}"
  [ -n "$shots" ] && mkdir -p "$shots"
  # shot NAME: a picture of the window, when asked for.
  shot() { [ -z "$shots" ] || import -window "$window" "$shots/$1.png" 2>/dev/null || true; }

  echo "== window on a real save under Xvfb (a save that played 3 levels)"
  save 3 "$work/xvfb4"
  launch "$work/xvfb4"
  after 0.8
  cpu "splash" 2
  sleep 4.4
  shot 1-mansion
  cpu "mansion, rooms drifting" 10
  click 270 635  # Collect, should a fan's gift have come (the floor otherwise)
  sleep 2
  click 390 905  # Play: level 4
  sleep 3
  shot 2-level4
  cpu "level waiting for a tap" 20
  kill -TERM "$game"
  wait "$game" || true
  game=""

  echo "== a minute of play under Xvfb (a save that played 14 levels)"
  save 14 "$work/xvfb15"
  started=$(date +%s)
  launch "$work/xvfb15"
  sleep 7  # a fan's gift greets the player coming back, over the mansion
  shot 3-gift
  cpu "fan's gift" 10
  click 270 635  # Collect
  sleep 2
  click 390 905  # Play: level 15, whose hair salon offer opens
  sleep 4
  shot 4-salon
  click 448 253  # its close button
  sleep 3
  shot 5-level15
  cpu "level waiting for a tap" 10
  click 497 91  # the settings gear
  sleep 2
  shot 6-settings
  cpu "settings panel" 10
  click 448 214  # close
  sleep 1
  click 139 830  # the left choice: an interstitial, then the fame ranking
  sleep 11
  shot 7-interstitial
  click 472 142  # the interstitial's close button, once its countdown ended
  sleep 3
  shot 8-fame
  cpu "fame ranking" 10
  click 270 902  # Continue
  while [ $(($(date +%s) - started)) -lt 75 ]; do
    sleep 7
    click 139 830  # keep playing
  done
  shot 9-played
  grep -h "window:.*renderer" "$work/xvfb15/fenomen.log" | tail -1 | sed 's/^\[debug\] //'
  peak
  echo "play: $(($(date +%s) - started)) s"
fi

if [ -x "$bench" ]; then
  echo "== drawing benchmarks (software renderer, 540 x 960)"
  SDL_VIDEODRIVER=offscreen SDL_FRAMEBUFFER_ACCELERATION=0 "$bench" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E "_median" || true
fi
