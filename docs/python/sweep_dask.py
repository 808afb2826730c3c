"""Flies a sweep as Dask tasks and writes the table flightdeck-sweep writes, byte for byte.

usage: sweep_dask.py TEMPLATE SWEEP OUT.csv [SCHEDULER]

Without SCHEDULER, a local cluster of two worker processes on this machine (127.0.0.1); with
one (tcp://HOST:8786), the cluster already running there, over as many machines as it spans,
each with the flightdeck module installed. The script does not change.
"""
import sys

from dask.distributed import Client, LocalCluster

import flightdeck

# Flights per task: a task costs Dask about a millisecond, a flight of the envelope a few.
CHUNK = 16


def fly_rows(sweep, first, last):
    return "".join(sweep.row(i) for i in range(first, last))


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__.strip().splitlines()[2])
    template, sweep_file, out = sys.argv[1:4]
    sweep = flightdeck.Sweep(template, sweep_file)
    if len(sys.argv) == 5:
        client = Client(sys.argv[4])
    else:
        cluster = LocalCluster(
            n_workers=2, threads_per_worker=1, host="127.0.0.1", dashboard_address=None
        )
        client = Client(cluster)
    with client:
        starts = range(0, sweep.count, CHUNK)
        ends = [min(s + CHUNK, sweep.count) for s in starts]
        parts = client.gather(client.map(fly_rows, [sweep] * len(ends), starts, ends))
    # In the flights' order, whatever order the workers finished in.
    with open(out, "w", encoding="utf-8", newline="") as table:
        table.write(sweep.header)
        table.writelines(parts)


if __name__ == "__main__":
    main()
