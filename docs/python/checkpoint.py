# Fly to a moment once, keep it, and fly three experiments on from it in two processes: a Sim
# pickles to the moment it stands at, and flies on from there exactly as the original would.
import multiprocessing
import pickle

import flightdeck


def climb_from(sim, target):
    sim.scroll("altitude_bar", target)
    sim.run(60_000)
    return target, round(sim["altitude"], 1)


if __name__ == "__main__":
    sim = flightdeck.Sim()
    sim.scroll("heading_bar", 270)
    sim.run(60_000)  # the moment to start every experiment from

    with open("turning.pickle", "wb") as f:  # a checkpoint on disk, for later
        pickle.dump(sim, f)

    with multiprocessing.Pool(2) as pool:  # each task gets its own copy of the moment
        for target, altitude in pool.starmap(climb_from, [(sim, t) for t in (800, 1200, 1600)]):
            print(f"setpoint {target} m: at {altitude} m a minute later")

    with open("turning.pickle", "rb") as f:
        again = pickle.load(f)
    print("the checkpoint flies on as the original:", climb_from(again, 1200) == climb_from(sim, 1200))
