#!/usr/bin/env bash
# The server's memory and a normal player's latency while it is attacked: starts a pairly-server
# of its own on a free loopback port with a fresh database, lets simulated players play beside
# an attack, and prints the load generator's report (p99 per request kind, the server's resident
# memory at most while attacked and again after the attack has ended).
#
#   bench/attack.sh upload|password-flood|odd-requests|none [SECONDS] [PLAYERS]
#
# SERVER=path/to/pairly-server and LOADGEN=path/to/pairly-loadgen choose the binaries (default:
# ./build/bin); ATTACKERS=N the attacking connections; SERVER_ARGS extra flags for the server.
set -euo pipefail

attack=${1:?"usage: bench/attack.sh upload|password-flood|odd-requests|none [SECONDS] [PLAYERS]"}
seconds=${2:-30}
players=${3:-16}
here=$(cd "$(dirname "$0")/.." && pwd)
server=${SERVER:-$here/build/bin/pairly-server}
loadgen=${LOADGEN:-$here/build/bin/pairly-loadgen}

data=$(mktemp -d /tmp/pairly-attack-XXXXXX)
log="$data/server.log"
# shellcheck disable=SC2086
"$server" --data-dir "$data" --listen 127.0.0.1:0 ${SERVER_ARGS:-} >"$log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$data"' EXIT

url=""
for _ in $(seq 1 100); do
  url=$(grep -o 'http://127.0.0.1:[0-9]*' "$log" | head -1 || true)
  [ -n "$url" ] && break
  sleep 0.1
done
[ -n "$url" ] || { echo "attack.sh: the server did not start:"; cat "$log"; exit 1; }

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$pid/status"; }
echo "attack.sh: $attack for ${seconds}s, $players players, server pid $pid at $url, $(( $(rss_kb) / 1024 )) MB resident before"
args=(--server "$url" --players "$players" --seconds "$seconds" --server-pid "$pid" --attack "$attack" --settle-seconds 5)
[ -n "${ATTACKERS:-}" ] && args+=(--attackers "$ATTACKERS")
"$loadgen" "${args[@]}" || true
