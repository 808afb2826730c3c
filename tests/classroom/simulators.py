"""Simulators and hubs started for the classroom's tests, on loopback ports chosen by the system."""
import json
import os
import re
import socket
import subprocess
import time
import urllib.error
import urllib.request

FLIGHTDECK = os.environ.get("FD_APP", "flightdeck")
URL = re.compile(r"(http://127\.0\.0\.1:(\d+)/)\?token=([0-9A-Za-z._-]+)")


class Program:
    """A flightdeck started with ARGS; its address and token read from what it prints."""

    def __init__(self, args, stream="stderr", env=None, stdout=None):
        environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        environment.update(env or {})
        self.process = subprocess.Popen(
            [FLIGHTDECK, *args], env=environment, stdout=stdout or subprocess.PIPE,
            stderr=subprocess.PIPE, text=True)
        pipe = getattr(self.process, stream)
        deadline = time.monotonic() + 30
        while True:
            line = pipe.readline()
            if not line or time.monotonic() > deadline:
                raise RuntimeError("no address printed: " + line + self.process.stderr.read())
            match = URL.search(line)
            if match:
                break
        self.base, self.port, self.token = match.group(1), int(match.group(2)), match.group(3)
        print(f"{' '.join(args[:2])}: port {self.port}", flush=True)

    def request(self, method, path, body=None, token=None, headers=None):
        """(status, JSON answer) of one request; the token is this program's unless given."""
        request = urllib.request.Request(self.base.rstrip("/") + path, method=method, data=body)
        request.add_header("Authorization", "Bearer " + (self.token if token is None else token))
        for name, value in (headers or {}).items():
            request.add_header(name, value)
        try:
            with urllib.request.urlopen(request, timeout=10) as answer:
                return answer.status, json.loads(answer.read() or b"null")
        except urllib.error.HTTPError as refused:
            return refused.code, json.loads(refused.read() or b"null")

    def command(self, line):
        return self.request("POST", "/api/v1/command", json.dumps({"line": line}).encode(),
                            headers={"Content-Type": "application/json"})

    def values(self, *names):
        status, answer = self.request("GET", "/api/v1/values?names=" + ",".join(names))
        assert status == 200, answer
        return answer

    def status(self):
        return self.request("GET", "/api/v1/status")[1]

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()


def raw_answer(port, data, wait=10.0):
    """The status line's code a server answers raw bytes with (0 when it closes without one)."""
    with socket.create_connection(("127.0.0.1", port), timeout=wait) as s:
        s.sendall(data)
        answer = b""
        try:
            while b"\r\n" not in answer:
                chunk = s.recv(4096)
                if not chunk:
                    break
                answer += chunk
        except (ConnectionResetError, socket.timeout):
            pass
    match = re.match(rb"HTTP/1\.1 (\d{3})", answer)
    return int(match.group(1)) if match else 0


def wait_until(check, what, seconds=30.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = check()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError("waited in vain for " + what)
