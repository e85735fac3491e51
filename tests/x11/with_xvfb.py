"""Runs a command with DISPLAY set to a private X server (Xvfb), and exits
with its status. IPPATSUMARU_SCREEN sets the screen's size (1280x1024x24
by default).
    with_xvfb.py COMMAND [ARGS...]"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xserver import Xvfb  # noqa: E402

x = Xvfb(os.environ.get("IPPATSUMARU_SCREEN", "1280x1024x24"))
try:
    status = subprocess.run(sys.argv[1:], env=x.env()).returncode
finally:
    x.stop()
    x.wait_for_clients_to_end()
sys.exit(status)
