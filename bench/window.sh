#!/usr/bin/env bash
# The game as a player runs it: in an X window on a virtual display (Xvfb), with the embedded
# backend, on a device that has been through the agreement and the tutorial. Reports the share
# of one core the still home screen takes over a few seconds, and the process's peak memory.
# Usage: bench/window.sh [path/to/pairly] [seconds]
set -euo pipefail
source "$(dirname "$0")/home_device.sh"
game=${1:-build/bin/pairly}
seconds=${2:-5}
command -v Xvfb >/dev/null || { echo "window bench: Xvfb is not installed (make deps)"; exit 0; }
work=$(mktemp -d)
display=:$((90 + $$ % 9))
cleanup() {
  [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The device: agreed, tutorial won, at home.
prepare_home_device "$game" 7 "$work" "window bench"

Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1
DISPLAY=$display SDL_AUDIODRIVER=dummy "$game" --data-dir "$work/data" >"$work/game.log" 2>&1 &
game_pid=$!
sleep 6  # first loading's 2 s wait and the way home

ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
before=$(cpu)
start=$(date +%s.%N)
sleep "$seconds"
after=$(cpu)
end=$(date +%s.%N)
peak=$(awk '/VmHWM/ {print $2}' "/proc/$game_pid/status")
now=$(awk '/VmRSS/ {print $2}' "/proc/$game_pid/status")
awk -v b="$before" -v a="$after" -v s="$start" -v e="$end" -v t="$ticks" -v p="$peak" -v n="$now" 'BEGIN {
  printf "window (Xvfb), still home screen: %.1f %% of a core over %.1f s; peak memory %.0f MB, now %.0f MB\n",
         100 * (a - b) / t / (e - s), e - s, p / 1024, n / 1024 }'
