#!/usr/bin/env bash
# Renders the desktop icon data/tactivo.svg to the PNG sizes the hicolor theme gets.
# Needs rsvg-convert (librsvg2-bin) and optipng.
set -euo pipefail
data=$(cd "$(dirname "$0")/../data" && pwd)
for size in 48 256; do
  out=$data/icons/tactivo-$size.png
  rsvg-convert -w "$size" -h "$size" "$data/tactivo.svg" -o "$out"
  optipng -quiet -o5 -strip all "$out"
done
