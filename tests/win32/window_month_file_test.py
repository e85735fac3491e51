"""The Win32 window started with a CSV file, as Explorer starts it for a
file dropped on the program: the window shows, runs the file, and leaves
the result beside it, the same bytes as the Linux command line's."""
import os
import shutil
import subprocess
import time
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
NATIVE = os.environ["IPPATSUMARU_NATIVE_CLI"]
WINDOW = os.environ["IPPATSUMARU_WINDOWS_WINDOW"]
FOLDER = os.environ["IPPATSUMARU_FOLDER"]
WINE_RUN = os.path.join(ROOT, "scripts", "wine-run.sh")


class WindowMonthFile(unittest.TestCase):
    def setUp(self):
        shutil.rmtree(FOLDER, ignore_errors=True)
        os.makedirs(FOLDER)
        self.addCleanup(shutil.rmtree, FOLDER, ignore_errors=True)

    def test_a_file_on_the_command_line_is_coded_beside_itself(self):
        data = ("利用者名,サービス内容,身体介護中心時間,２人の介護員等,時間帯加算,開始時刻,終了時刻\r\n" +
                "佐藤,イ．身体介護が中心,１時間以上１時間半未満,○,夜間早朝の場合,,\r\n" * 3000 +
                "鈴木,イ．身体介護が中心,,,,18:30,19:40\r\n" +
                "高橋,ロ．生活援助が中心,,x,,,\r\n").encode("cp932")
        self.coded_beside_itself(data)

    def test_a_month_saved_by_calc_is_coded_as_the_command_line_codes_it(self):
        with open(os.path.join(ROOT, "tests", "batch", "files", "sheets", "month-calc.csv"), "rb") as sheet:
            self.coded_beside_itself(sheet.read())

    def test_a_workbook_on_the_command_line_comes_back_a_workbook(self):
        with open(os.path.join(ROOT, "tests", "batch", "files", "sheets", "month-calc.xlsx"), "rb") as sheet:
            self.coded_beside_itself(sheet.read(), ".xlsx")

    def coded_beside_itself(self, data, extension=".csv"):
        visits = os.path.join(FOLDER, "visits" + extension)
        with open(visits, "wb") as f:
            f.write(data)
        windows_path = subprocess.run(["winepath", "-w", visits], capture_output=True, text=True,
                                      env=dict(os.environ, WINEDEBUG="-all")).stdout.strip()
        window = subprocess.Popen([WINE_RUN, WINDOW, windows_path], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        result = os.path.join(FOLDER, "visits_コード付き" + extension)
        try:
            for _ in range(600):
                if os.path.exists(result):
                    break
                time.sleep(0.1)
            self.assertTrue(os.path.exists(result), os.listdir(FOLDER))
            self.assertIsNone(window.poll(), "the window stays, its box showing what came of the run")
        finally:
            # Wine ends the program on SIGTERM; the X server going ends it too.
            window.terminate()
            try:
                window.wait(timeout=30)
            except subprocess.TimeoutExpired:
                window.kill()
        with open(result, "rb") as f:
            written = f.read()
        os.rename(result, result + ".window")
        # What the Linux command line writes beside the same file.
        native = subprocess.run([NATIVE, "batch", "--bom", visits], capture_output=True)
        self.assertIn(native.returncode, (0, 1), native.stderr)
        with open(result, "rb") as f:
            self.assertEqual(written, f.read())
        self.assertEqual(sorted(os.listdir(FOLDER)),
                         sorted(["visits" + extension, "visits_コード付き" + extension, "visits_コード付き" + extension + ".window"]),
                         "no partial file is left")


if __name__ == "__main__":
    unittest.main(verbosity=2)
