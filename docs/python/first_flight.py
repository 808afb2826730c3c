# A first flight: start as the panel starts, turn to the east, read the panel's values by name.
import flightdeck

sim = flightdeck.Sim()  # preset 4: 1000 m, 350 km/h, heading 180
sim.scroll("heading_bar", 90)  # the heading setpoint, as a student moves the bar
print("turning:", sim.run_until("course > 89.5 and course < 90.5", within=120_000))
print(f"after {sim.time / 1000:.1f} s: course {sim['course']:.1f}°, bank {sim['bank']:.1f}°")
print("altitude", round(sim["altitude"], 2), "m; own name", round(sim["wysokosc"], 2))
try:
    sim["wysokosc"] = -1e20
except ValueError as error:  # the batch tool's own message
    print("refused:", error)
