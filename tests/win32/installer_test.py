"""The Windows Installer package as an office's IT pushes it, under Wine:
a silent install puts the programs and the Start-menu shortcut in place
and an entry under installed programs; the installed command line answers;
a higher version replaces a lower one; a silent uninstall leaves nothing
of ours."""
import os
import re
import shutil
import subprocess
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
WINE_RUN = os.path.join(ROOT, "scripts", "wine-run.sh")
MAKE_MSI = os.path.join(ROOT, "scripts", "make-msi.sh")
WINDOW = os.environ["IPPATSUMARU_WINDOWS_WINDOW"]
CLI = os.environ["IPPATSUMARU_WINDOWS_CLI"]
MSI_TEXTS = os.environ["IPPATSUMARU_MSI_TEXTS"]
PAGE = os.environ["IPPATSUMARU_WEB_PAGE"]
FOLDER = os.environ["IPPATSUMARU_FOLDER"]
PREFIX = os.path.join(FOLDER, "prefix")
NAME = "サービスコード一発丸《訪問介護編》"
FILES = ["README.txt", "THIRD-PARTY-NOTICES.txt", "ippatsumaru-cli.exe", "ippatsumaru.exe", "ippatsumaru.html"]


def wine(*args):
    env = dict(os.environ, WINEPREFIX=PREFIX)
    return subprocess.run([WINE_RUN, *args], env=env, capture_output=True, stdin=subprocess.DEVNULL)


def registry_entries():
    """Our entries under installed programs: {value name: text} each, read
    from the prefix's registry once Wine has written it out."""
    subprocess.run(["wineserver", "-w"], env=dict(os.environ, WINEPREFIX=PREFIX))
    with open(os.path.join(PREFIX, "system.reg"), encoding="utf-8", errors="replace") as f:
        text = f.read()
    entries = []
    for section in text.split("\n\n"):
        if "CurrentVersion\\\\Uninstall\\\\{" not in section.split("\n", 1)[0]:
            continue
        values = {}
        for line in section.split("\n")[1:]:
            found = re.match(r'"([^"]+)"=(?:str\(2\):)?"(.*)"$', line)
            if found:
                values[found.group(1)] = re.sub(r"\\x([0-9a-f]{4})", lambda m: chr(int(m.group(1), 16)),
                                                found.group(2))
        if values.get("DisplayName") == NAME:
            entries.append(values)
    return entries


def shortcuts():
    found = []
    for folder, _, names in os.walk(os.path.join(PREFIX, "drive_c")):
        found += [os.path.join(folder, n) for n in names if n == NAME + ".lnk"]
    return found


class Installer(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        shutil.rmtree(FOLDER, ignore_errors=True)
        staging = os.path.join(FOLDER, "staging")
        os.makedirs(staging)
        for source in (WINDOW, CLI, PAGE, os.path.join(ROOT, "dist", "windows", "README.txt")):
            shutil.copy(source, staging)
        shutil.copy(os.path.join(ROOT, "third_party", "NOTICES.txt"), os.path.join(staging, "THIRD-PARTY-NOTICES.txt"))
        cls.packages = {}
        for version in ("1.0.0", "1.0.1"):
            out = os.path.join(FOLDER, "ippatsumaru-%s.msi" % version)
            subprocess.run([MAKE_MSI, staging, version, MSI_TEXTS, out], check=True, capture_output=True,
                           env=dict(os.environ, WINEPREFIX=PREFIX))
            cls.packages[version] = subprocess.run(["winepath", "-w", out], capture_output=True, text=True,
                                                   env=dict(os.environ, WINEPREFIX=PREFIX,
                                                            WINEDEBUG="-all")).stdout.strip()

    @classmethod
    def tearDownClass(cls):
        subprocess.run(["wineserver", "-k"], env=dict(os.environ, WINEPREFIX=PREFIX))
        shutil.rmtree(FOLDER, ignore_errors=True)

    def installed(self):
        folder = os.path.join(PREFIX, "drive_c", "Program Files", "ippatsumaru")
        return sorted(os.listdir(folder)) if os.path.isdir(folder) else []

    def test_install_upgrade_and_uninstall_silently(self):
        self.assertEqual(wine("msiexec", "/i", self.packages["1.0.0"], "/qn").returncode, 0)
        self.assertEqual(self.installed(), FILES)
        self.assertEqual(len(shortcuts()), 1, "the Start-menu shortcut, by its Japanese name")
        entries = registry_entries()
        self.assertEqual(len(entries), 1)
        self.assertEqual(entries[0]["DisplayVersion"], "1.0.0")
        self.assertEqual(entries[0]["Publisher"], "サービスコード一発丸の開発者")
        self.assertIn("MsiExec.exe", entries[0]["UninstallString"])
        answer = wine(r"C:\Program Files\ippatsumaru\ippatsumaru-cli.exe", "search", "--kind", "0", "--band", "2",
                      "--two-carers", "--time-of-day", "1")
        self.assertEqual(answer.stdout.decode(), "111322\t身体介護3･2人･夜朝\t1,460\n", answer.stderr)

        # A higher version over a lower one leaves one copy.
        self.assertEqual(wine("msiexec", "/i", self.packages["1.0.1"], "/qn").returncode, 0)
        self.assertEqual(self.installed(), FILES)
        self.assertEqual([e["DisplayVersion"] for e in registry_entries()], ["1.0.1"])
        self.assertEqual(len(shortcuts()), 1)

        self.assertEqual(wine("msiexec", "/x", self.packages["1.0.1"], "/qn").returncode, 0)
        self.assertEqual(self.installed(), [])
        self.assertFalse(os.path.exists(os.path.join(PREFIX, "drive_c", "Program Files", "ippatsumaru")))
        self.assertEqual(shortcuts(), [])
        self.assertEqual(registry_entries(), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
