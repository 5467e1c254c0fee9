#!/usr/bin/env python3
"""Correct e-mail sign-ins a second, by the number of password threads (--password-threads).

Starts the server binary on a fresh data folder for each thread count, adds one e-mail account
per client, then has CLIENTS clients sign in with the right password as fast as they are answered
for SECONDS; prints sign-ins a second, per password thread, and how many were refused 429 (a full
queue). Also sends 24 sign-ins at once to the default pool (half of --workers: each check holds a
request worker) with --workers 16 and 48, and says how many were answered 200.

    bench/password_signins.py build-bench/bin/pairly-server [--seconds 10] [--clients 32] [--threads 1,2,4]
"""
import argparse
import http.client
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from password_flood import post  # noqa: E402


def start(binary, folder, extra):
    process = subprocess.Popen([binary, "--data-dir", folder, "--listen", "127.0.0.1:0", "--access-log", "off",
                                "--drain-delay", "0"] + extra,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    line = process.stdout.readline()
    port = int(re.search(r"http://127\.0\.0\.1:(\d+)", line).group(1))
    return process, port


def add_accounts(port, count):
    connection = http.client.HTTPConnection("127.0.0.1", port)
    emails = []
    for number in range(count):
        status, body = post(connection, "/v1/auth/device", {"AndroidDeviceId": "bench-%d" % number, "CreateAccount": True})
        ticket = json.loads(body)["SessionTicket"]
        email = "player%d@example.org" % number
        post(connection, "/v1/account/add-username-password",
             {"Username": "player%d" % number, "Email": email, "Password": "right-password-1"}, ticket)
        emails.append(email)
    return emails


def run(port, emails, seconds):
    counts = {"ok": 0, "429": 0, "other": 0}
    lock = threading.Lock()
    deadline = time.time() + seconds

    def client(email):
        connection = http.client.HTTPConnection("127.0.0.1", port)
        while time.time() < deadline:
            status, _ = post(connection, "/v1/auth/email", {"Email": email, "Password": "right-password-1"})
            with lock:
                counts["ok" if status == 200 else "429" if status == 429 else "other"] += 1

    threads = [threading.Thread(target=client, args=(email,)) for email in emails]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    return counts


def at_once(port, emails):
    barrier = threading.Barrier(len(emails))
    statuses = []
    lock = threading.Lock()

    def client(email):
        connection = http.client.HTTPConnection("127.0.0.1", port)
        connection.connect()
        barrier.wait()
        status, _ = post(connection, "/v1/auth/email", {"Email": email, "Password": "right-password-1"})
        with lock:
            statuses.append(status)

    threads = [threading.Thread(target=client, args=(email,)) for email in emails]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    return statuses.count(200)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--clients", type=int, default=32)
    parser.add_argument("--threads", default="1,2,4")
    args = parser.parse_args()
    print("cores: %d (load average %.1f at start)" % (os.cpu_count(), os.getloadavg()[0]))
    for threads in [int(t) for t in args.threads.split(",")]:
        folder = tempfile.mkdtemp(prefix="pairly-signins-")
        process, port = start(args.binary, folder, ["--password-threads", str(threads)])
        try:
            emails = add_accounts(port, args.clients)
            counts = run(port, emails, args.seconds)
            rate = counts["ok"] / args.seconds
            print("--password-threads %d: %.0f sign-ins/s (%.1f per thread), %d refused 429, %d other"
                  % (threads, rate, rate / threads, counts["429"], counts["other"]))
        finally:
            process.terminate()
            process.wait()
            shutil.rmtree(folder, ignore_errors=True)
    # Each check holds a request worker, so the default pool takes half of --workers at once.
    for workers in (16, 48):
        folder = tempfile.mkdtemp(prefix="pairly-signins-")
        process, port = start(args.binary, folder, ["--workers", str(workers)])
        try:
            emails = add_accounts(port, 24)
            print("24 correct sign-ins at once, --workers %d, default pool: %d answered 200"
                  % (workers, at_once(port, emails)))
        finally:
            process.terminate()
            process.wait()
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
