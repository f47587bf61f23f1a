#!/usr/bin/env bash
# Draws the heroine's contact sheets from `fenomen screenshot`: every look and
# face (docs/heroine.png) and her eleven poses (docs/heroine-poses.png).
# Needs ImageMagick's montage (Debian: imagemagick), which the game itself
# does not use.
#   scripts/heroine-sheet.sh [path/to/fenomen]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
fenomen="${1:-$root/build/fenomen}"
command -v montage >/dev/null || { echo "heroine-sheet: needs montage (apt-get install imagemagick)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

looks=(DefaultWoman DefaultWoman2 Bunny Military Uniform Cardy Goat Cream Vampir Meat Harley Pumpkin Gypsy
       Lgbt Brusko)
faces=(neutral happy delighted sad shocked)

# One picture of her on the first level's screen, cropped to her (or, for a
# face, to her head).
shot() {  # name label crop args...
  local name="$1" label="$2" crop="$3"
  shift 3
  # 0.4 s in: the level has faded in and she has not blinked yet.
  "$fenomen" screenshot --scene Level1 --size 1080x1920 --at 0.4 --out "$work/$name-full.png" "$@" >/dev/null
  convert "$work/$name-full.png" -crop "$crop" +repage -set label "$label" "$work/$name.png"
}
body=720x1140+180+400
head=400x420+340+540

tiles=()
for look in "${looks[@]}"; do
  shot "look-$look" "$look" "$body" --costume "$look"
  tiles+=("$work/look-$look.png")
done
for face in "${faces[@]}"; do
  shot "face-$face" "face: $face" "$head" --face "$face"
  tiles+=("$work/face-$face.png")
done
montage "${tiles[@]}" -tile 5x -geometry 270x434+6+6 -font DejaVu-Sans -pointsize 20 \
  -background '#f4eefa' "$root/docs/heroine.png"

tiles=()
for pose in $(seq 1 11); do
  shot "pose-$pose" "pose $pose" "$body" --costume Bunny --pose "$pose"
  tiles+=("$work/pose-$pose.png")
done
montage "${tiles[@]}" -tile 6x -geometry 270x434+6+6 -font DejaVu-Sans -pointsize 20 \
  -background '#f4eefa' "$root/docs/heroine-poses.png"
echo "wrote docs/heroine.png and docs/heroine-poses.png"
