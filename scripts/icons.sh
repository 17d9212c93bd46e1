#!/usr/bin/env bash
# Renders the program's icon, drawn as data/icons/hicolor/scalable/apps/indexer.svg, into the
# PNG sizes that are kept beside it (data/icons/hicolor/NxN/apps/indexer.png, installed for the
# desktop's menus) and into the window icon compiled into the program
# (indexer/desktop/indexer.png). Run it after changing the drawing, and commit the PNGs.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh librsvg2-bin
svg=data/icons/hicolor/scalable/apps/indexer.svg
for size in 16 32 48 64 128 256; do
  out=data/icons/hicolor/${size}x${size}/apps/indexer.png
  mkdir -p "$(dirname "$out")"
  rsvg-convert --width "$size" --height "$size" "$svg" --output "$out"
  echo "wrote $out"
done
cp data/icons/hicolor/64x64/apps/indexer.png indexer/desktop/indexer.png
echo "wrote indexer/desktop/indexer.png"
