"""The Python module's costs beside the batch tool's, as ratios measured side by side in one run.

usage: PYTHONPATH=BUILD/python python3 bench/python/bench.py FLIGHTDECK_BATCH [ROUNDS]

- a hundred-hour flight by Sim.run against the batch tool's `run` of the same flight (CPU
  seconds, the batch tool as a whole process, start-up included),
- one read of a value by name (sim["altitude"]),
- a trace of ten numbers at every tick over an hour against the same hour run alone, and of
  the same with a text (a mode letter) as an eleventh column,
- two threads each flying their own Sim against one thread flying one (wall clock).
"""
import os
import resource
import statistics
import subprocess
import sys
import threading
import time
import timeit

import flightdeck

HOUR = 3_600_000
TEN_NAMES = ["altitude", "speed", "course", "bank", "vertical_speed", "angle_of_attack",
             "altitude_setpoint", "speed_setpoint", "engine_power", "flaps"]


def cpu_of(call):
    start = time.process_time()
    call()
    return time.process_time() - start


def child_cpu_of(command, script):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(command, input=script, text=True, stdout=subprocess.DEVNULL, check=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def main():
    batch = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    load = " ".join(open("/proc/loadavg").read().split()[:3])
    model = next(l.split(":", 1)[1].strip() for l in open("/proc/cpuinfo") if l.startswith("model name"))
    print(f"load: {load}; {model}; {os.cpu_count()} CPUs; rounds {rounds}")

    py, tool = [], []
    for _ in range(rounds):
        py.append(cpu_of(lambda: flightdeck.Sim().run(100 * HOUR)))
        tool.append(child_cpu_of([batch, "-"], f"run {100 * HOUR}\n"))
    mp, mt = statistics.median(py), statistics.median(tool)
    print(f"100 hours, CPU s (median): Sim.run {mp:.3f}, flightdeck-batch {mt:.3f}, ratio {mp / mt:.2f}")

    sim = flightdeck.Sim()
    sim.run(60_000)
    n = 200_000
    reads = [timeit.timeit(lambda: sim["altitude"], number=n) / n * 1e9 for _ in range(5)]
    print(f'sim["altitude"]: {statistics.median(reads):.0f} ns a read (median of 5 x {n})')

    for names, what in [(TEN_NAMES, "10 numbers"), (TEN_NAMES + ["approach_letter"], "and a text")]:
        traced, alone = [], []
        for _ in range(rounds):
            traced.append(cpu_of(lambda: flightdeck.Sim().trace(names, HOUR, every_ms=500)))
            alone.append(cpu_of(lambda: flightdeck.Sim().run(HOUR)))
        mtr, mal = statistics.median(traced), statistics.median(alone)
        print(f"an hour, CPU s (median): traced ({what}, every tick) {mtr:.4f}, run alone {mal:.4f},"
              f" ratio {mtr / mal:.2f}")

    def wall_of(threads):
        sims = [flightdeck.Sim() for _ in range(threads)]
        workers = [threading.Thread(target=s.run, args=(10 * HOUR,)) for s in sims]
        start = time.perf_counter()
        for w in workers:
            w.start()
        for w in workers:
            w.join()
        return time.perf_counter() - start

    one, two = [], []
    for _ in range(rounds):
        one.append(wall_of(1))
        two.append(wall_of(2))
    m1, m2 = statistics.median(one), statistics.median(two)
    print(f"ten hours a Sim, wall s (median): one thread {m1:.3f}, two threads {m2:.3f},"
          f" speed-up {2 * m1 / m2:.2f}")


if __name__ == "__main__":
    main()
