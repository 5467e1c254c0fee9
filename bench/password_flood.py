#!/usr/bin/env python3
"""A wrong-password flood against a running pairly-server, and what it does to everyone else.

Starts the server binary on a fresh data folder, adds one e-mail account per flood client, then
runs FLOODERS clients (each from its own loopback address, 127.0.0.2 upwards, and on its own
account, so the failure limits stop them as late as possible) that sign in with a wrong password
as fast as they can, while a few ordinary players read the server time and their inventory. Prints the ordinary players' latencies, what
the flood was answered, and the server's peak resident memory (VmHWM).

    bench/password_flood.py build/bin/pairly-server [--seconds 20] [--flooders 48]
"""
import argparse
import http.client
import json
import multiprocessing
import os
import re
import shutil
import subprocess
import tempfile
import threading
import time


def post(connection, path, body, ticket=None):
    headers = {"Content-Type": "application/json"}
    if ticket:
        headers["Authorization"] = "Bearer " + ticket
    connection.request("POST", path, json.dumps(body), headers)
    reply = connection.getresponse()
    return reply.status, reply.read()


def start_server(binary, data_dir):
    server = subprocess.Popen([binary, "--data-dir", data_dir, "--listen", "127.0.0.1:0"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    line = server.stdout.readline()
    port = int(re.search(r":(\d+) ", line).group(1))
    return server, port


def flood(port, index, stop, answers):
    """One flood client, in a process of its own so the players' timings do not wait on it."""
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=60, source_address=(f"127.0.0.{2 + index}", 0))
    counts = {}
    while time.time() < stop:
        status, _ = post(connection, "/v1/auth/email", {"Email": f"victim{index}@example.org", "Password": "wrong"})
        counts[status] = counts.get(status, 0) + 1
    answers.put(counts)


def peak_memory_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("server")
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--flooders", type=int, default=48)
    parser.add_argument("--players", type=int, default=4)
    options = parser.parse_args()

    data_dir = tempfile.mkdtemp(prefix="pairly-flood-")
    server, port = start_server(options.server, data_dir)
    try:
        setup = http.client.HTTPConnection("127.0.0.1", port, timeout=60)
        for index in range(options.flooders):
            _, body = post(setup, "/v1/auth/device", {"AndroidDeviceId": f"victim-{index}", "CreateAccount": True})
            ticket = json.loads(body)["SessionTicket"]
            post(setup, "/v1/account/add-username-password",
                 {"Username": f"victim{index}", "Email": f"victim{index}@example.org", "Password": "the-right-one"},
                 ticket)

        stop = time.time() + options.seconds
        latencies = []
        lock = threading.Lock()

        def play(index):
            connection = http.client.HTTPConnection("127.0.0.1", port, timeout=60)
            _, body = post(connection, "/v1/auth/device", {"AndroidDeviceId": f"player-{index}", "CreateAccount": True})
            player = json.loads(body)["SessionTicket"]
            while time.time() < stop:
                for path in ("/v1/title/time", "/v1/player/inventory"):
                    started = time.monotonic()
                    post(connection, path, {}, player)
                    with lock:
                        latencies.append(time.monotonic() - started)

        queue = multiprocessing.Queue()
        flooders = [multiprocessing.Process(target=flood, args=(port, i, stop, queue)) for i in range(options.flooders)]
        players = [threading.Thread(target=play, args=(i,)) for i in range(options.players)]
        for worker in flooders + players:
            worker.start()
        answers = {}
        for _ in flooders:
            for status, count in queue.get().items():
                answers[status] = answers.get(status, 0) + count
        for worker in flooders + players:
            worker.join()

        latencies.sort()
        def at(share):
            return latencies[min(len(latencies) - 1, int(share * len(latencies)))] * 1000
        print(f"ordinary requests: {len(latencies)}, p50 {at(0.5):.1f} ms, p99 {at(0.99):.1f} ms, "
              f"max {latencies[-1] * 1000:.1f} ms")
        print("flood answers by status:", dict(sorted(answers.items())))
        print(f"server peak resident memory: {peak_memory_kb(server.pid) / 1024:.0f} MB")
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(data_dir, ignore_errors=True)


if __name__ == "__main__":
    main()
