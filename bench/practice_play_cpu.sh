#!/usr/bin/env bash
# CPU of the desktop program playing plainly and with every practice option on (count-in, tempo
# and gap trainers, a pattern, swing, a polyrhythm, the exact tempo), in turns within the same
# run: each turn starts tactivo on fresh settings under Xvfb, presses Space, plays SECONDS through
# Silent Output and prints the user and system time the program used while playing.
# Needs xvfb-run and xdotool. Usage: bench/practice_play_cpu.sh [BUILD_DIR] [SECONDS] [TURNS]
set -euo pipefail
build="${1:-build}"
seconds="${2:-20}"
turns="${3:-2}"
ticks=$(getconf CLK_TCK)

turn() {  # mode: plain or practice
  local work; work="$(mktemp -d)"
  export TACTIVO_CONFIG_DIR="$work/config" TACTIVO_MACHINE_CONFIG_DIR="$work/machine" TACTIVO_DATA_DIR="$work/data"
  export XDG_CONFIG_HOME="$work/xdg" XDG_DATA_HOME="$work/xdgdata" XDG_CACHE_HOME="$work/cache"
  export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
  mkdir -p "$XDG_RUNTIME_DIR" "$HOME" && chmod 700 "$XDG_RUNTIME_DIR"
  # Through the terminal program, which writes the settings the desktop program reads.
  "$build/tactivo-cli" preset save warm-up --tempo 120 --subdiv 2 >/dev/null
  if [ "$1" = practice ]; then
    "$build/tactivo-cli" preset save drill --tempo 120 --subdiv 2 --count-in 1 --ramp-to 160 --ramp-step 5 \
      --ramp-bars 1 --play-bars 2 --mute-bars 1 --pattern X.xXx.xX --swing 60 --poly 5 >/dev/null
    "$build/tactivo-cli" preset apply drill
  else
    "$build/tactivo-cli" preset apply warm-up
  fi
  # The output device and the exact tempo have no command of their own: into the settings file.
  local exact=0
  [ "$1" = practice ] && exact=1
  sed -i "/^\[Software\\\\Orvalle Software\\\\Tactivo\\\\Settings\]/a \"SoundOutDevice\"=\"[MME] Silent Output\"\n\"ExactTempo\"=\"$exact\"" \
    "$TACTIVO_CONFIG_DIR/user.reg"
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    seconds="$2"; ticks="$3"; mode="$4"
    "'"$build"'/tactivo" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 100); do xdotool search --pid "$pid" >/dev/null 2>&1 && break; sleep 0.1; done
    sleep 1
    win=$(xdotool search --onlyvisible --pid "$pid" | head -1)
    xdotool windowfocus --sync "$win"; sleep 0.3; xdotool key space
    sleep 1
    read -r u0 s0 < <(awk "{ print \$14, \$15 }" "/proc/$pid/stat")
    sleep "$seconds"
    read -r u1 s1 < <(awk "{ print \$14, \$15 }" "/proc/$pid/stat")
    awk -v m="$mode" -v u="$((u1 - u0))" -v s="$((s1 - s0))" -v t="$ticks" -v d="$seconds" \
      "BEGIN { printf \"  %-8s %.2f s user, %.2f s system: %.2f %% of a core\n\", m, u / t, s / t, 100 * (u + s) / t / d }"
    kill "$pid"; wait "$pid" 2>/dev/null || true
  ' _ true "$seconds" "$ticks" "$1"
  rm -rf "$work"
}

echo "tactivo playing 120 bpm x 2 through Silent Output, over ${seconds} s each:"
for _ in $(seq "$turns"); do
  turn plain
  turn practice
done
