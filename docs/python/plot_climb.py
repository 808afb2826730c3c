# A climb to 1500 m traced at every tick and plotted with matplotlib: the altitude against its
# setpoint, and the vertical speed the climb limiter allows.
import sys

import matplotlib

matplotlib.use("Agg")  # a file, no window
import matplotlib.pyplot as plt

import flightdeck

sim = flightdeck.Sim()
sim.scroll("altitude_bar", 1500)
t = sim.trace(["altitude", "altitude_setpoint", "vertical_speed"], 150_000)
minutes = t["time"] / 60_000

figure, (above, below) = plt.subplots(2, 1, sharex=True, figsize=(7, 4.5))
above.plot(minutes, t["altitude"], label="altitude")
above.plot(minutes, t["altitude_setpoint"], "--", label="altitude setpoint")
above.set_ylabel("m")
above.legend(loc="lower right")
below.plot(minutes, t["vertical_speed"], color="tab:green", label="vertical speed")
below.set_ylabel("m/s")
below.set_xlabel("time [min]")
below.legend(loc="upper right")
figure.suptitle("A climb to 1500 m")
figure.savefig(sys.argv[1], dpi=80, metadata={"Software": None})
print("highest vertical speed", round(float(t["vertical_speed"].max()), 2), "m/s")
