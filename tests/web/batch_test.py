"""The page's batch in a real browser: files picked and dropped, the
download compared byte for byte with the command line's output."""
import base64
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import chromium, open_page  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support import expected_conditions  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

CLI = os.environ.get("IPPATSUMARU_CLI", "build/sanitize/src/ippatsumaru-cli")

# Carried columns, quoted cells with commas, quotes and line breaks, CR LF,
# a byte-order mark, good rows and one bad record of each kind.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "batch", "files", "mixed-visits.csv"),
          encoding="utf-8", newline="") as mixed:
    MIXED = mixed.read()


# A month as LibreOffice Calc saves it: a title, empty rows, a spreadsheet's times.
SHEETS = {}
for name in ("month-calc.csv", "month-calc-sjis.csv", "month-calc-1252.csv"):
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "batch", "files", "sheets", name),
              "rb") as sheet:
        SHEETS[name] = sheet.read()


def native(data, encoding):
    run = subprocess.run([CLI, "batch", "--encoding", encoding, "--bom"], input=data, capture_output=True)
    return run.stdout


class BatchTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.driver = chromium(log_network=False)
        cls.folder = tempfile.mkdtemp(prefix="ippatsumaru-batch-")

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def setUp(self):
        open_page(self.driver)

    def write(self, name, data):
        path = os.path.join(self.folder, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def mark_result(self):
        """Remembers what the result shows now, so a wait sees the next one."""
        self.driver.execute_script("window.resultBefore = document.getElementById('batch-result').firstChild")

    def wait_done(self, timeout=60):
        WebDriverWait(self.driver, timeout).until(
            lambda d: d.find_element(By.ID, "batch-running").get_attribute("hidden") is not None
            and d.find_element(By.ID, "batch-result").text != ""
            and d.execute_script("return document.getElementById('batch-result').firstChild !== window.resultBefore"))

    def download(self):
        link = self.driver.find_element(By.ID, "batch-download")
        encoded = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const reader = new FileReader();
            reader.onload = () => done(reader.result.split(',')[1] || '');
            reader.readAsDataURL(arguments[0].ippatsumaruOutput);""", link)
        return link.get_attribute("download"), base64.b64decode(encoded)

    def give_up_the_result(self):
        """A run over a result not yet saved asks first: the user says yes."""
        WebDriverWait(self.driver, 5).until(expected_conditions.alert_is_present()).accept()

    def pick(self, path, encoding="auto", chunk=None):
        if chunk:
            self.driver.execute_script("window.ippatsumaruChunkBytes = arguments[0]", chunk)
        unsaved = bool(self.driver.find_elements(By.ID, "batch-download"))
        self.driver.find_element(By.CSS_SELECTOR, "#batch-encoding option[value='%s']" % encoding).click()
        self.mark_result()
        self.driver.find_element(By.ID, "batch-file").send_keys(path)
        if unsaved:
            self.give_up_the_result()
        self.wait_done()

    def drop(self, name, data, chunk=None):
        if chunk:
            self.driver.execute_script("window.ippatsumaruChunkBytes = arguments[0]", chunk)
        unsaved = bool(self.driver.find_elements(By.ID, "batch-download"))
        self.mark_result()
        # Dropped from a timer: the question it may ask must not hold up the script.
        self.driver.execute_script("""
            const bytes = Uint8Array.from(atob(arguments[1]), (c) => c.charCodeAt(0));
            const transfer = new DataTransfer();
            transfer.items.add(new File([bytes], arguments[0], { type: 'text/csv' }));
            setTimeout(() => document.getElementById('drop-zone').dispatchEvent(
                new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true })));""",
                                   name, base64.b64encode(data).decode())
        if unsaved:
            self.give_up_the_result()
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
                    self.assertEqual(name, "visits_コード付き.csv")
                    self.assertEqual(output, native(data, encoding))
                    summary = self.driver.find_element(By.ID, "batch-result").text
                    self.assertIn("10 件を読み込みました", summary)
                    self.assertIn("空行 1 行を読み飛ばしました", summary)
                    self.assertIn("最初のエラー", summary)

    def test_a_month_saved_by_calc_comes_back_as_the_command_line_writes_it(self):
        for name, encoding in (("month-calc.csv", "utf-8"), ("month-calc-sjis.csv", "cp932")):
            with self.subTest(name):
                open_page(self.driver)
                self.pick(self.write(name, SHEETS[name]))
                output = self.download()[1]
                self.assertEqual(output, native(SHEETS[name], encoding))
                if name == "month-calc.csv":
                    self.assertTrue(output.startswith(b"\xef\xbb\xbf2027"), "a mark for Excel, then the title")
                summary = self.driver.find_element(By.ID, "batch-result").text
                self.assertIn("見出し行は 3 行目にありました", summary)
                self.assertIn("空の行 2 行はそのままにしました", summary)

    def test_chunk_edges_inside_characters_quoted_cells_and_line_ends(self):
        cp932 = MIXED.replace("\ufeff", "").encode("cp932")
        utf8 = MIXED.encode("utf-8")
        for chunk in (1, 2, 3, 7):
            for data, encoding in ((utf8, "utf-8"), (cp932, "cp932")):
                with self.subTest(chunk=chunk, encoding=encoding):
                    self.pick(self.write("seams-%d-%s.csv" % (chunk, encoding), data), encoding="auto", chunk=chunk)
                    self.assertEqual(self.download()[1], native(data, encoding))

    def test_each_mistake_reads_as_a_japanese_sentence_and_gives_no_file(self):
        cases = [
            ("a condition column in the wrong case", b"servicekind,bodycareband\n0,2\n", "utf-8", "「servicekind」は ServiceKind のつもりですか"),
            ("a condition column nearly named", b"ServiceKind,BodyCareBand,TwoCarer\n0,2,true\n", "auto", "「TwoCarer」は TwoCarers のつもりですか"),
            ("a spreadsheet's Unicode text", "ServiceKind\r\n0\r\n".encode("utf-16"), "auto", "UTF-16（Unicode テキスト）で保存されていて"),
            ("no header line", b"0,2\n1,1\n", "auto", "見出し行が見つかりません。1 行目から 2 行目までのどの行にも"),
            ("a one-line file with no header", b"0,2\n", "auto", "見出し行に条件の列がひとつもありません"),
            ("a Shift_JIS file read as UTF-8", "利用者名,サービス内容\n佐藤,0\n".encode("cp932"), "utf-8",
             "文字コードを Shift_JIS (CP932) か自動にして読み込み直してください"),
            ("a sheet that lost its Japanese", SHEETS["month-calc-1252.csv"], "auto", "日本語の文字が失われたようです"),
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

    # --- a clerk's run of the batch ------------------------------------------
    def visits(self, records=300000):
        return subprocess.run(["bench/make-visits.sh", str(records)], capture_output=True, check=True).stdout

    def start_slow_run(self, name):
        """A file read in small pieces, so there is time to act mid-run."""
        path = self.write(name, self.visits(30000))
        self.driver.execute_script("window.ippatsumaruChunkBytes = 1024")
        self.driver.find_element(By.ID, "batch-file").send_keys(path)
        WebDriverWait(self.driver, 30).until(lambda d: "件処理済み" in d.find_element(By.ID, "batch-count").text)
        return path

    def result_text(self):
        return self.driver.find_element(By.ID, "batch-result").text

    def test_a_file_saved_again_during_a_run_ends_it_with_a_message(self):
        path = self.start_slow_run("saved-again.csv")
        with open(path, "ab") as f:
            f.write(b"0,2,,,,,,,,\n")
        later = time.time() + 10
        os.utime(path, (later, later))
        WebDriverWait(self.driver, 60).until(lambda d: d.find_element(By.ID, "batch-running").get_attribute("hidden"))
        # The browser refuses the next read, or the reading ends and differs
        # from the first one: which, depends on how far the run had got.
        said = self.result_text()
        self.assertTrue("ファイルを最後まで読めませんでした（読み込みの途中でファイルが変更されたか、読めなくなりました）" in said
                        or "処理の途中でファイルが保存し直されました。" in said, said)
        self.assertEqual(self.driver.find_elements(By.ID, "batch-download"), [])
        self.assertTrue(self.driver.find_element(By.ID, "batch-file").is_enabled())
        # Picking it again reads it as it is now.
        self.driver.execute_script("window.ippatsumaruChunkBytes = 0")
        self.pick(path)
        self.assertEqual(self.download()[1], native(open(path, "rb").read(), "cp932"))

    def test_the_same_file_picked_again_is_read_again(self):
        first, second = b"ServiceKind,BodyCareBand\n0,2\n", b"ServiceKind,LifeSupportBand\n1,1\n1,0\n"
        path = self.write("same.csv", first)
        self.pick(path)
        self.assertEqual(self.download()[1], native(first, "cp932"))
        self.write("same.csv", second)
        self.driver.find_element(By.ID, "batch-file").send_keys(path)
        self.give_up_the_result()
        WebDriverWait(self.driver, 30).until(lambda d: d.find_elements(By.ID, "batch-download") and
                                             "2 件を読み込みました" in d.find_element(By.ID, "batch-result").text)
        self.assertEqual(self.download()[1], native(second, "cp932"))

    def test_another_encoding_reads_the_file_again(self):
        data = MIXED.replace("\ufeff", "").encode("cp932")
        self.pick(self.write("encoding.csv", data))
        self.assertIn("Shift_JIS (CP932) として読み込みました", self.result_text())
        old_link = self.driver.find_element(By.ID, "batch-download").get_attribute("href")
        self.driver.find_element(By.CSS_SELECTOR, "#batch-encoding option[value='utf-8']").click()
        WebDriverWait(self.driver, 30).until(lambda d: "UTF-8 として読み込みました" in d.find_element(By.ID, "batch-result").text)
        self.assertEqual(self.download()[1], native(data, "utf-8"))
        self.assertEqual(self.driver.execute_async_script(
            "fetch(arguments[0]).then(() => arguments[1]('kept'), () => arguments[1]('revoked'))", old_link),
            "revoked", "the old result is gone with its run")

    def test_a_file_dropped_during_a_run_is_answered_and_the_run_goes_on(self):
        self.start_slow_run("first.csv")
        self.driver.execute_script("""
            const transfer = new DataTransfer();
            transfer.items.add(new File(['ServiceKind\\n0\\n'], 'second.csv', { type: 'text/csv' }));
            document.getElementById('drop-zone').dispatchEvent(
                new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));""")
        self.assertIn("前のファイルを処理しています", self.result_text())
        self.driver.execute_script("window.ippatsumaruChunkBytes = 0")
        WebDriverWait(self.driver, 120).until(lambda d: d.find_elements(By.ID, "batch-download"))
        self.assertEqual(self.download()[0], "first_コード付き.csv")

    def test_a_screen_reader_hears_the_start_and_the_end_not_every_step(self):
        self.driver.execute_script("""
            window.heard = [];
            new MutationObserver(() => window.heard.push(document.getElementById('batch-status').textContent))
                .observe(document.getElementById('batch-status'), { childList: true, characterData: true, subtree: true });""")
        self.pick(self.write("visits.csv", self.visits()), chunk=1 << 20)
        heard = self.driver.execute_script("return window.heard")
        self.assertEqual(len(heard), 2, heard)
        self.assertEqual(heard[0], "visits.csv の処理を始めました。")
        self.assertTrue(heard[1].startswith("visits.csv の処理が終わりました。300000 件を読み込みました"), heard[1])
        live = self.driver.execute_script(
            "let e = document.getElementById('batch-count'); const found = [];"
            "for (; e; e = e.parentElement) if (e.getAttribute('aria-live') || e.getAttribute('role') === 'status')"
            " found.push(e.id); return found;")
        self.assertEqual(live, [], "the running count is no live region")
        self.assertEqual(self.driver.find_element(By.ID, "batch-count").get_attribute("textContent"),
                         "300000 件処理済み（100%）")

    def test_cp932_with_only_half_width_kana_is_read_as_cp932(self):
        data = "ServiceKind,LifeSupportBand,client\r\n1,1,ﾆｼ\r\n1,0,ﾐｷ\r\n".encode("cp932")
        data.decode("utf-8")  # valid UTF-8 by accident
        self.pick(self.write("kana.csv", data))
        self.assertIn("Shift_JIS (CP932) として読み込みました", self.result_text())
        self.assertEqual(self.download()[1], native(data, "cp932"))

    def test_files_that_are_no_csv_are_told_in_plain_japanese(self):
        cases = [("a renamed workbook, cut short", b"PK\x03\x04\x14\x00\x06\x00\x08\x00\x00\x00!\x00\r[Content_Types].xml",
                  "book.csv はブックとして壊れているか、ブックではありません。Excel で開けるか確かめてください。"),
                 ("text with a NUL byte", b"ServiceKind\n0\x00\n", "テキストファイルではありません。CSV ファイルを選んでください。")]
        for label, data, said in cases:
            with self.subTest(label):
                open_page(self.driver)
                self.pick(self.write("book.csv", data))
                self.assertEqual(self.result_text(), said)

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
