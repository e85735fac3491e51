"""The page's batch in a real browser: files picked and dropped, the
download compared byte for byte with the command line's output."""
import base64
import os
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import chromium, open_page  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

CLI = os.environ.get("IPPATSUMARU_CLI", "build/sanitize/src/ippatsumaru-cli")

# Carried columns, quoted cells with commas, quotes and line breaks, CR LF,
# a byte-order mark, good rows and one bad record of each kind.
MIXED = ("\ufeff" "visit,ServiceKind,BodyCareBand,BodyCareMinutes,TwoCarers,TimeOfDayAddition,client,note\r\n"
         "12/01,0,2,,true,夜間早朝の場合,\"Sato, \"\"Hana\"\"\",①㈱髙﨑\r\n"
         "12/02,4,0,,,,A,\r\n"
         "12/03,0,8,300,,,B,\"two\r\nlines\"\r\n"
         "12/04,0,特別,,,,C,\r\n"
         "12/05,2,,,yes,,D,\r\n"
         "12/06,0,0,,,,E\"x,\r\n"
         "12/07,0,0,,,\r\n"
         "12/08,0,8, 24,,,F,\r\n"
         "\r\n"
         "12/09,1,,,,,G,extra,cells\r\n"
         "12/10,0,1,,1,2,H,髙橋\r\n")


def native(data, encoding):
    run = subprocess.run([CLI, "batch", "--encoding", encoding], input=data, capture_output=True)
    return run.stdout


class BatchTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.driver = chromium(log_network=False)
        cls.folder = tempfile.mkdtemp(prefix="ippatsumaru-batch-")

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()

    def setUp(self):
        open_page(self.driver)

    def write(self, name, data):
        path = os.path.join(self.folder, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def wait_done(self, timeout=60):
        WebDriverWait(self.driver, timeout).until(
            lambda d: d.find_element(By.ID, "batch-running").get_attribute("hidden") is not None
            and d.find_element(By.ID, "batch-result").text != "")

    def download(self):
        link = self.driver.find_element(By.ID, "batch-download")
        encoded = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const reader = new FileReader();
            reader.onload = () => done(reader.result.split(',')[1] || '');
            reader.readAsDataURL(arguments[0].ippatsumaruOutput);""", link)
        return link.get_attribute("download"), base64.b64decode(encoded)

    def pick(self, path, encoding="auto", chunk=None):
        if chunk:
            self.driver.execute_script("window.ippatsumaruChunkBytes = arguments[0]", chunk)
        self.driver.find_element(By.CSS_SELECTOR, "#batch-encoding option[value='%s']" % encoding).click()
        self.driver.find_element(By.ID, "batch-file").send_keys(path)
        self.wait_done()

    def drop(self, name, data, chunk=None):
        if chunk:
            self.driver.execute_script("window.ippatsumaruChunkBytes = arguments[0]", chunk)
        self.driver.execute_script("""
            const bytes = Uint8Array.from(atob(arguments[1]), (c) => c.charCodeAt(0));
            const transfer = new DataTransfer();
            transfer.items.add(new File([bytes], arguments[0], { type: 'text/csv' }));
            document.getElementById('drop-zone').dispatchEvent(
                new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));""",
                                   name, base64.b64encode(data).decode())
        self.wait_done()

    def test_picked_and_dropped_files_come_back_as_the_command_line_writes_them(self):
        utf8 = MIXED.encode("utf-8")
        cp932 = MIXED.replace("\ufeff", "").encode("cp932")
        self.assertNotEqual(native(utf8, "utf-8"), b"")
        for label, data, encoding in (("UTF-8", utf8, "utf-8"), ("CP932", cp932, "cp932")):
            for how in ("picked", "dropped"):
                with self.subTest(label=label, how=how):
                    open_page(self.driver)
                    if how == "picked":
                        self.pick(self.write("visits.csv", data))
                    else:
                        self.drop("visits.csv", data)
                    name, output = self.download()
                    self.assertEqual(name, "visits-codes.csv")
                    self.assertEqual(output, native(data, encoding))
                    summary = self.driver.find_element(By.ID, "batch-result").text
                    self.assertIn("10 件を読み込みました", summary)
                    self.assertIn("空行 1 行を読み飛ばしました", summary)
                    self.assertIn("最初のエラー", summary)

    def test_chunk_edges_inside_characters_quoted_cells_and_line_ends(self):
        cp932 = MIXED.replace("\ufeff", "").encode("cp932")
        utf8 = MIXED.encode("utf-8")
        for chunk in (1, 2, 3, 7):
            for data, encoding in ((utf8, "utf-8"), (cp932, "cp932")):
                with self.subTest(chunk=chunk, encoding=encoding):
                    open_page(self.driver)
                    self.pick(self.write("seams.csv", data), encoding="auto", chunk=chunk)
                    self.assertEqual(self.download()[1], native(data, encoding))

    def test_each_mistake_reads_as_a_japanese_sentence_and_gives_no_file(self):
        cases = [
            ("no condition column", b"servicekind,bodycareband\n0,2\n", "utf-8", "と大文字・小文字や空白まで同じに書いてください"),
            ("no header line", b"0,2\n1,1\n", "auto", "見出し行に条件の列がひとつもありません"),
            ("a doubled column", b"ServiceKind,ServiceKind\n0,1\n", "auto", "が 2 回あります"),
            ("a byte-order mark read as CP932", "\ufeffServiceKind\n0\n".encode(), "cp932", "UTF-8 として読み込んでください"),
            ("an empty file", b"", "auto", "ファイルが空です"),
            ("not a text file", b"\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR", "auto", "テキストファイルではありません"),
        ]
        for label, data, encoding, sentence in cases:
            with self.subTest(label):
                open_page(self.driver)
                self.driver.find_element(By.CSS_SELECTOR, "#batch-encoding option[value='%s']" % encoding).click()
                self.driver.find_element(By.ID, "batch-file").send_keys(self.write("bad.csv", data))
                WebDriverWait(self.driver, 30).until(lambda d: d.find_element(By.ID, "batch-result").text != "")
                self.assertIn(sentence, self.driver.find_element(By.ID, "batch-result").text)
                self.assertEqual(self.driver.find_elements(By.ID, "batch-download"), [])

    def test_cancel_leaves_the_page_usable_and_offers_no_partial_file(self):
        visits = subprocess.run(["bench/make-visits.sh", "300000"], capture_output=True, check=True).stdout
        self.driver.execute_script("window.ippatsumaruChunkBytes = 4096")
        self.driver.find_element(By.ID, "batch-file").send_keys(self.write("big.csv", visits))
        WebDriverWait(self.driver, 30).until(
            lambda d: "件処理済み" in d.find_element(By.ID, "batch-count").text)
        self.driver.find_element(By.ID, "batch-cancel").click()
        self.assertIn("中止しました", self.driver.find_element(By.ID, "batch-result").text)
        self.assertEqual(self.driver.find_elements(By.ID, "batch-download"), [])
        time.sleep(0.2)
        self.assertEqual(self.driver.find_elements(By.ID, "batch-download"), [], "nothing arrives afterwards")
        # The page goes on: the window and another batch.
        self.driver.execute_script("window.ippatsumaruChunkBytes = 0")
        data = b"ServiceKind,BodyCareBand\n0,2\n"
        self.driver.find_element(By.ID, "batch-file").send_keys(self.write("after.csv", data))
        self.wait_done()
        self.assertEqual(self.download()[1], native(data, "cp932"), "pure ASCII is read as CP932")
        self.driver.find_element(By.ID, "btnSerch").click()
        self.assertTrue(self.driver.execute_script("return document.getElementById('warning').open"))


if __name__ == "__main__":
    unittest.main(verbosity=2)
