#!/usr/bin/env bash
# CPU of tactivo-cli play on a JACK server beside klick on the same server in the same run: both
# play 120 bpm for SECONDS on a private dummy-driver server; prints each one's user and system
# time from /proc. Usage: bench/jack_play_cpu.sh [BUILD_DIR] [SECONDS] [RATE] [PLAY OPTIONS...]
# (such as --midi, for the cost of MIDI out).
set -euo pipefail
build="${1:-build}"
seconds="${2:-20}"
rate="${3:-48000}"
play_options=("${@:4}")
# One fixed name: a server killed before it could clean up leaves its entry in JACK's registry of
# servers, which holds only a few, and a new server of the same name takes the entry back.
server="tactivo-bench"
work="$(mktemp -d)"
trap 'kill "$jack" "${tactivo:-}" "${klick:-}" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT

jackd --no-realtime -S -n "$server" -d dummy -r "$rate" -p 256 >/dev/null 2>&1 &
jack=$!
export JACK_DEFAULT_SERVER="$server"
for _ in $(seq 100); do jack_lsp >/dev/null 2>&1 && break; sleep 0.1; done

export TACTIVO_CONFIG_DIR="$work/config" TACTIVO_DATA_DIR="$work/data" XDG_CONFIG_HOME="$work/xdg" XDG_DATA_HOME="$work/xdgdata"
"$build/tactivo-cli" play --device "[JACK] default" --tempo 120 --seconds "$seconds" "${play_options[@]}" </dev/null >/dev/null &
tactivo=$!
klick -n klick-bench -P 120 </dev/null >/dev/null 2>&1 &
klick=$!

ticks=$(getconf CLK_TCK)
cpu() {  # user and system seconds of a process so far
  awk -v t="$ticks" '{ printf "%.2f s user, %.2f s system", $14 / t, $15 / t }' "/proc/$1/stat"
}
sleep "$((seconds - 1))"
echo "over $((seconds - 1)) s at $rate Hz, period 256:"
echo "  tactivo-cli play: $(cpu "$tactivo")"
echo "  klick:            $(cpu "$klick")"
