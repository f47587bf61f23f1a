#!/usr/bin/env bash
# Configures and builds one flavour of the project.
#   scripts/build.sh [release|asan]   (default: release)
# FENOMEN_JOBS=N limits the parallel compile jobs (default: every core).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
flavour="${1:-release}"
jobs="${FENOMEN_JOBS:-$(nproc 2>/dev/null || echo 2)}"

case "$flavour" in
  release)
    dir="$root/build"
    flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DFENOMEN_WERROR=ON)
    ;;
  asan)
    dir="$root/build-asan"
    flags=(-DCMAKE_BUILD_TYPE=Debug -DFENOMEN_WERROR=ON -DFENOMEN_SANITIZE=ON -DFENOMEN_BENCH=OFF)
    ;;
  *)
    echo "usage: scripts/build.sh [release|asan]" >&2
    exit 2
    ;;
esac

cmake -S "$root" -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
