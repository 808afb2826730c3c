# Shared by the module's tests: the batch tool of the same build, to compare with.
import os
import subprocess

import pytest


@pytest.fixture(scope="session")
def batch():
    """Runs a script through flightdeck-batch and returns (status, stdout, stderr)."""
    tool = os.environ["FD_BATCH"]

    def run(script, cwd=None):
        done = subprocess.run([tool, "-"], input=script, capture_output=True, text=True, cwd=cwd)
        return done.returncode, done.stdout, done.stderr

    return run


@pytest.fixture(scope="session")
def sweep_tool():
    """Runs flightdeck-sweep with the given arguments and returns (status, stdout, stderr)."""
    tool = os.environ.get("FD_SWEEP")
    if not tool:
        pytest.skip("flightdeck-sweep is built with the window only")

    def run(*args, cwd=None):
        done = subprocess.run([tool, *args], capture_output=True, text=True, cwd=cwd)
        return done.returncode, done.stdout, done.stderr

    return run
