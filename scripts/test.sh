#!/usr/bin/env bash
# Sets up the machine, checks the formatting, then builds and runs every test
# twice: a normal build and an AddressSanitizer + UndefinedBehaviorSanitizer
# build, both with warnings as errors.
#   scripts/test.sh          everything
#   scripts/test.sh --quick  the normal build's tests only
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"
cd "$root"

"$root/scripts/setup.sh"

echo "== formatting"
mapfile -t sources < <(git ls-files 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' 'bench/*.h' 'bench/*.cpp' \
  'fuzz/*.h' 'fuzz/*.cpp')
clang-format --dry-run -Werror "${sources[@]}"

export SDL_VIDEODRIVER=offscreen SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy

echo "== normal build"
"$root/scripts/build.sh" release
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

if [ "${1:-}" = "--quick" ]; then exit 0; fi

echo "== sanitizer build"
"$root/scripts/build.sh" asan
# SDL's own leak in libdbus at quit is suppressed (scripts/lsan.supp).
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp" \
  ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"
