#!/usr/bin/env python3
"""Log bytes written while the database is down under load.

Starts pairly-server (the given program) on a throw-away PostgreSQL cluster with --log-file,
has PLAYERS players read their inventory in a loop, stops PostgreSQL for OUTAGE seconds, starts
it again, and prints the requests answered during the outage and the bytes and lines the log
grew by. The access log is off, so only the failure lines count.

  bench/outage_log.py --program build/bin/pairly-server [--players 8] [--outage 30]

Reported, not asserted.
"""
import argparse
import os
import shutil
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from one_wallet import Cluster, post, sign_in, start_server, unlimited_seed  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--players", type=int, default=8)
    parser.add_argument("--outage", type=float, default=30.0)
    options = parser.parse_args()

    folder = tempfile.mkdtemp(prefix="pairly-outage-")
    log = os.path.join(folder, "server.log")
    cluster = Cluster(folder)
    server = None
    try:
        server, port = start_server(os.path.abspath(options.program), folder, unlimited_seed(folder), cluster.url(),
                                    ["--log-file", log, "--access-log", "off"])
        stop = threading.Event()
        answered = [0] * options.players

        def play(index):
            connection, ticket = sign_in(port, f"outage-{index}")
            while not stop.is_set():
                try:
                    post(connection, "/v1/player/inventory", {}, ticket)
                    answered[index] += 1
                except OSError:
                    connection.close()
                    time.sleep(0.01)

        players = [threading.Thread(target=play, args=(i,)) for i in range(options.players)]
        for player in players:
            player.start()
        time.sleep(2)
        before_bytes = os.path.getsize(log)
        before_lines = sum(1 for _ in open(log))
        before_answered = sum(answered)
        cluster.stop_server()
        time.sleep(options.outage)
        during = sum(answered) - before_answered
        grew_bytes = os.path.getsize(log) - before_bytes
        grew_lines = sum(1 for _ in open(log)) - before_lines
        cluster.start_server()
        stop.set()
        for player in players:
            player.join()
        print(f"{options.outage:.0f} s PostgreSQL outage, {options.players} players: {during} requests answered "
              f"(1123) during it; the log grew by {grew_bytes} bytes in {grew_lines} lines")
    finally:
        if server:
            server.terminate()
            server.wait()
        cluster.stop()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
