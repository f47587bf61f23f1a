#!/usr/bin/env bash
# Sets up the machine, builds the game and starts it. Extra arguments go to
# the game (for example --data-dir DIR or --dev).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" release
exec "$root/build/fenomen" "$@"
