"""One hub following a room of offscreen simulators at 5 updates a second each, as one page sees
it: how many updates reach the page from each simulator, how far apart, and what the hub and the
simulators cost. A bounded measurement, not a test: it prints figures and asserts nothing.

    FD_APP=build/app/flightdeck /usr/bin/python3 bench/classroom/room_bench.py [SIMULATORS [SECONDS]]
"""
import asyncio
import json
import os
import statistics
import sys
import tempfile
import time

import websockets

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "classroom"))
from simulators import Program  # noqa: E402


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


async def follow(hub, room_size, seconds):
    url = hub.base.replace("http", "ws") + "api/v1/room/stream?token=" + hub.token
    arrivals = {n: [] for n in range(room_size)}
    async with websockets.connect(url, max_size=None) as ws:
        # Until every simulator is joined, then the measured stretch.
        while True:
            message = json.loads(await ws.recv())
            if message["type"] == "room" and sum(s["joined"] for s in message["room"]) == room_size:
                break
        # A few seconds for the windows to settle, then the measured stretch.
        settle = time.monotonic() + 5
        while time.monotonic() < settle:
            await asyncio.wait_for(ws.recv(), 5.0)
        start = time.monotonic()
        while time.monotonic() - start < seconds:
            try:
                message = json.loads(await asyncio.wait_for(ws.recv(), 1.0))
            except asyncio.TimeoutError:
                continue
            if message["type"] == "sim":
                arrivals[message["sim"]].append(time.monotonic())
    return arrivals


def main():
    room_size = int(sys.argv[1]) if len(sys.argv) > 1 else 30
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 30
    folder = tempfile.mkdtemp()
    room = os.path.join(folder, "room")
    sims = []
    try:
        for n in range(room_size):
            sims.append(Program(["--serve", "127.0.0.1:0", "--preset", str(n % 10)]))
        with open(room, "w") as f:
            for n, sim in enumerate(sims):
                f.write(f"student{n} 127.0.0.1:{sim.port} {sim.token}\n")
        hub = Program(["--classroom", room], stream="stdout")
        sims_cpu = sum(cpu_seconds(s.process.pid) for s in sims)
        hub_cpu = cpu_seconds(hub.process.pid)
        arrivals = asyncio.run(follow(hub, room_size, seconds))
        hub_cpu = cpu_seconds(hub.process.pid) - hub_cpu
        sims_cpu = sum(cpu_seconds(s.process.pid) for s in sims) - sims_cpu
        hub.stop()
    finally:
        for s in sims:
            s.stop()
    rates = [len(a) / seconds for a in arrivals.values()]
    gaps = [b - a for times in arrivals.values() for a, b in zip(times, times[1:])]
    print(f"{room_size} simulators followed for {seconds:.0f} s at 5 updates a second each")
    print(f"updates a second per simulator: min {min(rates):.2f}, median "
          f"{statistics.median(rates):.2f}, max {max(rates):.2f} (asked for 5)")
    print(f"gap between updates: median {statistics.median(gaps) * 1000:.0f} ms, "
          f"99th percentile {sorted(gaps)[int(len(gaps) * 0.99)] * 1000:.0f} ms, "
          f"largest {max(gaps) * 1000:.0f} ms")
    print(f"hub CPU: {hub_cpu / seconds * 100:.1f} % of one core; all simulators: "
          f"{sims_cpu / seconds * 100:.0f} % of one core")


if __name__ == "__main__":
    main()
