# The altitude hold's answer to a 40 m step with its proportional gain halved, as the law has it,
# and doubled: the student's gains (tune) in three flights, each step measured as the Loops
# window measures it, the three climbs drawn on one chart.
import sys

import matplotlib

matplotlib.use("Agg")  # a file, no window
import matplotlib.pyplot as plt

import flightdeck

figure, chart = plt.subplots(figsize=(7, 3.5))
for kp in (0.8, 1.6, 3.2):
    sim = flightdeck.Sim()
    sim.tune("altitude", "kp", kp)
    sim.run(10_000)
    sim.scroll("altitude_bar", 1040)
    t = sim.trace(["altitude"], 90_000)
    r = sim.response("altitude")
    print(f"kp {kp}: overshoot {r['overshoot']:.1f} %, settled in {r['settling_time']:.1f} s")
    chart.plot((t["time"] - 10_000) / 1000, t["altitude"], label=f"kp {kp}")
chart.axhline(1040, color="gray", linestyle="--", linewidth=0.8, label="setpoint")
chart.set_xlabel("time after the step [s]")
chart.set_ylabel("altitude [m]")
chart.set_title("The altitude hold's step response for three gains")
chart.legend(loc="lower right")
figure.tight_layout()
figure.savefig(sys.argv[1], dpi=80, metadata={"Software": None})
