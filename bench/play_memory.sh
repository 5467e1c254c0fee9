#!/usr/bin/env bash
# Memory over a long session in the window: the game in an X window on a virtual display
# (Xvfb) with the embedded backend, on a device that has been through the agreement and the
# tutorial, played from the keyboard as a player who wanders: arrow keys, Enter and now and then
# Escape, picked by a seeded random source, so every run presses the same keys. Every screen,
# popup and board the wander reaches is drawn. Reports the resident memory at home before play,
# every few minutes, and at the end with the peak.
# Usage: bench/play_memory.sh [path/to/pairly] [minutes] [seed]
#   HEAPTRACK=1 runs the game under heaptrack and says where its profile is.
set -euo pipefail
source "$(dirname "$0")/home_device.sh"
game=${1:-build/bin/pairly}
minutes=${2:-30}
seed=${3:-7}
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "play memory bench: $tool is not installed (make deps)"; exit 0; }
done
work=$(mktemp -d)
display=:$((70 + $$ % 9))
cleanup() {
  [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  [ -n "${HEAPTRACK:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

# The device: agreed, tutorial won, at home.
prepare_home_device "$game" "$seed" "$work" "play memory bench"

# Links (support e-mail, legal pages, rating) open nothing here: the game says so and goes on.
mkdir -p "$work/bin"
printf '#!/bin/sh\nexit 1\n' >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"

Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1
runner=()
[ -n "${HEAPTRACK:-}" ] && runner=(heaptrack -o "$work/heaptrack")
DISPLAY=$display PATH="$work/bin:$PATH" SDL_AUDIODRIVER=dummy "${runner[@]}" "$game" --data-dir "$work/data" --seed "$seed" \
  >"$work/game.log" 2>&1 &
game_pid=$!
sleep 8  # first loading's 2 s wait and the way home
if [ -n "${HEAPTRACK:-}" ]; then  # the game runs as heaptrack's child
  game_pid=$(pgrep -P "$game_pid" -f "$game" | head -n1 || echo "$game_pid")
fi
window=$(DISPLAY=$display xdotool search --sync --onlyvisible --pid "$game_pid" 2>/dev/null | head -n1 ||
         DISPLAY=$display xdotool search --sync --onlyvisible --name . | head -n1)

rss() { awk '/VmRSS/ {printf "%.0f", $2 / 1024}' "/proc/$game_pid/status"; }
peak() { awk '/VmHWM/ {printf "%.0f", $2 / 1024}' "/proc/$game_pid/status"; }
echo "play memory bench: $minutes min of play, seed $seed"
echo "  home, fresh: $(rss) MB resident"

keys=(Left Right Up Down Left Right Up Down Return Return Return Escape)
RANDOM=$seed
start=$(date +%s)
next_report=$((start + 300))
end=$((start + minutes * 60))
while [ "$(date +%s)" -lt "$end" ]; do
  kill -0 "$game_pid" 2>/dev/null || { echo "play memory bench: the game ended"; tail -n 20 "$work/game.log"; exit 1; }
  for _ in 1 2 3 4 5 6 7 8; do
    key=${keys[$((RANDOM % ${#keys[@]}))]}
    DISPLAY=$display xdotool key --window "$window" "$key" 2>/dev/null || true
    sleep 0.12
  done
  now=$(date +%s)
  if [ "$now" -ge "$next_report" ] && [ "$now" -lt "$end" ]; then
    echo "  after $(((now - start) / 60)) min: $(rss) MB resident, peak $(peak) MB"
    next_report=$((next_report + 300))
  fi
done
echo "  after $minutes min: $(rss) MB resident, peak $(peak) MB"
if [ -n "${HEAPTRACK:-}" ]; then
  kill "$game_pid" 2>/dev/null || true
  sleep 2
  echo "  heaptrack profile: $(ls "$work"/heaptrack* 2>/dev/null | head -n1)"
fi
