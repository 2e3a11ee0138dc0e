#!/usr/bin/env bash
# Puts the scene pictures given side by side into one overview picture, four to a row, each
# under its file name: `bash scripts/overview.sh OUT.svg SCENE.svg...`. Each scene keeps its
# own view box; the overview only places it.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: overview.sh OUT.svg SCENE.svg..." >&2
  exit 2
fi
out=$1
shift
columns=4
width=800
height=600
label=40
count=$#
rows=$(((count + columns - 1) / columns))
total_width=$((columns * width))
total_height=$((rows * (height + label)))
{
  printf '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n' \
    "$total_width" "$total_height" "$total_width" "$total_height"
  printf '  <rect x="0" y="0" width="%d" height="%d" fill="#e8e8e8"/>\n' "$total_width" "$total_height"
  index=0
  for scene in "$@"; do
    x=$(((index % columns) * width))
    y=$(((index / columns) * (height + label)))
    name=$(basename "$scene" .svg)
    printf '  <text x="%d" y="%d" font-family="DejaVu Sans" font-size="24" fill="#202020">%s</text>\n' \
      $((x + 12)) $((y + 28)) "$name"
    # The scene's own <svg> element, placed below its label; its XML declaration, if any, dropped.
    sed -e '/^<?xml/d' -e "1,/<svg /s/<svg /<svg x=\"$x\" y=\"$((y + label))\" /" "$scene" | sed 's/^/  /'
    index=$((index + 1))
  done
  printf '</svg>\n'
} >"$out.tmp"
mv "$out.tmp" "$out"
