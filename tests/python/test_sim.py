# The Python module flies as the batch tool does: the same names, messages and bytes.
import copy
import csv
import pickle
import threading

import numpy
import pytest

import flightdeck

# Each case: the script lines, and the same flight as calls on a Sim.
CASES = [
    ("run 60000", lambda s: s.run(60000)),
    ("scroll heading_bar 270\nrun 45000", lambda s: (s.scroll("heading_bar", 270), s.run(45000))),
    ("restart 3\nrun 90000", lambda s: (s.restart(3), s.run(90000))),
    ("set wysokosc 500\ntick 3\nfire Timer2 2", lambda s: (s.__setitem__("wysokosc", 500.0), s.tick(3), s.fire("Timer2", 2))),
    ("scroll VScroll6 800\nrun 40000\nclick Okno_wyswietlania 4\nrun 20000",
     lambda s: (s.scroll("VScroll6", 800), s.run(40000), s.click("Okno_wyswietlania", 4), s.run(20000))),
    ("run 30000\nrewind 15000\nrun 5000", lambda s: (s.run(30000), s.rewind(15000), s.run(5000))),
]


@pytest.mark.parametrize("script,calls", CASES, ids=[c[0].split("\n")[0] for c in CASES])
def test_dump_equals_the_batch_tools(batch, script, calls):
    status, out, err = batch(script + "\ndump\n")
    assert status == 0, err
    sim = flightdeck.Sim()
    calls(sim)
    assert sim.command("dump") == out
    # The dict holds the same numbers, read back exactly.
    dumped = sim.dump()
    for line in out.splitlines():
        name, text = line.split("=", 1)
        if text.startswith('"'):
            assert dumped[name] == text[1:-1]
        elif text not in ("true", "false"):
            assert dumped[name] == float(text), name


def test_values_by_plain_and_own_name():
    sim = flightdeck.Sim()
    sim.run(10_000)
    assert sim["altitude"] == sim["wysokosc"]
    assert isinstance(sim["altitude"], float)
    assert sim.time == 10_000 and sim["time"] == 10_000
    assert isinstance(sim["Okno_wyswietlania[4].caption"], str)
    assert sim["score_verdict"] is None  # no touchdown yet


def test_errors_are_the_batch_tools(batch):
    sim = flightdeck.Sim()
    with pytest.raises(KeyError, match="unknown name"):
        sim["no_such_name"]
    with pytest.raises(KeyError):
        sim["altitude\nrun 5"]  # a name is never more than a name
    with pytest.raises(KeyError):
        sim["no_such_name"] = 1.0
    _, _, err = batch("set wysokosc 1e+30\n")
    with pytest.raises(ValueError) as raised:
        sim["wysokosc"] = 1e30
    assert isinstance(raised.value, flightdeck.Error)
    assert str(raised.value) in err
    with pytest.raises(ValueError, match="one line"):
        sim.command("run 1\nrun 2")
    with pytest.raises(flightdeck.Error, match="unknown command"):
        sim.command("jump 5")
    with pytest.raises(ValueError):
        sim.run(-1)
    with pytest.raises(TypeError):
        sim["wysokosc"] = [1]
    with pytest.raises(flightdeck.Error):
        sim.rewind(10**9)
    assert sim.time == 0  # nothing ran


def test_weather_and_failures_are_the_script_lines(batch):
    script = "wind 250 20 at 1500 300 60\nturbulence severe seed 3\nfail engine 1\nrun 20000\nrepair all\nrun 5000\ndump\n"
    status, out, err = batch(script)
    assert status == 0, err
    sim = flightdeck.Sim()
    sim.wind(250, 20, [(1500, 300, 60)])
    sim.turbulence("severe", seed=3)
    sim.fail("engine", 1)
    sim.run(20_000)
    sim.repair()
    sim.run(5_000)
    assert sim.command("dump") == out
    with pytest.raises(flightdeck.Error):
        sim.fail("wings")
    with pytest.raises(ValueError, match="not one word"):
        sim.turbulence("light seed 4")


def test_conditions_answer_true_or_false():
    sim = flightdeck.Sim()
    assert sim.expect("altitude > 900")
    assert not sim.expect("altitude > 5000")
    assert not sim.run_until("altitude > 5000", within=2_000)
    assert sim.time == 2_000
    sim.scroll("altitude_bar", 1200)
    assert sim.run_until("altitude > 1100", within=300_000)
    assert sim["altitude"] > 1100


def test_trace_equals_the_batch_tools_trace(batch, tmp_path):
    names = ["altitude", "speed", "approach_letter", "VScroll1.value"]
    status, _, err = batch(
        "scroll heading_bar 90\ntrace t.csv 500 " + " ".join(names) + "\nrun 20000\n", cwd=tmp_path
    )
    assert status == 0, err
    with open(tmp_path / "t.csv", newline="") as f:
        rows = list(csv.reader(f))
    sim = flightdeck.Sim()
    sim.scroll("heading_bar", 90)
    columns = sim.trace(names, 20_000)
    assert sim.time == 20_000
    assert list(columns) == ["time"] + names
    assert [int(r[0]) for r in rows[1:]] == columns["time"].tolist()
    assert columns["altitude"].dtype == numpy.float64
    for i, name in enumerate(names, start=1):
        read = [r[i] for r in rows[1:]]
        got = columns[name].tolist()
        if columns[name].dtype == object:
            assert got == read
        else:
            assert [repr(float(v)) for v in got] == [repr(float(v)) for v in read], name


def test_traces_reusing_memory_keep_their_own_values():
    names = ["altitude", "speed", "approach_letter", "VScroll1.value", "gear_down"]
    first = flightdeck.Sim().trace(names, 60_000)
    kept = {k: v.copy() for k, v in first.items()}
    del first  # its columns' memory goes to the next traces
    short = flightdeck.Sim().trace(names, 30_000)
    again = flightdeck.Sim().trace(names, 60_000)
    for k, v in kept.items():
        assert again[k].tolist() == v.tolist(), k
        assert short[k].tolist() == v[: len(short[k])].tolist(), k
    assert len(short["time"]) == 61


# Moments of a flight at which a copy must fly on exactly as the original.
MOMENTS = [
    ("start", lambda s: None),
    ("turning", lambda s: (s.scroll("heading_bar", 270), s.run(7_300))),
    ("in the beam", lambda s: (s.restart(3), s.run(61_500))),
    ("flaps moving", lambda s: (s.run(1_000), s.click("flaps_40_button"), s.run(700))),
    ("after a rewind", lambda s: (s.run(45_000), s.rewind(20_000))),
    ("a when pending", lambda s: (s.command('when altitude > 1050 do say "passing 1050 m"'),
                                  s.command('whenever bank < -5 do print time'),
                                  s.scroll("altitude_bar", 1100), s.scroll("heading_bar", 90),
                                  s.run(5_000))),
    ("tuned", lambda s: (s.tune("altitude", "kp", 0.8), s.scroll("altitude_bar", 1040),
                         s.run(12_000))),
    ("with wind, gusts and a failure", lambda s: (s.wind(250, 20, [(1500, 300, 60)]),
                                                  s.turbulence("moderate", seed=7),
                                                  s.fail("engine", 2), s.run(30_000))),
]


@pytest.mark.parametrize("moment", MOMENTS, ids=[m[0] for m in MOMENTS])
def test_copies_fly_on_byte_identically(moment):
    original = flightdeck.Sim()
    moment[1](original)
    copies = [
        pickle.loads(pickle.dumps(original)),
        copy.deepcopy(original),
        flightdeck.Sim.load(original.save()),
    ]
    for c in copies:
        assert c.save() == original.save()
    # What the flight prints on the way (a `when` line's words) is the same too.
    printed = original.command("run 120000")
    for c in copies:
        assert c.command("run 120000") == printed
        assert c.save() == original.save()
        assert c.command("dump") == original.command("dump")
        # A mistake names the same line as the original's would.
        with pytest.raises(flightdeck.Error) as raised:
            c.command("jump")
        with pytest.raises(flightdeck.Error) as expected:
            original.command("jump")
        assert str(raised.value) == str(expected.value)


def test_save_and_load_a_file(tmp_path):
    sim = flightdeck.Sim()
    sim.run(5_000)
    sim.save(str(tmp_path / "f.flight"))
    again = flightdeck.Sim.load(tmp_path / "f.flight")
    assert again.save() == sim.save()
    with pytest.raises(ValueError, match="not a saved flight"):
        flightdeck.Sim.load(b"not a flight")
    with pytest.raises(ValueError, match="cannot open"):
        flightdeck.Sim.load(tmp_path / "missing.flight")


def test_names_table():
    rows = flightdeck.names()
    by_plain = {r["plain"]: r for r in rows}
    assert by_plain["altitude"]["own"] == "wysokosc"
    assert by_plain["altitude"]["unit"] == "m"
    low, high = by_plain["altitude"]["range"]
    assert low < 0 < 1000 < high
    sim = flightdeck.Sim()
    sim.run(3_000)
    own_of = {r["own"]: r["plain"] for r in rows}
    for name, value in sim.dump().items():  # every dumped value reads the same by either name
        assert sim[name] == value, name
        if name in own_of:
            assert sim[own_of[name]] == value, own_of[name]


def test_one_sim_used_from_two_threads_refuses_the_second():
    sim = flightdeck.Sim()
    refused = []
    flying = threading.Thread(target=lambda: sim.run(20 * 3_600_000))
    flying.start()
    while flying.is_alive():
        try:
            sim["altitude"]
        except RuntimeError as e:
            refused.append(str(e))
    flying.join()
    assert refused and "another thread" in refused[0]
    assert sim.time == 20 * 3_600_000  # the flight was not disturbed


def test_two_sims_in_two_threads_fly_as_one_alone():
    alone = flightdeck.Sim()
    alone.run(600_000)
    sims = [flightdeck.Sim(), flightdeck.Sim()]
    threads = [threading.Thread(target=s.run, args=(600_000,)) for s in sims]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert sims[0].save() == sims[1].save() == alone.save()


def test_help_reads_as_documentation():
    assert "preset" in flightdeck.Sim.__doc__
    for method in ["run", "trace", "save", "load", "run_until", "score", "dump"]:
        assert getattr(flightdeck.Sim, method).__doc__.strip(), method
