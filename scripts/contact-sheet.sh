#!/usr/bin/env bash
# Contact sheets of every level scene, drawn by `fenomen screenshot`: for each
# level three cells side by side, labelled with the scene index: as it opens
# (its pop-ups closed), 1 s after the right answer and 1 s after the wrong
# one. One more sheet shows the levels that open a pop-up at their start, as
# they open. The player is a week into the game (a handle, followers, gold),
# so counters and losses show as they would.
#   scripts/contact-sheet.sh OUT_DIR
# The game is $FENOMEN_BIN when set, else build/fenomen. Needs ImageMagick's
# montage and convert (Debian: imagemagick), which the game does not use.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:?usage: scripts/contact-sheet.sh OUT_DIR}"
fenomen="${FENOMEN_BIN:-$root/build/fenomen}"
per_sheet=6  # levels on one sheet: two a row, three rows

for tool in montage convert; do
  command -v "$tool" >/dev/null || {
    echo "contact-sheet: needs ImageMagick's $tool (apt-get install imagemagick)" >&2
    exit 1
  }
done
[ -x "$fenomen" ] || {
  echo "contact-sheet: no game at $fenomen (build it with scripts/build.sh, or set FENOMEN_BIN)" >&2
  exit 1
}

mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The save every picture starts from, copied afresh for each.
cat >"$work/save.json" <<'EOF'
{"format": "fenomen-save", "version": 1, "keys": {
  "Nickname": {"type": "string", "value": "luna"},
  "Gold": {"type": "int", "value": 240},
  "Follower": {"type": "float", "value": 48200},
  "Multi": {"type": "float", "value": 2.4},
  "LevelNumber": {"type": "int", "value": 7},
  "HouseActive": {"type": "int", "value": 1},
  "ZavoGDPRCompleted": {"type": "int", "value": 1}
}}
EOF
mkdir "$work/base"
"$fenomen" save import "$work/save.json" --data-dir "$work/base" >/dev/null

# The level scenes: the range of assets/scenes.json, then the loop scene.
range="$(grep -o '"range": *\[ *[0-9]* *, *[0-9]* *\]' "$root/assets/scenes.json" | head -n1 | tr -dc '0-9,')"
first="${range%,*}"
last="${range#*,}"
scenes=()
for i in $(seq "$first" "$last"); do scenes+=("Level$i"); done
scenes+=("LevelLoop")

shot() {  # scene out args...
  local scene="$1" png="$2"
  shift 2
  rm -rf "$work/save"
  cp -r "$work/base" "$work/save"
  "$fenomen" screenshot --data-dir "$work/save" --scene "$scene" --size 540x960 --out "$png" "$@" \
    >/dev/null 2>"$work/err" || {
    echo "contact-sheet: $scene $*: $(cat "$work/err")" >&2
    return 1
  }
}

tiles=()
sheet=0
panels=()
flush() {
  [ "${#tiles[@]}" -gt 0 ] || return 0
  sheet=$((sheet + 1))
  local file
  file="$(printf '%s/levels-%02d.png' "$out" "$sheet")"
  montage "${tiles[@]}" -tile 6x -geometry 270x480+6+6 -font DejaVu-Sans -pointsize 18 \
    -background '#f4eefa' "$file"
  echo "wrote $file"
  tiles=()
}

count=0
for scene in "${scenes[@]}"; do
  base="$work/$scene"
  shot "$scene" "$base-open.png" --at 1
  shot "$scene" "$base-before.png" --clear --at 0.5
  shot "$scene" "$base-right.png" --answer right --at 1
  shot "$scene" "$base-wrong.png" --answer wrong --at 1
  label="${scene#Level}"
  tiles+=(-label "$label before" "$base-before.png" -label "$label right +1 s" "$base-right.png"
          -label "$label wrong +1 s" "$base-wrong.png")
  # A pop-up on screen at the start: the cleared picture differs.
  if ! cmp -s <(convert "$base-open.png" -depth 8 rgb:-) <(convert "$base-before.png" -depth 8 rgb:-); then
    panels+=(-label "$label opens" "$base-open.png")
  fi
  count=$((count + 1))
  if [ $((count % per_sheet)) -eq 0 ]; then flush; fi
done
flush

if [ "${#panels[@]}" -gt 0 ]; then
  montage "${panels[@]}" -tile 6x -geometry 270x480+6+6 -font DejaVu-Sans -pointsize 18 \
    -background '#f4eefa' "$out/levels-popups.png"
  echo "wrote $out/levels-popups.png"
fi
