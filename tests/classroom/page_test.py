"""The instructor's page in headless Chromium, driven over its DevTools protocol: two offscreen
simulators joined by the hub, their cards show their values; pause and rewind pressed on one card
pause and rewind that simulator alone; a message sent from it shows in that student's lesson pane.
Screenshots of the page are left in the build folder (and, with FD_SCREENSHOT, at that path)."""
import asyncio
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request

import websockets

sys.path.insert(0, os.path.dirname(__file__))
from simulators import Program, wait_until  # noqa: E402

SKIPPED = 77
OUT = os.environ.get("FD_OUT", ".")


class Browser:
    """Headless Chromium with one page, driven over the DevTools protocol."""

    def __init__(self, chromium):
        self.profile = tempfile.mkdtemp()
        self.process = subprocess.Popen(
            [chromium, "--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--disable-extensions", "--disable-background-networking", "--hide-scrollbars",
             "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0",
             f"--user-data-dir={self.profile}", "--window-size=1280,900", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        active = os.path.join(self.profile, "DevToolsActivePort")
        port = wait_until(lambda: os.path.exists(active) and open(active).read().split("\n")[0],
                          "Chromium's DevTools port")
        pages = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list"))
        self.url = next(p["webSocketDebuggerUrl"] for p in pages if p["type"] == "page")
        self.next_id = 0

    async def __aenter__(self):
        self.ws = await websockets.connect(self.url, max_size=50_000_000)
        await self.call("Page.enable")
        return self

    async def __aexit__(self, *args):
        await self.ws.close()
        self.process.kill()
        self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    async def call(self, method, **params):
        self.next_id += 1
        await self.ws.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(await self.ws.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message["result"]

    async def eval(self, expression):
        result = await self.call("Runtime.evaluate", expression=expression, returnByValue=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    async def until(self, expression, what, seconds=20):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            value = await self.eval(expression)
            if value:
                return value
            await asyncio.sleep(0.2)
        raise AssertionError("waited in vain for " + what)

    async def screenshot(self, path):
        shot = await self.call("Page.captureScreenshot", format="png")
        with open(path, "wb") as f:
            f.write(base64.b64decode(shot["data"]))
        print("screenshot:", path, flush=True)


def card(n, selector):
    return f"document.querySelector('[data-sim=\"{n}\"] {selector}')"


async def drive(hub, students, lesson):
    alice, bob = students
    async with Browser(shutil.which("chromium")) as browser:
        await browser.call("Page.navigate", url=hub.base + "?token=" + hub.token)
        # Both cards, joined, with the simulators' clock and altitude.
        for n in (0, 1):
            await browser.until(card(n, ".alt") + "?.textContent.match(/^-?[0-9]+$/)",
                                f"card {n}'s altitude")
        names = await browser.eval("[...document.querySelectorAll('.card .name')]"
                                   ".map(e => e.textContent)")
        assert names == ["alice", "bob"], names
        for n, sim in enumerate(students):
            shown = int(await browser.eval(card(n, ".alt") + ".textContent"))
            real = sim.values("altitude")["values"]["altitude"]
            assert abs(shown - real) < 50, (n, shown, real)
        # Let the lesson grade its first check, and the flights run past 30 s for a rewind.
        wait_until(lambda: alice.values("time")["values"]["time"] > 40000, "alice past 40 s")
        await browser.until(card(0, ".checks li") + " !== null", "a check on alice's card")
        await browser.until(card(0, ".lesson") + ".textContent.includes('lesson')",
                            "alice's lesson on her card")
        await browser.screenshot(os.path.join(OUT, "classroom_page.png"))

        await browser.eval(card(0, "button[data-cmd=pause]") + ".click()")
        wait_until(lambda: alice.status()["paused"], "alice paused")
        await browser.until(card(0, ".state") + ".textContent === 'PAUSED'", "alice's card paused")
        assert not bob.status()["paused"], "bob was paused too"
        paused_at = alice.values("time")["values"]["time"]

        await browser.eval(card(0, "button[data-cmd=rewind]") + ".click()")
        rewound = wait_until(lambda: (lambda t: t < paused_at and t)(
            alice.values("time")["values"]["time"]), "alice rewound")
        assert rewound <= paused_at - 30000 and rewound % 10000 == 0, (paused_at, rewound)
        assert alice.status()["paused"], "alice runs on after the rewind"
        assert not bob.status()["paused"], "bob was paused by the rewind"

        await browser.eval(card(0, "input[data-cmd=message-text]") + ".value = 'Gear down now'")
        await browser.eval(card(0, "button[data-cmd=say]") + ".click()")
        wait_until(lambda: "Instructor: Gear down now" in alice.status()["pane"],
                   "the message in alice's lesson pane")
        assert not any("Gear down" in line for line in bob.status()["pane"]), "bob got it too"
        await browser.until(card(0, ".answer") + ".textContent === 'done'", "the answer shown")
        await browser.screenshot(os.path.join(OUT, "classroom_page_paused.png"))
        if os.environ.get("FD_SCREENSHOT"):
            await browser.screenshot(os.environ["FD_SCREENSHOT"])
        print(f"alice paused at {paused_at} ms, rewound to {rewound} ms, told 'Gear down now'")


def main():
    if not shutil.which("chromium"):
        print("chromium is not installed (scripts/install-deps.sh test): skipped")
        return SKIPPED
    source = os.path.dirname(os.path.abspath(__file__))
    lesson = os.path.join(source, "..", "..", "docs", "lessons", "heading.fds")
    folder = tempfile.mkdtemp()
    room = os.path.join(folder, "room")
    students = []
    hub = None
    try:
        students.append(Program(["--serve", "127.0.0.1:0", "--speed", "16", "--lesson", lesson]))
        students.append(Program(["--serve", "127.0.0.1:0", "--speed", "4", "--preset", "2"]))
        with open(room, "w") as f:
            for name, sim in zip(["alice", "bob"], students):
                f.write(f"{name} 127.0.0.1:{sim.port} {sim.token}\n")
        hub = Program(["--classroom", room], stream="stdout")
        asyncio.run(drive(hub, students, lesson))
    finally:
        for p in [*students, hub]:
            if p:
                p.stop()
        shutil.rmtree(folder, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
