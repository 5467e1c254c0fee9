#!/usr/bin/env bash
# The rolling-restart drill: three pairly-server processes on one PostgreSQL database behind
# HAProxy, configured by docs/examples/haproxy.cfg (its server lines pointed at them), players
# playing through it without pause, and each server restarted in turn (SIGTERM, wait for the
# exit, start again, wait for it to be back in the balancer). Prints what the players were
# answered: every request that did not get its answer is a failure.
#
#   bench/rolling_restart.sh [ROUNDS]     rounds of restarting all three (default 2)
#
# DRAIN_DELAY (default 5) is each server's --drain-delay: 0 shows what a stop without a drain does
# to players. PLAYERS (default 32) players, each signing in, then reading its inventory, saving
# player data and granting itself gold (the writes with an Idempotency-Key, as the game sends
# them). SERVER=path/to/pairly-server (default ./build-bench/bin, the Release build). The database
# is a throw-away cluster under /tmp, removed at the end.
set -euo pipefail

rounds=${1:-2}
here=$(cd "$(dirname "$0")/.." && pwd)
server=${SERVER:-$here/build-bench/bin/pairly-server}
drain=${DRAIN_DELAY:-5}
players=${PLAYERS:-32}
work=$(mktemp -d /tmp/pairly-rolling-XXXXXX)
chmod 755 "$work"
source "$here/bench/throwaway_postgres.sh"
haproxy_pid=""
load_pid=""
declare -A server_pid

cleanup() {
  [ -n "$load_pid" ] && kill "$load_pid" 2>/dev/null || true
  for name in "${!server_pid[@]}"; do kill "${server_pid[$name]}" 2>/dev/null || true; done
  [ -n "$haproxy_pid" ] && kill "$haproxy_pid" 2>/dev/null || true
  stop_postgres
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# 30 players' worth of grants a minute is the shipped limit; the drill's players grant faster.
make_unlimited_seed

start_postgres
db=$(new_database rolling)

names=(pairly1 pairly2 pairly3)
declare -A port
for name in "${names[@]}"; do port[$name]=$(free_port); done

start_server() {
  local name=$1
  "$server" --db "$db" --seed "$seed" --listen "127.0.0.1:${port[$name]}" --trusted-proxy 127.0.0.1 \
    --drain-delay "$drain" --log-file "$work/$name.log" >>"$work/$name.out" 2>&1 &
  server_pid[$name]=$!
  for _ in $(seq 1 300); do
    [ "$(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:${port[$name]}/ready")" = 200 ] && return 0
    sleep 0.1
  done
  echo "rolling_restart.sh: $name did not become ready:" >&2
  cat "$work/$name.out" >&2
  exit 1
}

for name in "${names[@]}"; do start_server "$name"; done

# The documented configuration, with the drill's own addresses.
lb_port=$(free_port)
python3 - "$here/docs/examples/haproxy.cfg" "$work/haproxy.cfg" "$lb_port" \
  "${port[pairly1]}" "${port[pairly2]}" "${port[pairly3]}" <<'EOF'
import sys
source, target, lb, *ports = sys.argv[1:]
lines, servers = [], iter(ports)
for line in open(source):
    if line.strip().startswith("bind "):
        line = "    bind 127.0.0.1:%s\n" % lb
    elif line.strip().startswith("server "):
        name = line.split()[1]
        line = "    server %s 127.0.0.1:%s\n" % (name, next(servers))
    lines.append(line)
open(target, "w").writelines(lines)
EOF
haproxy -f "$work/haproxy.cfg" -db >"$work/haproxy.out" 2>&1 &
haproxy_pid=$!
sleep 3  # its first health checks (rise 2, inter 1 s)

cat >"$work/players.py" <<'EOF'
import collections, http.client, json, sys, threading, time, uuid
port, players, stop_file, report = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]
outcomes = collections.Counter()
lock = threading.Lock()

def note(kind):
    with lock:
        outcomes[kind] += 1

def post(connection, path, body, ticket=None, key=None):
    headers = {"Content-Type": "application/json"}
    if ticket:
        headers["Authorization"] = "Bearer " + ticket
    if key:
        headers["Idempotency-Key"] = key
    connection.request("POST", path, json.dumps(body), headers)
    reply = connection.getresponse()
    return reply.status, reply.read()

def player(number):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=60)
    ticket = None
    step = 0
    while not stop_file_exists():
        if ticket is None:
            request = ("sign-in", "/v1/auth/device",
                       {"AndroidDeviceId": "rolling-%d" % number, "CreateAccount": True}, None)
        else:
            kind = step % 3
            step += 1
            key = str(uuid.uuid4())
            request = [("inventory", "/v1/player/inventory", {}, None),
                       ("save", "/v1/player/data/update", {"Data": {"progress": str(step)}}, key),
                       ("grant", "/v1/functions/execute",
                        {"FunctionName": "giftGold", "FunctionParameter": {"amount": 1, "reason": "drill"}}, key)][kind]
        name, path, body, key = request
        try:
            status, payload = post(connection, path, body, ticket, key)
        except Exception as failure:
            note("%s: %s" % (name, type(failure).__name__))
            connection.close()
            connection = http.client.HTTPConnection("127.0.0.1", port, timeout=60)
            continue
        if status == 200:
            note("ok")
            if ticket is None:
                ticket = json.loads(payload)["SessionTicket"]
        else:
            note("%s: HTTP %d %s" % (name, status, payload[:80].decode("utf-8", "replace")))

def stop_file_exists():
    try:
        open(stop_file).close()
        return True
    except OSError:
        return False

threads = [threading.Thread(target=player, args=(n,)) for n in range(players)]
started = time.time()
for thread in threads:
    thread.start()
for thread in threads:
    thread.join()
seconds = time.time() - started
with open(report, "w") as out:
    total = sum(outcomes.values())
    failed = total - outcomes["ok"]
    out.write("%d requests in %.0f s (%.0f a second), %d failed\n" % (total, seconds, total / seconds, failed))
    for kind, count in sorted(outcomes.items()):
        if kind != "ok":
            out.write("  %6d  %s\n" % (count, kind))
EOF
python3 "$work/players.py" "$lb_port" "$players" "$work/stop" "$work/report" &
load_pid=$!
sleep 5

restarts=0
began=$(date +%s)
for round in $(seq 1 "$rounds"); do
  for name in "${names[@]}"; do
    kill -TERM "${server_pid[$name]}"
    wait "${server_pid[$name]}" || true
    start_server "$name"
    restarts=$((restarts + 1))
    sleep 3  # back in the balancer: two good checks a second apart
  done
done
took=$(($(date +%s) - began))
sleep 2
touch "$work/stop"
wait "$load_pid"
load_pid=""

echo "rolling restart through HAProxy: $restarts restarts of 3 servers in $took s, --drain-delay $drain, $players players"
cat "$work/report"
