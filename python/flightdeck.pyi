"""A twin-engine transport's flight-deck panel simulator: the flight model, the autopilot and
the ILS approach, flown on a virtual clock. Each Sim flies as the batch tool's script would."""

import os
from typing import Any, Optional, Union

import numpy

class Error(ValueError):
    """A command that cannot be carried out, with the batch tool's message."""

Value = Union[float, int, bool, str, None]

class Sim:
    """One simulation, started as the panel starts; then preset 0 ... 9 if given."""

    def __init__(self, preset: Optional[int] = None) -> None: ...
    @property
    def time(self) -> int:
        """The virtual clock, in ms since the start."""
    def run(self, ms: int) -> None:
        """Runs the clock `ms` milliseconds forward, firing the timers due."""
    def tick(self, n: int = 1) -> None:
        """Runs the main tick `n` times without moving the clock."""
    def fire(self, timer: str, n: int = 1) -> None:
        """Runs a timer's handler `n` times, enabled or not ('Timer2' ...)."""
    def restart(self, preset: Optional[int] = None) -> None:
        """Starts again as at launch, then applies `preset` if given."""
    def __getitem__(self, name: str) -> Value:
        """The value of any name `print` takes, plain or own."""
    def __setitem__(self, name: str, value: Union[float, int, bool, str]) -> None:
        """Assigns a state variable as `set` does: the same ranges, the same messages."""
    def click(self, name: str, index: Optional[int] = None) -> None:
        """Clicks a display, caption or preset label."""
    def press(self, name: str, index: int) -> None:
        """Presses the mouse button over a caption label."""
    def release(self, name: str, index: int) -> None:
        """Releases the mouse button over a caption label."""
    def scroll(self, bar: str, value: int) -> None:
        """Moves a setpoint bar ('heading_bar', 'VScroll1' ...) as the operator does."""
    def wind(
        self, from_deg: float, kmh: float, layers: list[tuple[float, float, float]] = []
    ) -> None:
        """Sets the wind as `wind` does; layers of (altitude m, from degrees, km/h) above it."""
    def turbulence(self, level: str, seed: Optional[int] = None) -> None:
        """'none', 'light', 'moderate' or 'severe', with the gusts' seed if given."""
    def fail(self, what: str, which: Optional[int] = None) -> None:
        """Fails a part as `fail` does: fail('engine', 2), fail('ils'), fail('window', 14) ..."""
    def repair(self, what: str = "all", which: Optional[int] = None) -> None:
        """Repairs a part as `repair` does; 'all' by default."""
    def tune(self, loop: str, param: str, value: float) -> None:
        """Gives a loop's gain the student's own value as `tune` does."""
    def untune(self, loop: Optional[str] = None, param: Optional[str] = None) -> None:
        """Gives the gains back to the laws as `untune` does: all, a loop's, or one."""
    def response(self, loop: str) -> dict[str, Value]:
        """How a loop answered its latest setpoint step, as `response` prints it."""
    def command(self, line: str) -> str:
        """Carries out one line of the script language and returns what it printed."""
    def run_until(self, condition: str, within: Optional[int] = 120000) -> bool:
        """Runs the clock until the condition holds; False when it did not within `within` ms."""
    def expect(self, condition: str) -> bool:
        """Checks the condition now: True when it holds."""
    def rewind(self, ms: int) -> None:
        """Goes back to the latest mark at least `ms` before now."""
    def trace(
        self, names: list[str], duration_ms: int, every_ms: int = 500
    ) -> dict[str, numpy.ndarray]:
        """Runs the clock and returns the named values at once and every `every_ms`, with a
        'time' column (ms): the values the batch tool's trace of the same run writes."""
    def dump(self) -> dict[str, Value]:
        """Every state variable and the time."""
    def score(self) -> dict[str, Value]:
        """The approach's score by plain name; None for an item with no value yet."""
    def save(self, path: Optional[str] = None) -> Optional[bytes]:
        """The saved-flight text as bytes; or, given a path, the flight saved to that file."""
    @staticmethod
    def load(data_or_path: Union[bytes, str, os.PathLike[str]]) -> "Sim":
        """A Sim flying on from a saved flight: its bytes, or a file's path."""
    def __getstate__(self) -> Any: ...
    def __setstate__(self, state: Any) -> None: ...

def names() -> list[dict[str, Any]]:
    """The table of names: plain name, own name, description, unit and the range `set` takes."""
