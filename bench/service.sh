#!/usr/bin/env bash
# Throughput of the standalone service under the load generator, each figure from servers of its
# own on fresh databases, with what the servers' /metrics said afterwards (CPU seconds, pool
# waits, group-commit sizes) to show where the time went.
#
#   bench/service.sh servers [SECONDS]      mixed load, 128 players, on 1, 2 and 4 servers sharing
#                                           one PostgreSQL database (SERVERS="1" for fewer)
#   bench/service.sh durability [SECONDS]   mixed load, 128 players, SQLite --durability full
#                                           against normal
#   bench/service.sh one-account [SECONDS]  64 players granting to one account, PostgreSQL and
#                                           SQLite
#
# The PostgreSQL database is a throw-away cluster made with initdb and started with pg_ctl
# (from /usr/lib/postgresql/*/bin) on a Unix socket under /tmp, removed at the end.
# SERVER=path/to/pairly-server and LOADGEN=path/to/pairly-loadgen choose the binaries (default:
# ./build-bench/bin, the Release build); PLAYERS overrides the player count; SERVER_ARGS adds
# flags to every server.
set -euo pipefail

what=${1:?"usage: bench/service.sh servers|durability|one-account [SECONDS]"}
seconds=${2:-20}
here=$(cd "$(dirname "$0")/.." && pwd)
server=${SERVER:-$here/build-bench/bin/pairly-server}
loadgen=${LOADGEN:-$here/build-bench/bin/pairly-loadgen}
work=$(mktemp -d /tmp/pairly-service-bench-XXXXXX)
chmod 755 "$work"
pids=()
source "$here/bench/throwaway_postgres.sh"

cleanup() {
  stop_servers
  stop_postgres
  rm -rf "$work"
}
trap cleanup EXIT

# A title whose grant limit does not stop a load generator (it grants far faster than a person).
make_unlimited_seed

# start_server NAME ARGS...: a server on a free loopback port; its address goes into $url.
start_server() {
  local name=$1
  shift
  mkdir -p "$work/$name"
  # shellcheck disable=SC2086
  "$server" --data-dir "$work/$name" --listen 127.0.0.1:0 --seed "$seed" "$@" ${SERVER_ARGS:-} >"$work/$name.log" 2>&1 &
  pids+=($!)
  url=""
  for _ in $(seq 1 200); do
    # The server says where it listens on its standard output and again in its log lines.
    url=$(grep -o -m1 'http://127.0.0.1:[0-9]*' "$work/$name.log" || true)
    [ -n "$url" ] && return 0
    sleep 0.1
  done
  echo "service.sh: $name did not start:"
  cat "$work/$name.log"
  exit 1
}

stop_servers() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  pids=()
}

# scrape URL: the figures of one server's /metrics worth a line in the report.
scrape() {
  curl -s "$1/metrics" | awk -v url="$1" '
    /^process_cpu_seconds_total/ {cpu=$2}
    /^pairly_db_pool_waits_total/ {waits=$2}
    /^pairly_db_pool_wait_seconds_total/ {wait=$2}
    /^pairly_db_commit_batch_size_sum/ {bsum=$2}
    /^pairly_db_commit_batch_size_count/ {bcount=$2}
    /^pairly_request_queue_wait_seconds_sum/ {qsum=$2}
    /^pairly_request_queue_wait_seconds_count/ {qcount=$2}
    /^process_resident_memory_bytes/ {rss=$2}
    END {
      printf "  %s: %.1f CPU s, %.0f MB, pool waits %d (%.2f s), queue wait %.3f ms mean", url, cpu, rss/1048576, waits, wait, qcount ? 1000*qsum/qcount : 0
      if (bcount) printf ", %.1f requests per commit", bsum/bcount
      printf "\n"
    }'
}

postgres_cpu() {  # CPU seconds of the PostgreSQL cluster so far: the postmaster, its live
  # children and (in the postmaster's child times) the ones that have ended
  local postmaster ticks=0
  postmaster=$(head -1 "$pg_data/postmaster.pid")
  for pid in "$postmaster" $(pgrep -P "$postmaster" || true); do
    [ -r "/proc/$pid/stat" ] || continue
    ticks=$((ticks + $(sed 's/.*) //' "/proc/$pid/stat" | awk '{print $12 + $13 + $14 + $15}')))
  done
  awk -v t="$ticks" -v hz="$(getconf CLK_TCK)" 'BEGIN {printf "%.1f", t / hz}'
}

# load PLAYERS URLS EXTRA...: one load generator run; prints its report's last lines.
load() {
  local players=$1 urls=$2
  shift 2
  "$loadgen" --server "$urls" --players "$players" --seconds "$seconds" --threads 8 "$@" | \
    grep -E '^(all|by server|127\.|total|function)' || true
}

case "$what" in
  servers)
    start_postgres
    players=${PLAYERS:-128}
    for count in ${SERVERS:-1 2 4}; do
      db=$(new_database "bench_servers_$count")
      urls=()
      for i in $(seq 1 "$count"); do
        start_server "s$count-$i" --db "$db"
        urls+=("$url")
      done
      joined=$(IFS=,; echo "${urls[*]}")
      before=$(postgres_cpu)
      echo "== $count server(s), $players players, mixed, ${seconds}s, one PostgreSQL database"
      load "$players" "$joined" --route mixed
      echo "  PostgreSQL: $(awk -v a="$(postgres_cpu)" -v b="$before" 'BEGIN {printf "%.1f", a - b}') CPU s"
      for u in "${urls[@]}"; do scrape "$u"; done
      stop_servers
    done
    ;;
  durability)
    players=${PLAYERS:-128}
    for durability in full normal; do
      start_server "sqlite-$durability" --durability "$durability"
      echo "== SQLite --durability $durability, $players players, mixed, ${seconds}s"
      load "$players" "$url" --route mixed
      scrape "$url"
      stop_servers
    done
    ;;
  one-account)
    start_postgres
    players=${PLAYERS:-64}
    for backend in postgres sqlite; do
      if [ "$backend" = postgres ]; then
        start_server "one-$backend" --db "$(new_database bench_one_account)"
      else
        start_server "one-$backend"
      fi
      echo "== $backend: $players players granting to one account, ${seconds}s"
      load "$players" "$url" --route functions --one-account
      scrape "$url"
      stop_servers
    done
    ;;
  *)
    echo "usage: bench/service.sh servers|durability|one-account [SECONDS]" >&2
    exit 2
    ;;
esac
