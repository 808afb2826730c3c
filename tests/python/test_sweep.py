# A sweep flown a row at a time from Python makes the table flightdeck-sweep makes.
import pickle

import pytest

import flightdeck

TEMPLATE = """restart 4
scroll heading_bar ${heading}
scroll altitude_bar ${altitude}
run 40000
"""
SWEEP = """heading = [90, 270]
altitude = 800..1200 step 200
collect = altitude, course, Etykietka[1].caption
"""


def test_rows_make_the_sweep_tools_table(sweep_tool, tmp_path):
    (tmp_path / "t.fds").write_text(TEMPLATE)
    (tmp_path / "s.sweep").write_text(SWEEP)
    status, _, err = sweep_tool("-o", "table.csv", "t.fds", "s.sweep", cwd=tmp_path)
    assert status == 0, err
    sweep = flightdeck.Sweep(str(tmp_path / "t.fds"), str(tmp_path / "s.sweep"))
    assert sweep.count == 6
    copy = pickle.loads(pickle.dumps(sweep))  # as a cluster's worker gets it
    rows = [copy.row(i) for i in reversed(range(sweep.count))][::-1]
    assert sweep.header + "".join(rows) == (tmp_path / "table.csv").read_text()
    assert "scroll heading_bar 270" in sweep.script(5)
    with pytest.raises(IndexError):
        sweep.row(6)


def test_a_failing_flight_is_a_row_with_its_reason(tmp_path):
    (tmp_path / "t.fds").write_text("run ${ms}\nexpect altitude > 5000\n")
    (tmp_path / "s.sweep").write_text("ms = [1000, -5]\ncollect = altitude\n")
    sweep = flightdeck.Sweep(str(tmp_path / "t.fds"), str(tmp_path / "s.sweep"))
    assert sweep.row(0).rstrip().endswith("failed checks on lines 2")
    assert "t.fds:1:" in sweep.row(1)


def test_mistakes_in_the_files_are_named(tmp_path):
    (tmp_path / "t.fds").write_text("run ${ms}\n")
    (tmp_path / "s.sweep").write_text("other = [1, 2]\n")
    with pytest.raises(flightdeck.SweepError, match="s.sweep"):
        flightdeck.Sweep(str(tmp_path / "t.fds"), str(tmp_path / "s.sweep"))
    with pytest.raises(flightdeck.SweepError, match="cannot read"):
        flightdeck.Sweep(str(tmp_path / "missing.fds"), str(tmp_path / "s.sweep"))
