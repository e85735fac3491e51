"""The window as a screen reader meets it: a private X server, a private
D-Bus session with its own accessibility bus, and the window on them, read
over AT-SPI with pyatspi as a reader does."""
import os
import shutil
import signal
import subprocess
import tempfile
import time

from xserver import Xvfb


class ReaderBus:
    """One session for a test module: AT-SPI connects to its bus once per
    process, so windows come and go on the same buses."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="ippatsumaru-reader-")
        self.x = Xvfb()
        self.bus = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1", "--address=unix:dir=" + self.folder],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        address = self.bus.stdout.readline().strip()
        if not address:
            raise RuntimeError("the session bus did not start")
        # Its runtime folder and home are the session's own: nothing is left
        # behind, and no reader of the user's own desktop hears the tests.
        self.environment = {"DBUS_SESSION_BUS_ADDRESS": address, "DISPLAY": self.x.display,
                            "XDG_RUNTIME_DIR": self.folder, "HOME": self.folder}
        os.environ.update(self.environment)
        self.launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                         env=dict(os.environ), start_new_session=True,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.window = None
        import pyatspi  # only now: it finds the accessibility bus through the session's
        self.atspi = pyatspi
        pyatspi.setTimeout(1000, 5000)
        self.events = []
        for kind in ("object:state-changed:focused", "object:state-changed:showing", "focus:",
                     "object:text-caret-moved", "object:text-selection-changed",
                     "object:property-change:accessible-name", "object:property-change:accessible-description"):
            pyatspi.Registry.registerEventListener(self.events.append, kind)

    def start_window(self, program):
        environment = dict(os.environ, LANG="ja_JP.UTF-8", QT_QPA_PLATFORM="xcb",
                           QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.window = subprocess.Popen([program], env=environment,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.window_id = self.x.wait_for_window(self.window)
        self.x.run("xdotool", "windowfocus", "--sync", self.window_id)
        self.frame = self.wait(self.find_frame, 20, "the window never reached the accessibility bus")
        self.wait(lambda: self.focused(), 10, "nothing took the focus at start")
        self.pump(0.3)
        self.events.clear()

    def stop_window(self):
        if self.window is not None and self.window.poll() is None:
            self.window.send_signal(signal.SIGTERM)
            _, err = self.window.communicate(timeout=20)
            self.window = None
            return err.decode(errors="replace")
        return ""

    def stop(self):
        self.stop_window()
        os.killpg(self.launcher.pid, signal.SIGTERM)
        self.launcher.wait()
        self.bus.terminate()
        self.bus.wait()
        self.x.stop()
        shutil.rmtree(self.folder, ignore_errors=True)

    # --- reading ---------------------------------------------------------

    def pump(self, seconds):
        """Lets the events that have come in reach the listener."""
        from gi.repository import GLib
        context = GLib.MainContext.default()
        deadline = time.time() + seconds
        while time.time() < deadline:
            if not context.iteration(False):
                time.sleep(0.01)

    def wait(self, found, timeout, message):
        deadline = time.time() + timeout
        while time.time() < deadline:
            self.pump(0.05)
            value = found()
            if value:
                return value
        raise AssertionError(message)

    def find_frame(self):
        desktop = self.atspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == self.window.pid and app.childCount > 0:
                    return app.getChildAtIndex(0)
            except Exception:
                continue
        return None

    def application(self):
        return self.frame.parent

    def all(self, root=None, where=lambda a: True):
        found = []
        stack = [root or self.application()]
        while stack:
            a = stack.pop()
            if where(a):
                found.append(a)
            # A list's items are the list's own business.
            if a.getRole() != self.atspi.ROLE_COMBO_BOX:
                stack.extend(a.getChildAtIndex(i) for i in reversed(range(a.childCount)))
        return found

    def one(self, role, name, root=None):
        found = self.all(root, lambda a: a.getRole() == role and a.name == name)
        if len(found) != 1:
            raise AssertionError("%d objects of role %s named %r" % (len(found), role, name))
        return found[0]

    def focused(self, root=None):
        return self.all(root, lambda a: a.getState().contains(self.atspi.STATE_FOCUSED))

    @staticmethod
    def text_of(accessible):
        text = accessible.queryText()
        return text.getText(0, text.characterCount)

    def showing(self, accessible):
        return accessible.getState().contains(self.atspi.STATE_SHOWING)

    def notices_shown(self):
        """The names of the notifications shown since the events were last
        cleared. A notice gone again before it is looked at can no longer
        be asked its role, and is passed over rather than ending the look at
        the others."""
        from gi.repository import GLib
        names = []
        for e in list(self.events):
            if not (e.type.startswith("object:state-changed:showing") and e.detail1):
                continue
            try:
                if e.source.getRole() == self.atspi.ROLE_NOTIFICATION:
                    names.append(e.source.name)
            except GLib.GError:
                continue
        return names

    def key(self, *keys):
        """Types keys and lets the window answer."""
        for k in keys:
            self.x.run("xdotool", "key", k)
            self.pump(0.25)
