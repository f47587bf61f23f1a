#!/usr/bin/env bash
# Plays the game headless with random input (taps, buttons, typing, keys,
# quits and relaunches days apart) and checks its invariants as it goes.
#   scripts/monkey.sh [ACTIONS] [--seed FIRST] [--per-seed N]
# ACTIONS defaults to 200000, split into runs of N (25000) on fresh saves,
# seeds counting up from FIRST (1). A failure prints its seed and the last
# actions and exits 1. FENOMEN_MONKEY_BUILD=asan runs the sanitizer build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
flavour="${FENOMEN_MONKEY_BUILD:-release}"

case "$flavour" in
  release)
    dir="$root/build"
    ;;
  asan)
    dir="$root/build-asan"
    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
    export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
    export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp}"
    ;;
  *)
    echo "monkey: FENOMEN_MONKEY_BUILD is release or asan, not $flavour" >&2
    exit 2
    ;;
esac

"$root/scripts/build.sh" "$flavour" >/dev/null
exec "$dir/tests/monkey" "$@"
