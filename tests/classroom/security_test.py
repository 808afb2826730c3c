"""The simulator's server refuses what it must, with the right status, and the flight does not
move: a table of attacks against a paused simulator on the loopback, then the flight compared."""
import os
import resource
import socket
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from simulators import Program, raw_answer  # noqa: E402

TOKEN = "classroom-token-0123456789abcdef"


def http(method, path, port, headers=(), body=b""):
    head = f"{method} {path} HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\n"
    head += "".join(f"{h}\r\n" for h in headers)
    if body or method == "POST":
        head += f"Content-Length: {len(body)}\r\n"
    return head.encode() + b"\r\n" + body


def websocket(port, path, headers=()):
    return http("GET", path, port, ("Upgrade: websocket", "Connection: Upgrade",
                                    "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==",
                                    "Sec-WebSocket-Version: 13", *headers))


def flight(sim, names):
    state = {}
    for start in range(0, len(names), 60):
        state.update(sim.values(*names[start:start + 60])["values"])
    return state


def main():
    folder = tempfile.mkdtemp()
    token_file = os.path.join(folder, "token")
    with open(token_file, "w") as f:
        f.write(TOKEN + "\n")
    written = os.path.join(folder, "written.flight")
    sim = Program(["--serve", "127.0.0.1:0", "--serve-token-file", token_file, "--paused"])
    failures = []
    try:
        port = sim.port
        names = [n["own"] for n in sim.request("GET", "/api/v1/names")[1]][:150] + ["time"]
        before = flight(sim, names)
        bearer = f"Authorization: Bearer {TOKEN}"
        wrong = "x" * len(TOKEN)
        cases = [
            ("no token", http("GET", "/api/v1/status", port), 401),
            ("a wrong token", http("GET", "/api/v1/status", port, ["Authorization: Bearer nope"]), 401),
            ("a token of the right length, wrong", http("GET", "/api/v1/status", port,
                                                        [f"Authorization: Bearer {wrong}"]), 401),
            ("a wrong token in the URL", http("GET", f"/api/v1/status?token={wrong}", port), 401),
            ("the right token", http("GET", "/api/v1/status", port, [bearer]), 200),
            ("the right token in the URL", http("GET", f"/api/v1/status?token={TOKEN}", port), 200),
            ("an Origin from elsewhere", http("GET", "/api/v1/status", port,
                                               [bearer, "Origin: http://evil.example"]), 403),
            ("a Host from elsewhere", http("GET", "/api/v1/status", port, [bearer]).replace(
                b"Host: 127.0.0.1", b"Host: evil.example"), 403),
            ("a stream without a token", websocket(port, "/api/v1/stream"), 401),
            ("a stream from another Origin", websocket(port, f"/api/v1/stream?token={TOKEN}",
                                                       ["Origin: http://evil.example"]), 403),
            ("a stream with the token", websocket(port, f"/api/v1/stream?token={TOKEN}"), 101),
            ("an oversized body", http("POST", "/api/v1/command", port, [bearer],
                                       b"pause" + b" " * 20000), 413),
            ("an oversized head", http("GET", "/api/v1/status", port,
                                       [bearer, "X-Big: " + "a" * 9000]), 431),
            ("a command outside the list", http("POST", "/api/v1/command", port, [bearer],
                                                b"run 60000"), 403),
            ("a command that dumps", http("POST", "/api/v1/command", port, [bearer], b"dump"), 403),
            ("a path in a command", http("POST", "/api/v1/command", port, [bearer],
                                         f"save {written}".encode()), 403),
            ("a load of a server-side file", http("POST", "/api/v1/command", port, [bearer],
                                                  b"load /etc/passwd"), 403),
            ("a script line of the list, malformed", http("POST", "/api/v1/command", port,
                                                          [bearer], b"wind north"), 400),
            ("a name that is not there", http("GET", "/api/v1/values?names=nothing", port,
                                              [bearer]), 400),
            ("a path that is not there", http("GET", "/etc/passwd", port, [bearer]), 404),
            ("a chunked body", http("POST", "/api/v1/command", port,
                                    [bearer, "Transfer-Encoding: chunked"]), 501),
        ]
        for what, data, expected in cases:
            got = raw_answer(port, data)
            print(f"{what}: {got}")
            if got != expected:
                failures.append(f"{what}: expected {expected}, got {got}")

        # 1,000 connections at once: those past the bound are told so and closed, the flight
        # goes on being served.
        soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
        resource.setrlimit(resource.RLIMIT_NOFILE, (min(hard, 4096), hard))
        crowd = []
        for _ in range(1000):
            s = socket.socket()
            s.settimeout(10)
            s.connect(("127.0.0.1", port))
            crowd.append(s)
        refused = 0
        for s in crowd:
            try:
                if s.recv(64).startswith(b"HTTP/1.1 503"):
                    refused += 1
            except (socket.timeout, ConnectionResetError):
                pass
            if refused:
                break
        for s in crowd:
            s.close()
        print(f"1000 connections: refused with 503 at least {refused}")
        if refused == 0:
            failures.append("1000 connections: none refused with 503")
        time.sleep(0.5)
        if sim.request("GET", "/api/v1/status")[0] != 200:
            failures.append("1000 connections: the server no longer answers")

        # One byte a second: dropped with 408 once the request's time is up.
        slow = socket.create_connection(("127.0.0.1", port), timeout=30)
        request = http("GET", "/api/v1/status", port, [bearer])
        started = time.monotonic()
        answer = b""
        for byte in request:
            try:
                slow.sendall(bytes([byte]))
            except (BrokenPipeError, ConnectionResetError):
                break
            slow.settimeout(1.0)
            try:
                answer = slow.recv(4096)
            except socket.timeout:
                continue
            break
        slow.close()
        print(f"one byte a second: {answer[:12]!r} after {time.monotonic() - started:.0f} s")
        if not answer.startswith(b"HTTP/1.1 408"):
            failures.append(f"one byte a second: {answer[:40]!r}")

        # Many requests at once: past the rate, told to wait.
        rated = [raw_answer(port, http("GET", "/api/v1/status", port, [bearer]))
                 for _ in range(600)]
        print(f"600 requests at once: {rated.count(429)} told to wait")
        if 429 not in rated:
            failures.append("600 requests at once: none told to wait (429)")

        if os.path.exists(written):
            failures.append("a refused save wrote its file")
        time.sleep(1.2)
        after = flight(sim, names)
        changed = [n for n in names if before[n] != after[n]]
        if changed:
            failures.append("the flight moved: " + ", ".join(changed[:10]))
        if sim.status()["paused"] is not True:
            failures.append("the flight is no longer paused")
    finally:
        sim.stop()
    for f in failures:
        print("FAILED:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
