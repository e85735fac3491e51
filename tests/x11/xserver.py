"""A private X server (Xvfb) for the tests that drive real windows."""
import os
import subprocess
import time


class Xvfb:
    def __init__(self, size="1280x1024x24"):
        # -noreset: by default the server resets when its last client leaves,
        # and a program connecting in that moment is refused (a poll with
        # xdotool before the program's own connection is such a client).
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", size, "-nolisten", "tcp", "-noreset"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        with os.fdopen(read, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise RuntimeError("Xvfb did not start")
                number += chunk
        self.display = ":" + number.decode().strip()

    def env(self, **more):
        env = dict(os.environ, DISPLAY=self.display)
        env.update(more)
        return env

    def run(self, *command, **more):
        return subprocess.run(list(command), env=self.env(**more), capture_output=True, text=True)

    def wait_for_window(self, process, timeout=60):
        """The id of the first visible window of `process` (a Popen), polled
        gently; a process that ends first fails with what it said."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            if process.poll() is not None:
                out, err = process.communicate()
                raise AssertionError("the program ended with status %d before showing a window:\n%s%s"
                                     % (process.returncode, out.decode(errors="replace"), err.decode(errors="replace")))
            found = self.run("xdotool", "search", "--onlyvisible", "--pid", str(process.pid))
            if found.returncode == 0 and found.stdout.strip():
                return found.stdout.split()[0]
            time.sleep(0.1)
        raise AssertionError("process %d showed no window in %d seconds" % (process.pid, timeout))

    def stop(self):
        self.process.terminate()
        self.process.wait()
