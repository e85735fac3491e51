"""The window as it starts on a real X server, from a bare session: no
locale, no runtime folder, as under a root shell or CI."""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xserver import Xvfb  # noqa: E402

WINDOW = os.environ.get("IPPATSUMARU_WINDOW", "build/sanitize/src/ippatsumaru")
TITLE = "サービスコード一発丸《訪問介護編》"
CLI = os.environ.get("IPPATSUMARU_CLI", os.path.join(os.path.dirname(WINDOW), "ippatsumaru-cli"))


class WindowOnX(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.x = Xvfb()

    @classmethod
    def tearDownClass(cls):
        cls.x.stop()

    def start_bare(self):
        """The window with neither a locale nor XDG_RUNTIME_DIR, and a folder
        of its own for temporary files, to see whether it writes there."""
        self.tmp = tempfile.mkdtemp(prefix="ippatsumaru-x-")
        self.home = tempfile.mkdtemp(prefix="ippatsumaru-home-")  # mode 0700, as a home folder
        for folder in (self.tmp, self.home):
            self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        env = {k: v for k, v in self.x.env().items()
               if k not in ("LANG", "LC_ALL", "LC_CTYPE", "LANGUAGE", "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM")}
        env.update(TMPDIR=self.tmp, HOME=self.home)
        self.window = subprocess.Popen([WINDOW], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.addCleanup(self.stop_window)
        self.id = self.x.wait_for_window(self.window)

    def stop_window(self):
        if self.window.poll() is None:
            self.window.send_signal(signal.SIGTERM)
        out, err = self.window.communicate(timeout=20)
        return out.decode(errors="replace"), err.decode(errors="replace")

    def prop(self, name):
        return self.x.run("xprop", "-id", self.id, name, LANG="C.UTF-8").stdout

    def test_icon_title_and_a_quiet_start(self):
        self.start_bare()
        self.assertIn("Icon (32 x 32)", self.prop("_NET_WM_ICON"), "the window shows its 32 x 32 icon")
        self.assertEqual(self.prop("_NET_WM_NAME").strip(), '_NET_WM_NAME(UTF8_STRING) = "%s"' % TITLE)
        # The older property, which window lists without UTF-8 read: a type
        # that says how its bytes are to be read, so it reads right too.
        self.assertEqual(self.prop("WM_NAME").strip(), 'WM_NAME(COMPOUND_TEXT) = "%s"' % TITLE)
        self.assertEqual(self.prop("WM_CLASS").strip(), 'WM_CLASS(STRING) = "ippatsumaru", "ippatsumaru"')
        _, err = self.stop_window()
        self.assertNotIn("XDG_RUNTIME_DIR", err)
        self.assertEqual(os.listdir(self.tmp), [], "nothing written among the temporary files")


    def test_a_csv_file_given_on_the_command_line_is_coded_beside_itself(self):
        folder = tempfile.mkdtemp(prefix="ippatsumaru-month-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        visits = os.path.join(folder, "12月の訪問.csv")
        data = ("利用者名,サービス内容,身体介護中心時間,２人の介護員等,時間帯加算\r\n" +
                "佐藤,イ．身体介護が中心,１時間以上１時間半未満,○,夜間早朝の場合\r\n" * 2000 +
                "鈴木,ロ．生活援助が中心,,,x\r\n").encode("cp932")
        with open(visits, "wb") as f:
            f.write(data)
        env = dict(self.x.env(), LANG="ja_JP.UTF-8")
        window = subprocess.Popen([WINDOW, visits], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.addCleanup(lambda: window.poll() is None and window.kill())
        result = os.path.join(folder, "12月の訪問_コード付き.csv")
        for _ in range(300):
            if os.path.exists(result):
                break
            time.sleep(0.1)
        self.assertTrue(os.path.exists(result), os.listdir(folder))
        with open(visits, "rb") as given:
            native = subprocess.run([CLI, "batch", "--encoding", "auto"], stdin=given, capture_output=True)
        with open(result, "rb") as f:
            self.assertEqual(f.read(), native.stdout)
        self.assertEqual(sorted(os.listdir(folder)), ["12月の訪問.csv", "12月の訪問_コード付き.csv"],
                         "no partial file is left")
        self.assertIsNone(window.poll(), "the window stays, its box showing what came of the run")


if __name__ == "__main__":
    unittest.main(verbosity=2)
