#!/usr/bin/env bash
# Renders the application icon tallimo.svg into the PNG sizes desktops look
# for. The PNGs are committed, so the build does not need the renderer; run
# this again after changing the drawing (needs rsvg-convert, package
# librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "icons/${size}x${size}"
  rsvg-convert -w "$size" -h "$size" tallimo.svg -o "icons/${size}x${size}/tallimo.png"
done
