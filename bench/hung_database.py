#!/usr/bin/env python3
"""How fast a server notices a hung PostgreSQL: its host frozen (every PostgreSQL process
stopped with SIGSTOP), connections left open, nothing answered.

Starts pairly-server (the given program, default timeouts) on a throw-away PostgreSQL cluster,
signs a player in, freezes the cluster, then measures the seconds until /ready answers 503, and
the seconds each of a few requests in a row takes to be answered 503 (1123). Thaws the cluster
and measures until /ready answers 200 again.

  bench/hung_database.py --program build/bin/pairly-server [--requests 3]

Reported, not asserted.
"""
import argparse
import http.client
import os
import shutil
import signal
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from one_wallet import Cluster, post, sign_in, start_server, unlimited_seed  # noqa: E402


def cluster_processes(data):
    with open(os.path.join(data, "postmaster.pid")) as f:
        postmaster = int(f.readline())
    found = [postmaster]
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                parent = int(f.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
        if parent == postmaster:
            found.append(int(entry))
    return found


def ready_status(port):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=5)
    connection.request("GET", "/ready")
    return connection.getresponse().status


def seconds_until(port, status, bound=120):
    started = time.time()
    while time.time() - started < bound:
        if ready_status(port) == status:
            return time.time() - started
        time.sleep(0.05)
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--requests", type=int, default=3)
    options = parser.parse_args()
    folder = tempfile.mkdtemp(prefix="pairly-hung-")
    cluster = Cluster(folder)
    server, port = start_server(options.program, os.path.join(folder, "data"), unlimited_seed(folder), cluster.url(),
                                ["--drain-delay", "0", "--access-log", "off"])
    frozen = []
    try:
        connection, ticket = sign_in(port)
        post(connection, "/v1/player/inventory", {}, ticket)
        frozen = cluster_processes(cluster.data)
        for pid in frozen:
            os.kill(pid, signal.SIGSTOP)
        found = {}
        watcher = threading.Thread(target=lambda: found.update(ready=seconds_until(port, 503)))
        watcher.start()
        for number in range(1, options.requests + 1):
            started = time.time()
            try:
                status, body = post(connection, "/v1/player/inventory", {}, ticket)
                print("request %d: %d %s after %.1f s" % (number, status, body.get("code", ""), time.time() - started))
            except Exception as failure:  # the server closed it: a new connection for the next
                print("request %d: %s after %.1f s" % (number, type(failure).__name__, time.time() - started))
                connection = http.client.HTTPConnection("127.0.0.1", port)
        watcher.join()
        print("/ready answered 503 after %.1f s" % found["ready"] if found.get("ready") is not None
              else "/ready never answered 503")
    finally:
        for pid in frozen:
            os.kill(pid, signal.SIGCONT)
    print("/ready answered 200 again %.1f s after the thaw" % (seconds_until(port, 200) or -1))
    server.terminate()
    server.wait()
    cluster.stop()
    shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
