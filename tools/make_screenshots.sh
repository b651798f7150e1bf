#!/usr/bin/env bash
# Makes the manual's pictures again: builds tactivo-screenshots, runs it under Xvfb on fresh
# settings with a few presets and a sound scheme, and optimises the pictures into data/manual/.
# Needs xvfb-run (xvfb) and optipng. Usage: tools/make_screenshots.sh [BUILD_DIR]
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$source_dir/build}
out_dir=$source_dir/data/manual

for tool in xvfb-run optipng; do
  command -v "$tool" >/dev/null || { echo "make_screenshots: $tool is missing (apt-get install ${tool/xvfb-run/xvfb})" >&2; exit 1; }
done

cmake --build "$build_dir" --target tactivo-screenshots tactivo-cli -j4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TACTIVO_CONFIG_DIR=$work/config TACTIVO_MACHINE_CONFIG_DIR=$work/machine
export TACTIVO_DATA_DIR=$work/data XDG_CONFIG_HOME=$work/xdg-config XDG_DATA_HOME=$work/xdg-data
export XDG_CACHE_HOME=$work/xdg-cache XDG_RUNTIME_DIR=$work/runtime HOME=$work/home
mkdir -p "$XDG_RUNTIME_DIR" "$HOME" && chmod 700 "$XDG_RUNTIME_DIR"

# Something to show in the lists.
cli=$build_dir/tactivo-cli
"$cli" preset save "Slow waltz" --tempo 66 --measure 3 >/dev/null
"$cli" preset save "Practice in 7" --tempo 132 --measure "7(3+4)" --subdiv 2 --count-in 1 --ramp-to 160 \
  --play-bars 2 --mute-bars 2 >/dev/null
"$cli" preset save "Swing eighths" --tempo 176 --measure 4 --subdiv 3 >/dev/null
sounds=$build_dir/share/tactivo/metronome
"$cli" scheme save "Bright clicks" --accent "$sounds/accent.wav" --beat "$sounds/beat.wav" \
  --click "$sounds/click.wav" >/dev/null

shots=$work/shots
mkdir -p "$shots"
# The manual is English, so are its pictures, whatever the locale (LC_ALL=de_DE.UTF-8 here
# takes the German windows instead).
LC_ALL=C.UTF-8 LANGUAGE= QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build_dir/tactivo-screenshots" "$shots"

for shot in "$shots"/*.png; do
  optipng -quiet -o5 -strip all "$shot"
  cp "$shot" "$out_dir/$(basename "$shot")"
  echo "data/manual/$(basename "$shot"): $(stat -c %s "$shot") bytes"
done
