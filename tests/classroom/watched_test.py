"""A flight watched by an instructor's stream at 20 updates a second gives the same `dump` as the
same flight unwatched: reading the simulation from the server never changes it."""
import asyncio
import json
import os
import subprocess
import sys
import tempfile
import time

import websockets

sys.path.insert(0, os.path.dirname(__file__))
from simulators import FLIGHTDECK, Program  # noqa: E402

SCRIPT = """\
run 15000
scroll VScroll1 270
click Okno_wyswietlania 17
run 15000
wind 250 20
scroll VScroll1 90
run 20000
dump
"""
NAMES = ["time", "altitude", "speed", "course", "bank", "distance_right", "distance_up",
         "heading_letter", "altitude_letter", "score_verdict", "checks_passed"]


def dump_of(output):
    lines = output.splitlines()
    return bool(lines) and lines[-1].startswith("time=") and "\n".join(lines)


async def watch(program, seconds):
    url = program.base.replace("http", "ws") + "api/v1/stream?token=" + program.token
    got = 0
    async with websockets.connect(url) as ws:
        await ws.send(json.dumps({"names": NAMES, "rate": 20}))
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline and program.process.poll() is None:
            try:
                message = json.loads(await asyncio.wait_for(ws.recv(), 1.0))
            except asyncio.TimeoutError:
                continue
            except websockets.ConnectionClosed:
                break
            assert message["type"] == "values", message
            got += 1
    return got


def fly(script, watched):
    out = tempfile.TemporaryFile(mode="w+")
    args = ["--play", script, "--speed", "8", "--quit-after", "60000"]
    if watched:
        program = Program(["--serve", "127.0.0.1:0", *args], stdout=out)
        messages = asyncio.run(watch(program, 12))
        print(f"watched: {messages} messages", flush=True)
    else:
        program = subprocess.Popen([FLIGHTDECK, *args], stdout=out, stderr=subprocess.DEVNULL,
                                   env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
        program.process = program
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        out.seek(0)
        dump = dump_of(out.read())
        if dump:
            break
        time.sleep(0.2)
    program.process.kill()
    program.process.wait()
    return dump, (messages if watched else 0)


def main():
    folder = tempfile.mkdtemp()
    script = os.path.join(folder, "flight.fds")
    with open(script, "w") as f:
        f.write(SCRIPT)
    unwatched, _ = fly(script, False)
    watched, messages = fly(script, True)
    if not unwatched or not watched:
        print("FAILED: a flight did not reach its dump")
        return 1
    if messages < 20:
        print(f"FAILED: the stream sent only {messages} messages")
        return 1
    if watched != unwatched:
        print("FAILED: the watched flight differs from the unwatched one")
        for a, b in zip(unwatched.splitlines(), watched.splitlines()):
            if a != b:
                print("  unwatched", a, "\n  watched  ", b)
        return 1
    print(f"the same dump, {len(watched.splitlines())} lines, watched by {messages} messages")
    return 0


if __name__ == "__main__":
    sys.exit(main())
