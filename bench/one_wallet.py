#!/usr/bin/env python3
"""Many players granting on one account: how many balance changes a second one wallet takes.

Starts pairly-server (the given program) on SQLite or on a throw-away PostgreSQL cluster, signs
in PLAYERS connections to one account, and has each call the giftGold function in a loop for
SECONDS. The title seed is copied with the grant rate limit lifted, so every call is a balance
change. Prints grants/s and checks that the balance equals the grants answered.

  bench/one_wallet.py --program build/bin/pairly-server --database sqlite
  bench/one_wallet.py --program build/bin/pairly-server --database postgresql --players 64

Reported, not asserted: the figure depends on the machine.
"""
import argparse
import glob
import http.client
import json
import os
import re
import shutil
import subprocess
import tempfile
import threading
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def postgres_bin():
    found = sorted(glob.glob("/usr/lib/postgresql/*/bin/initdb"))
    if not found:
        raise SystemExit("no PostgreSQL binaries under /usr/lib/postgresql")
    return os.path.dirname(found[-1])


class Cluster:
    """A PostgreSQL server on a Unix socket in a temporary folder, flushing every commit."""

    def __init__(self, folder):
        self.bin = postgres_bin()
        self.data = os.path.join(folder, "pg")
        self.as_postgres = ["runuser", "-u", "postgres", "--"] if os.geteuid() == 0 else []
        os.makedirs(self.data)
        if os.geteuid() == 0:
            shutil.chown(folder, "postgres")
            shutil.chown(self.data, "postgres")
        self.run(["initdb", "-D", self.data, "-U", "postgres", "-A", "trust", "-N", "-E", "UTF8", "--no-locale"])
        self.start_server()
        self.run(["createdb", "-h", self.data, "-p", "5432", "-U", "postgres", "bench"])

    def start_server(self):
        options = f"-c listen_addresses= -c unix_socket_directories={self.data} -p 5432 -c max_connections=200"
        if os.environ.get("PAIRLY_BENCH_PG_FSYNC") == "off":  # to see the round trips alone
            options += " -c fsync=off -c synchronous_commit=off"
        self.run(["pg_ctl", "-D", self.data, "-l", self.data + "/server.log", "-w", "-s", "-o", options, "start"])

    def stop_server(self):
        self.run(["pg_ctl", "-D", self.data, "-m", "fast", "-s", "-w", "stop"])

    def run(self, command):
        subprocess.run(self.as_postgres + [os.path.join(self.bin, command[0])] + command[1:], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def url(self):
        return f"postgresql://postgres@/bench?host={self.data}&port=5432"

    def stop(self):
        subprocess.run(self.as_postgres + [os.path.join(self.bin, "pg_ctl"), "-D", self.data, "-m", "fast", "-s",
                                           "stop"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def unlimited_seed(folder):
    seed = os.path.join(folder, "title")
    shutil.copytree(os.path.join(REPO, "content", "title"), seed)
    grants_path = os.path.join(seed, "grants.json")
    with open(grants_path) as f:
        grants = json.load(f)
    grants["GrantsPerMinute"] = 1_000_000_000
    with open(grants_path, "w") as f:
        json.dump(grants, f)
    return seed


def start_server(program, folder, seed, database_url, extra=()):
    arguments = [program, "--data-dir", folder, "--listen", "127.0.0.1:0", "--seed", seed, *extra]
    if database_url:
        arguments += ["--db", database_url]
    server = subprocess.Popen(arguments, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    line = server.stdout.readline()
    match = re.search(r"listening on http://127\.0\.0\.1:(\d+)", line)
    if not match:
        server.kill()
        raise SystemExit("the server did not start: " + line)
    return server, int(match.group(1))


def post(connection, path, body, ticket=None):
    headers = {"Content-Type": "application/json"}
    if ticket:
        headers["Authorization"] = "Bearer " + ticket
    connection.request("POST", path, json.dumps(body), headers)
    response = connection.getresponse()
    return response.status, json.loads(response.read() or b"{}")


def sign_in(port, device="one-wallet"):
    connection = http.client.HTTPConnection("127.0.0.1", port)
    status, body = post(connection, "/v1/auth/device", {"AndroidDeviceId": device, "CreateAccount": True})
    assert status == 200, body
    return connection, body["SessionTicket"]


def grant_loop(port, deadline, counts, index):
    connection, ticket = sign_in(port)
    gift = {"FunctionName": "giftGold", "FunctionParameter": {"amount": 1, "reason": "bench"}}
    granted = 0
    while time.monotonic() < deadline:
        status, _ = post(connection, "/v1/functions/execute", gift, ticket)
        if status == 200:
            granted += 1
    counts[index] = granted


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--database", choices=["sqlite", "postgresql"], default="sqlite")
    parser.add_argument("--players", type=int, default=64)
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--server-args", default="", help="more options for the server, such as '--access-log off'")
    options = parser.parse_args()

    folder = tempfile.mkdtemp(prefix="pairly-one-wallet-")
    cluster = None
    server = None
    try:
        cluster = Cluster(folder) if options.database == "postgresql" else None
        server, port = start_server(os.path.abspath(options.program), folder, unlimited_seed(folder),
                                    cluster.url() if cluster else "", options.server_args.split())
        sign_in(port)  # the account exists before the players arrive
        counts = [0] * options.players
        deadline = time.monotonic() + options.seconds
        threads = [threading.Thread(target=grant_loop, args=(port, deadline, counts, i)) for i in range(options.players)]
        started = time.monotonic()
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        elapsed = time.monotonic() - started
        connection, ticket = sign_in(port)
        _, inventory = post(connection, "/v1/player/inventory", {}, ticket)
        total = sum(counts)
        balance_ok = inventory["VirtualCurrency"]["GD"] == 1000 + total
        print(f"{options.database}: {options.players} players, one account: {total} grants in {elapsed:.1f} s = "
              f"{total / elapsed:.0f} grants/s; balance {'matches' if balance_ok else 'DOES NOT MATCH'} the grants")
    finally:
        if server:
            server.terminate()
            server.wait()
        if cluster:
            cluster.stop()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
