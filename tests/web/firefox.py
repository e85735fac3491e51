"""Headless Firefox ESR driven through its own remote protocol (Marionette),
for the page's tests: Debian has no geckodriver, and this needs none."""
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time


class Firefox:
    def __init__(self, width=900, height=900):
        self.profile = tempfile.mkdtemp(prefix="ippatsumaru-firefox-")
        with open(os.path.join(self.profile, "user.js"), "w") as prefs:
            # A free port of its own, and nothing reached over the network.
            prefs.write('user_pref("marionette.port", 0);\n'
                        'user_pref("browser.shell.checkDefaultBrowser", false);\n'
                        'user_pref("datareporting.policy.dataSubmissionEnabled", false);\n'
                        'user_pref("app.update.disabledForTesting", true);\n'
                        'user_pref("network.captive-portal-service.enabled", false);\n'
                        'user_pref("intl.accept_languages", "ja");\n'
                        # The tests read the clipboard back without the paste prompt.
                        'user_pref("dom.events.testing.asyncClipboard", true);\n')
        self.process = subprocess.Popen(
            # System access: the tests read the clipboard from the browser's
            # own side (page_driver.FirefoxPage.clipboard).
            ["firefox-esr", "--headless", "--marionette", "-remote-allow-system-access", "--no-remote",
             "--profile", self.profile,
             "--window-size=%d,%d" % (width, height)],
            stdout=subprocess.DEVNULL, stderr=None if os.environ.get("IPPATSUMARU_FIREFOX_LOG") else subprocess.DEVNULL,
            env=dict(os.environ, MOZ_HEADLESS="1"))
        port_file = os.path.join(self.profile, "MarionetteActivePort")
        deadline = time.time() + 60
        while not os.path.exists(port_file) or not open(port_file).read().strip():
            if time.time() > deadline or self.process.poll() is not None:
                raise RuntimeError("Firefox did not start its remote protocol")
            time.sleep(0.1)
        self.socket = socket.create_connection(("127.0.0.1", int(open(port_file).read())))
        self.buffer = b""
        self.next_id = 0
        self.read_packet()  # the greeting
        self.command("WebDriver:NewSession", {"capabilities": {"alwaysMatch": {"acceptInsecureCerts": True}}})
        self.command("WebDriver:SetTimeouts", {"script": 600000})

    def receive(self):
        data = self.socket.recv(65536)
        if not data:
            # Firefox went away: say so rather than wait on a closed socket.
            raise RuntimeError("Firefox closed its remote protocol (exit status %s)" % self.process.poll())
        return data

    def read_packet(self):
        while b":" not in self.buffer:
            self.buffer += self.receive()
        length, _, rest = self.buffer.partition(b":")
        while len(rest) < int(length):
            rest += self.receive()
        self.buffer = rest[int(length):]
        return json.loads(rest[:int(length)])

    def command(self, name, parameters=None):
        self.next_id += 1
        data = json.dumps([0, self.next_id, name, parameters or {}]).encode()
        self.socket.sendall(str(len(data)).encode() + b":" + data)
        while True:
            reply = self.read_packet()
            if reply[0] == 1 and reply[1] == self.next_id:
                if reply[2] is not None:
                    raise RuntimeError("%s: %s" % (name, reply[2].get("message", reply[2])))
                return reply[3].get("value") if isinstance(reply[3], dict) and "value" in reply[3] else reply[3]

    def get(self, url):
        self.command("WebDriver:Navigate", {"url": url})

    def execute(self, script, *args):
        return self.command("WebDriver:ExecuteScript", {"script": script, "args": list(args)})

    def execute_async(self, script, *args):
        return self.command("WebDriver:ExecuteAsyncScript", {"script": script, "args": list(args)})

    def element(self, css):
        found = self.command("WebDriver:FindElement", {"using": "css selector", "value": css})
        return found if isinstance(found, dict) else {"element-6066-11e4-a52e-4f735466cecf": found}

    def send_keys(self, css, text):
        element = self.element(css)
        self.command("WebDriver:ElementSendKeys", {"id": list(element.values())[0], "text": text})

    def click(self, css):
        element = self.element(css)
        self.command("WebDriver:ElementClick", {"id": list(element.values())[0]})

    def press(self, *keys, shift=False):
        """Keys pressed on the element with the focus, Shift held or not; a
        key is a character or a WebDriver key code ("\ue004" is Tab)."""
        actions = [{"type": "keyDown", "value": "\ue008"}] if shift else []
        for key in keys:
            actions += [{"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}]
        if shift:
            actions.append({"type": "keyUp", "value": "\ue008"})
        self.command("WebDriver:PerformActions", {"actions": [{"type": "key", "id": "keyboard", "actions": actions}]})
        self.command("WebDriver:ReleaseActions")

    def set_window_size(self, width, height):
        self.command("WebDriver:SetWindowRect", {"width": width, "height": height})

    def print_pdf(self):
        """The page printed with the browser's default settings."""
        import base64
        return base64.b64decode(self.command("WebDriver:Print", {}))

    def screenshot(self, path):
        import base64
        data = self.command("WebDriver:TakeScreenshot", {"full": False})
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def quit(self):
        try:
            self.command("Marionette:Quit", {"flags": ["eForceQuit"]})
        except Exception:
            pass
        self.socket.close()
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
        shutil.rmtree(self.profile, ignore_errors=True)
