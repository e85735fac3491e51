"""Runs a command with DISPLAY set to a private X server (Xvfb), and exits
with its status. IPPATSUMARU_SCREEN sets the screen's size (1280x1024x24
by default).
    with_xvfb.py COMMAND [ARGS...]"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xserver import Xvfb  # noqa: E402


def wait_for_wine_desktop_to_end(timeout=10):
    """A Wine desktop left on the prefix by an earlier program (one with no
    display, or one whose display has gone) would be given this program's
    windows: wait a while for it to end."""
    prefix = os.environ.get("WINEPREFIX")
    if not prefix:
        return
    dpi = os.environ.get("WINE_DPI", "")
    if dpi and dpi != "96":
        prefix += "-dpi" + dpi
    wanted = ("WINEPREFIX=" + prefix).encode()
    deadline = time.time() + timeout
    while time.time() < deadline:
        found = False
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open("/proc/%s/cmdline" % pid, "rb") as cmdline:
                    if b"explorer.exe" not in cmdline.read():
                        continue
                with open("/proc/%s/environ" % pid, "rb") as environ:
                    found = found or wanted in environ.read().split(b"\0")
            except OSError:
                pass
        if not found:
            return
        time.sleep(0.1)


wait_for_wine_desktop_to_end()
x = Xvfb(os.environ.get("IPPATSUMARU_SCREEN", "1280x1024x24"))
try:
    status = subprocess.run(sys.argv[1:], env=x.env()).returncode
finally:
    x.stop()
sys.exit(status)
