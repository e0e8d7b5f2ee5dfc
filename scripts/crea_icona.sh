#!/usr/bin/env bash
# Draws the window icon, a red map pin on a transparent 256 × 256 square,
# into assets/icona.png. Needs ImageMagick; the PNG is kept in the repository.
set -euo pipefail
cd "$(dirname "$0")/.."

convert -size 256x256 xc:none \
  -fill 'rgba(0,0,0,0.28)' -stroke none -draw 'ellipse 128,240 30,8 0,360' \
  -fill '#cf2e2e' -stroke '#5a1010' -strokewidth 6 \
  -draw 'path "M 128,232 L 70,124 A 72,72 0 1,1 186,124 Z"' \
  -fill white -stroke none -draw 'circle 128,81 128,109' \
  -strip -define png:exclude-chunks=date,time -define png:color-type=6 \
  PNG32:assets/icona.png
