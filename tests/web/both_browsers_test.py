"""The page's checks that hold in every browser, run in the one that
IPPATSUMARU_BROWSER names (chromium or firefox): what is drawn (the window's
colours, bold text, tick boxes) on screen and on paper, a list near the
screen's bottom, the keyboard's way into and out of the form, a screen
reader's view of it, and the batch: bytes equal to the command line's, one
version of a file, a result kept until it is given up, honest progress and
a cancel that stops the work."""
import os
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_driver import ARROW_DOWN, ENTER, ESCAPE, TAB, cpu_seconds, open_browser  # noqa: E402
from pictures import Picture, fill_colours, tick_box  # noqa: E402

CLI = os.environ.get("IPPATSUMARU_CLI", "build/sanitize/src/ippatsumaru-cli")
# axe-core, the page's accessibility audit, from the lock file's pinned version.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "audit", "node_modules", "axe-core",
                       "axe.min.js"), encoding="utf-8") as axe_source:
    AXE = axe_source.read()
WINDOW = (0xFF, 0xFD, 0xAA)
TEAL = (0x00, 0x80, 0x80)

RECT_JS = """const e = document.getElementById(arguments[0]);
const r = e.tagName === 'INPUT' ? e.getBoundingClientRect()
                                : (() => { const g = document.createRange(); g.selectNodeContents(e); return g.getBoundingClientRect(); })();
return [r.left, r.top, r.width, r.height];"""


def native(data, encoding="auto"):
    # From a file: the command line reads no pipe twice, as auto would.
    with tempfile.TemporaryFile() as f:
        f.write(data)
        f.seek(0)
        return subprocess.run([CLI, "batch", "--encoding", encoding, "--bom"], stdin=f, capture_output=True).stdout


def visits(records):
    return subprocess.run(["bench/make-visits.sh", str(records)], capture_output=True, check=True).stdout


class BothBrowsersTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.page = open_browser()
        cls.folder = tempfile.mkdtemp(prefix="ippatsumaru-%s-" % cls.page.name)

    @classmethod
    def tearDownClass(cls):
        cls.page.quit()
        subprocess.run(["rm", "-rf", cls.folder])

    def setUp(self):
        self.page.open()

    def js(self, script, *args):
        return self.page.js(script, *args)

    def shot(self):
        path = os.path.join(self.folder, "shot.png")
        self.page.screenshot(path)
        return Picture(path)

    def write(self, name, data):
        path = os.path.join(self.folder, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def result_text(self):
        return self.js("return document.getElementById('batch-result').textContent")

    def run_file(self, path, answer=None):
        """Picks a file and waits for its run to end; `answer` is what the
        user says when asked whether to give up a result not yet saved."""
        self.js("window.lastResult = document.getElementById('batch-result').firstChild;")
        self.page.send_keys("#batch-file", path)
        if answer is not None:
            self.page.wait(lambda: self.page.alert_text(), 5, "no question was asked")
            self.page.answer_alert(answer)
            if not answer:
                return
        self.page.wait(lambda: self.js(
            "return document.getElementById('batch-running').hidden &&"
            " document.getElementById('batch-result').firstChild !== window.lastResult"), 120, self.result_text)

    def download(self):
        return bytes(self.page.js_async(
            "const done = arguments[arguments.length - 1]; const reader = new FileReader();"
            "reader.onload = () => done(Array.from(new Uint8Array(reader.result)));"
            "reader.readAsArrayBuffer(document.getElementById('batch-download').ippatsumaruOutput);"))

    # --- what is drawn ----------------------------------------------------
    def test_the_start_state_in_the_window_s_colours(self):
        pixel = self.shot()
        # The body has a 16-pixel margin; positions are the form's own plus that.
        probes = {"teal strip": ((16 + 200, 16 + 30), TEAL), "strip frame": ((16 + 200, 16 + 12), (0xAE, 0xAE, 0x00)),
                  "window background": ((16 + 50, 16 + 150), WINDOW), "kind list": ((16 + 300, 16 + 108), (255, 255, 255))}
        for name, (point, colour) in probes.items():
            with self.subTest(name):
                self.assertTrue(all(abs(a - b) <= 8 for a, b in zip(pixel(*point), colour)), pixel(*point))

    def test_bold_text_is_drawn_bold(self):
        # A bold caption carries clearly more ink than the same text drawn
        # regular (Chromium's own bold: about half as much again).
        for name in ("Label1", "Label9"):
            with self.subTest(name):
                ink = {}
                for weight in ("", "normal"):
                    self.js("const s = document.getElementById(arguments[0]).style;"
                            "s.fontWeight = arguments[1]; s.webkitTextStroke = arguments[1] ? '0px' : '';", name, weight)
                    x, y, w, h = self.js(RECT_JS, name)
                    background = WINDOW if name == "Label1" else TEAL
                    ink[weight or "bold"] = self.shot().ink(x - 2, y - 1, w + 6, h + 2, background)
                self.assertGreater(ink["bold"], 1.4 * ink["normal"], ink)

    def test_a_tick_box_keeps_its_frame_ticked_or_not(self):
        self.page.pick("cmbService", 0)
        self.page.pick("cmbShintai", 2)
        for ticked in (False, True):
            with self.subTest(ticked=ticked):
                if ticked:
                    self.page.click("#chk2ninn-box")
                self.assertEqual(self.js("return document.getElementById('chk2ninn-box').checked"), ticked)
                x, y, w, h = self.js(RECT_JS, "chk2ninn-box")
                frame, tick, white = tick_box(self.shot(), x, y, w, h)
                self.assertLess(frame, 0x60, "a dark frame")
                self.assertEqual(tick, ticked, "the tick inside")
                self.assertTrue(white, "on white")

    def test_a_list_near_the_bottom_of_the_screen_opens_upward(self):
        # A 1366 x 768 laptop at 125 %: about 1093 x 520 pixels for the page.
        self.page.set_window_size(1093, 520)
        try:
            self.page.pick("cmbService", 0)
            self.page.pick("cmbShintai", 2)
            self.js("document.getElementById('cmbJigyouKasan').scrollIntoView(false)")
            self.page.click("#cmbJigyouKasan")
            box, popup, height = self.js(
                "const r = (id) => document.getElementById(id).getBoundingClientRect();"
                "return [r('cmbJigyouKasan').top, r('cmbJigyouKasan-popup').bottom, window.innerHeight];")
            self.assertLessEqual(popup, box + 1, "the list stands above its box")
            self.assertLessEqual(popup, height)
            self.page.press(ARROW_DOWN, ENTER)
            self.assertEqual(self.js("return document.getElementById('cmbJigyouKasan').dataset.selection"), "1")
        finally:
            self.page.set_window_size(900, 900)

    def test_a_printout_keeps_the_window_s_colours(self):
        self.page.pick("cmbService", 0)
        self.page.pick("cmbShintai", 2)
        colours = fill_colours(self.page.print_pdf())
        self.assertIn(TEAL, colours, "the teal strip")
        self.assertIn(WINDOW, colours, "the yellow window")

    def test_the_focus_shows_as_a_ring_a_clerk_can_see(self):
        # At least 2 pixels, and 3 to 1 against the ground it is drawn on.
        def luminance(rgb):
            def linear(c):
                c /= 255
                return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
            r, g, b = (linear(c) for c in rgb)
            return 0.2126 * r + 0.7152 * g + 0.0722 * b

        self.page.pick("cmbService", 0)
        self.page.pick("cmbShintai", 8)
        for name in ("cmbService", "chk2ninn-box", "Edit1", "txtmail", "txtCode"):
            with self.subTest(name):
                width, colour = self.js(
                    "const e = document.getElementById(arguments[0]); e.focus();"
                    "const s = getComputedStyle(e); return [parseFloat(s.outlineWidth), s.outlineColor];", name)
                self.assertGreaterEqual(width, 2)
                rgb = tuple(int(v) for v in colour[colour.index("(") + 1:colour.index(")")].split(",")[:3])
                light, dark = sorted((luminance(rgb), luminance(WINDOW)), reverse=True)
                self.assertGreaterEqual((light + 0.05) / (dark + 0.05), 3, colour)

    # --- the keyboard and a screen reader ---------------------------------
    def test_tab_comes_into_the_form_at_its_ends_whatever_was_used_before(self):
        self.assertEqual(self.page.focused(), "cmbService")
        self.page.press(TAB, TAB, TAB, TAB)
        self.assertEqual(self.page.focused(), "txtmail")
        self.page.press(TAB)
        self.assertEqual(self.page.focused(), "find-code", "the lookup's button is next")
        self.page.press(TAB, shift=True)
        self.assertEqual(self.page.focused(), "txtmail", "Shift+Tab comes back in at the form's last control")
        # A search with the focus deep inside, then out of the form and in again.
        self.page.pick("cmbService", 0)
        self.page.pick("cmbShintai", 2)
        self.page.click("#btnSerch")
        self.assertEqual(self.page.focused(), "cmbShintai")
        # A stop before the form stands for the page's start.
        self.js("document.body.insertAdjacentHTML('afterbegin', '<button id=\"before\">x</button>');"
                "document.getElementById('before').focus();")
        self.page.press(TAB)
        self.assertEqual(self.page.focused(), "cmbService", "Tab from the page's start comes in at the first control")
        self.js("document.getElementById('find-code').focus()")
        self.page.press(TAB, shift=True)
        self.assertEqual(self.page.focused(), "txtmail", "Shift+Tab from below comes in at the last control")

    def test_a_screen_reader_finds_nothing_the_window_hides(self):
        # At start the additions panel lies below the window's edge.
        hidden = ("return [...arguments].map((id) =>"
                  " document.getElementById(id).closest('[aria-hidden=\"true\"]') !== null);")
        self.assertEqual(self.js(hidden, "Label4", "Label5", "chk3kyuu", "chk2ninn", "cmbTimeKasan"), [True] * 5)
        self.assertEqual(self.js(hidden, "Label1", "cmbService", "txtCode", "txtCode-caption"), [False] * 4)
        self.page.pick("cmbService", 0)
        self.page.pick("cmbShintai", 2)
        self.assertEqual(self.js(hidden, "Label4", "chk2ninn", "cmbTimeKasan"), [False] * 3)
        # The hospital ride's panel covers the band row and its caption.
        self.page.pick("cmbService", 2)
        self.assertEqual(self.js(hidden, "Label2", "cmbShintai"), [True, True])

    def test_every_search_is_announced_the_same_one_again_too(self):
        self.js("window.heard = []; new MutationObserver(() => {"
                " const t = document.getElementById('result-status').textContent; if (t) window.heard.push(t); })"
                ".observe(document.getElementById('result-status'), { childList: true, characterData: true, subtree: true });")
        self.page.pick("cmbService", 0)
        self.page.pick("cmbShintai", 2)
        for _ in range(2):
            self.page.click("#btnSerch")
            time.sleep(0.2)
        heard = self.page.wait(lambda: (lambda h: h if len(h) >= 2 else None)(self.js("return window.heard")), 5,
                               lambda: str(self.js("return window.heard")))
        self.assertEqual(heard, ["検索結果：サービスコード 111311、サービス名称 身体介護3、単位数 584"] * 2)

    # --- from a code to its visit -----------------------------------------
    def finder(self):
        return self.js("const v = (id) => document.getElementById(id).value;"
                       "return {open: document.getElementById('finder').open, name: v('finder-name'),"
                       " units: v('finder-units'), code: v('finder-code'),"
                       " message: document.getElementById('finder-message').textContent,"
                       " choices: [...document.getElementById('finder-choices').children].map((o) => o.textContent),"
                       " selected: [...document.getElementById('finder-choices').children].map("
                       "(o) => o.getAttribute('aria-selected') === 'true')};")

    def form_shows(self):
        return self.js("const t = (id) => document.querySelector('#' + id + ' .value').textContent;"
                       "const v = (id) => document.getElementById(id).value;"
                       "return [t('cmbService'), t('cmbShintai'), document.getElementById('chk2ninn-box').checked,"
                       " t('cmbTimeKasan'), v('txtCode'), v('txtName'), v('txtTanka')];")

    def test_a_code_typed_in_the_lookup_box_fills_the_form_and_searches(self):
        self.page.click("#find-code")
        self.assertTrue(self.finder()["open"])
        self.assertEqual(self.page.focused(), "finder-code")
        self.page.press("1", "1", "1", "a", "3", "2")  # a letter goes nowhere
        self.assertEqual(self.finder()["name"], "")
        self.page.press("2")
        box = self.finder()
        self.assertEqual((box["code"], box["name"], box["units"]), ("111322", "身体介護3･2人･夜朝", "1,460"))
        self.assertEqual(box["choices"], ["イ．身体介護が中心／１時間以上１時間半未満／２人の介護員等／夜間早朝の場合"])
        self.assertEqual(box["selected"], [True])
        # Enter from the list of sets as from the code.
        self.page.press(TAB)
        self.assertEqual(self.page.focused(), "finder-choices")
        self.page.press(ENTER)
        self.assertFalse(self.finder()["open"])
        self.assertEqual(self.page.focused(), "find-code", "back on the button that opened the box, as after Escape")
        self.assertEqual(self.form_shows(), ["イ．身体介護が中心", "１時間以上１時間半未満", True, "夜間早朝の場合",
                                             "111322", "身体介護3･2人･夜朝", "1,460"])
        self.page.wait(lambda: self.js("return document.getElementById('result-status').textContent") ==
                       "検索結果：サービスコード 111322、サービス名称 身体介護3･2人･夜朝、単位数 1,460", 5,
                       "the filled search was not announced")

    def times_box(self):
        return self.js("const v = (id) => document.getElementById(id).value;"
                       "return {open: document.getElementById('times').open, minutes: v('times-minutes'),"
                       " bandCaption: document.getElementById('times-bandCaption').textContent, band: v('times-band'),"
                       " addition: v('times-addition'), message: document.getElementById('times-message').textContent,"
                       " spoken: document.getElementById('times-status').textContent};")

    def test_clock_times_typed_in_their_box_fill_the_form_and_search(self):
        self.page.click("#enter-times")
        self.assertTrue(self.times_box()["open"])
        self.assertEqual(self.times_box()["message"], "先にサービス内容を選んでください。")
        self.page.press(ENTER)
        self.assertTrue(self.times_box()["open"], "Enter with no kind closes nothing")
        self.page.press(ESCAPE)
        self.assertFalse(self.times_box()["open"])

        self.page.pick("cmbService", 0)
        self.page.click("#enter-times")
        self.assertEqual(self.page.focused(), "times-start")
        self.page.press(*"18:30")
        self.assertEqual(self.times_box()["minutes"], "", "nothing before both times")
        self.page.press(TAB)
        self.assertEqual(self.page.focused(), "times-end")
        # A problem is heard when it arises, not again at each key while it stands.
        self.page.press("1")
        self.assertEqual(self.times_box()["spoken"], "終了時刻: 「1」は時刻として読めません。")
        self.page.press("9", ":")
        self.assertEqual(self.times_box()["message"], "終了時刻: 「19:」は時刻として読めません。")
        self.assertEqual(self.times_box()["spoken"], "終了時刻: 「1」は時刻として読めません。")
        self.page.press(*"40")
        box = self.times_box()
        self.assertEqual((box["minutes"], box["bandCaption"], box["band"], box["addition"]),
                         ("70 分", "身体介護中心時間：", "１時間以上１時間半未満", "夜間早朝の場合"))
        self.assertEqual(box["spoken"],
                         "サービス提供時間 70 分、身体介護中心時間 １時間以上１時間半未満、時間帯加算 夜間早朝の場合")
        self.page.press(ENTER)
        self.assertFalse(self.times_box()["open"])
        self.assertEqual(self.page.focused(), "enter-times", "back on the button that opened the box")
        self.assertEqual(self.form_shows(), ["イ．身体介護が中心", "１時間以上１時間半未満", False, "夜間早朝の場合",
                                             "111312", "身体介護3･夜朝", "730"])

    def test_an_unknown_code_or_escape_changes_nothing(self):
        self.page.pick("cmbService", 2)
        self.page.click("#btnSerch")
        before = self.form_shows()
        self.page.click("#find-code")
        self.page.press(*"999999")
        self.assertEqual(self.finder()["message"], "このサービスコードはありません。")
        self.page.press(ENTER)
        self.assertTrue(self.finder()["open"], "Enter with an unknown code closes nothing")
        self.page.press(ESCAPE)
        self.assertFalse(self.finder()["open"])
        self.assertEqual(self.form_shows(), before)

    def test_the_result_line_reaches_the_clipboard_or_is_held_out_selected(self):
        self.assertTrue(self.js("return document.getElementById('copy-result').disabled"), "nothing to copy yet")
        self.page.click("#find-code")
        self.page.press(*"111322")
        self.page.press(ENTER)
        self.page.click("#copy-result")
        line = "111322\t身体介護3･2人･夜朝\t1460"
        self.page.wait(lambda: self.js("return document.getElementById('copy-status').textContent") == "コピーしました：サービスコード 111322、サービス名称 身体介護3･2人･夜朝、単位数 1,460",
                       5, lambda: self.js("return document.getElementById('copy-status').textContent"))
        self.assertEqual(self.page.clipboard(), line)
        # A browser that refuses the clipboard: the line shown, selected, for Ctrl+C.
        self.js("navigator.clipboard.writeText = () => Promise.reject(new Error('refused'));")
        self.page.click("#copy-result")
        self.page.wait(lambda: self.js("return !document.getElementById('copy-fallback').hidden"), 5,
                       "no line held out")
        self.assertEqual(self.js("const f = document.getElementById('copy-fallback');"
                                 "return [f.value, f.selectionStart, f.selectionEnd, document.activeElement === f];"),
                         [line, 0, len(line), True])
        # After a changed condition nothing is copied until the next search.
        self.js("navigator.clipboard.writeText = (text) => { window.copied = text; return Promise.resolve(); };")
        self.page.pick("cmbShintai", 1)
        self.page.click("#copy-result")
        self.page.wait(lambda: "変更する前の条件" in self.js("return document.getElementById('copy-status').textContent"),
                       5, lambda: self.js("return document.getElementById('copy-status').textContent"))
        self.assertIsNone(self.js("return window.copied || null"))
        self.assertEqual(self.form_shows()[4], "111322", "the fields keep the last answer")

    # --- WCAG 2.1 AA -------------------------------------------------------
    def audit(self):
        """The violations axe-core finds with the WCAG 2.1 A and AA rules and
        its best practices, each as its rule and the first nodes it names."""
        if not self.js("return !!window.axe"):
            self.js(AXE + "\nwindow.axe = axe;")
        return self.page.js_async(
            "const done = arguments[arguments.length - 1];"
            "axe.run(document, {runOnly: {type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa',"
            " 'best-practice']}}).then((r) => done(r.violations.concat("
            # What it leaves for review on ARIA is a fault of ours too (a name
            # on the wrong element, a list named that is not there).
            "  r.incomplete.filter((v) => v.id.startsWith('aria-'))).map((v) => v.id + ': ' +"
            " v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(', '))), (e) => done(['axe failed: ' + e]));")

    def test_no_wcag_violation_in_the_five_states(self):
        self.assertEqual(self.audit(), [], "the start state")
        self.page.pick("cmbService", 0)
        self.page.pick("cmbShintai", 2)
        self.page.click("#btnSerch")
        self.assertEqual(self.audit(), [], "after a search")
        self.page.click("#cmbTimeKasan")
        self.assertTrue(self.js("return !!document.querySelector('.popup')"), "the list opened")
        self.assertEqual(self.audit(), [], "with a list open")
        self.page.press(ESCAPE)
        self.page.click("#find-code")
        self.page.press(*"111322")
        self.assertEqual(self.audit(), [], "with the lookup box open")
        self.page.press(ESCAPE)
        self.page.open()
        self.page.click("#btnSerch")
        self.page.wait(lambda: self.js("return document.getElementById('warning').open"), 5, "no warning")
        self.assertEqual(self.audit(), [], "with a warning showing")

    # --- the batch --------------------------------------------------------
    def test_the_batch_gives_the_command_line_s_bytes(self):
        for data in (b"ServiceKind,BodyCareBand,TwoCarers\r\n0,2,1\r\n0,8,\r\n", b"ServiceKind,LifeSupportBand\n1,1\n"):
            with self.subTest(data=data):
                self.page.open()
                self.run_file(self.write("visits.csv", data))
                self.assertEqual(self.download(), native(data, "cp932"))

    def test_a_workbook_comes_back_as_the_command_line_writes_it(self):
        sheets = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "batch", "files", "sheets")
        for name in ("month-calc.xlsx", "month-macros.xlsm"):
            with self.subTest(name):
                with open(os.path.join(sheets, name), "rb") as f:
                    book = f.read()
                self.page.open()
                self.run_file(self.write(name, book))
                link = self.js("return document.getElementById('batch-download').download")
                stem, extension = os.path.splitext(name)
                self.assertEqual(link, stem + "_コード付き" + extension)
                self.assertIn("シート「1月」を読み込みました。", self.result_text())
                with tempfile.TemporaryDirectory() as folder:
                    given = os.path.join(folder, name)
                    with open(given, "wb") as f:
                        f.write(book)
                    subprocess.run([CLI, "batch", given], capture_output=True, check=True)
                    with open(os.path.join(folder, stem + "_コード付き" + extension), "rb") as f:
                        self.assertEqual(self.download(), f.read())
        # A workbook that is none is told, and gives no file.
        self.page.open()
        with open(os.path.join(sheets, "month.xls"), "rb") as f:
            self.run_file(self.write("old.xls", f.read()))
        self.assertIn("old.xls は Excel 97-2003 の形式（.xls）のブックで、読み込めません。", self.result_text())
        self.assertIsNone(self.js("return document.getElementById('batch-download')"))

    def test_an_office_s_japanese_sheet_and_the_template_come_back_in_japanese(self):
        sheet = ("利用者名,サービス内容,身体介護中心時間,２人の介護員等,時間帯加算\r\n"
                 "佐藤,イ．身体介護が中心,１時間以上１時間半未満,○,夜間早朝の場合\r\n").encode()
        self.run_file(self.write("office.csv", sheet))
        out = self.download()
        self.assertEqual(out, native(sheet))
        self.assertIn("状態,サービスコード,サービス名称,単位数,メッセージ\r\n".encode(), out)
        self.assertIn(",正常,111322,身体介護3･2人･夜朝,1460,\r\n".encode(), out)
        # The template the page offers is the command line's, and runs clean.
        for link, encoding in (("template-utf8", "utf-8"), ("template-cp932", "cp932")):
            with self.subTest(encoding):
                offered = bytes(self.page.js_async(
                    "const done = arguments[arguments.length - 1]; const reader = new FileReader();"
                    "reader.onload = () => done(Array.from(new Uint8Array(reader.result)));"
                    "reader.readAsArrayBuffer(document.getElementById(arguments[0]).ippatsumaruOutput);", link))
                made = subprocess.run([CLI, "batch", "--template", "--encoding", encoding], capture_output=True,
                                      check=True).stdout
                self.assertEqual(offered, made)
                self.page.open()
                self.run_file(self.write("template-%s.csv" % encoding, offered))
                self.assertNotIn("エラー", self.result_text().replace("エラー 0 件", ""))
                self.assertIn("正常 7 件", self.result_text())
        # The table of columns names each column in both words.
        rows = self.js("return [...document.querySelectorAll('#batch-columns tbody tr')]"
                       ".map((r) => [...r.cells].slice(0, 2).map((c) => c.textContent))")
        self.assertIn(["２人の介護員等", "TwoCarers"], rows)
        self.assertEqual(len(rows), 12)

    def test_a_result_not_saved_is_given_up_only_when_the_user_says_so(self):
        first = self.write("first.csv", b"ServiceKind,BodyCareBand\n0,2\n")
        self.run_file(first)
        link = self.js("return document.getElementById('batch-download').href")
        for label, path in (("another file", self.write("second.png", b"\x89PNG\r\n\x1a\n\x00\x00")),
                            ("the same file", first)):
            with self.subTest(label):
                self.run_file(path, answer=False)
                self.assertEqual(self.js("return document.getElementById('batch-download').href"), link,
                                 "キャンセル keeps the result and its link")
                self.assertEqual(self.download(), native(b"ServiceKind,BodyCareBand\n0,2\n"))
        self.run_file(self.write("third.csv", b"ServiceKind\n2\n"), answer=True)
        self.assertEqual(self.download(), native(b"ServiceKind\n2\n"))

    def test_a_file_saved_again_during_a_run_gives_one_version_or_a_message(self):
        # The same size, two bytes changed, while the run reads it in small pieces.
        old = visits(1000000)
        new = bytearray(old)
        at = len(old) * 3 // 4
        at = old.index(b"\n", at) + 1
        new[at:at + 2] = b"1," if old[at:at + 2] != b"1," else b"2,"
        path = self.write("month.csv", old)
        self.js("window.ippatsumaruChunkBytes = 16384")
        self.page.send_keys("#batch-file", path)
        self.page.wait(lambda: "件処理済み" in self.js("return document.getElementById('batch-count').textContent"),
                       60, "the run never started")
        self.assertFalse(self.js("return document.getElementById('batch-running').hidden"),
                         "saved again while the run is reading it")
        with open(path, "r+b") as f:
            f.write(bytes(new))
        self.page.wait(lambda: self.js("return document.getElementById('batch-running').hidden"), 300)
        if self.js("return !!document.getElementById('batch-download')"):
            self.assertIn(self.download(), (native(old, "auto"), native(bytes(new), "auto")),
                          "a download is the output of one version")
        else:
            self.assertRegex(self.result_text(), "保存し直されました|ファイルを最後まで読めませんでした")

    def test_progress_moves_with_the_work_from_the_first_piece(self):
        self.js("window.counted = []; new MutationObserver(() => window.counted.push("
                "document.getElementById('batch-count').textContent)).observe(document.getElementById('batch-count'),"
                " { childList: true, characterData: true, subtree: true });")
        self.js("window.ippatsumaruChunkBytes = 1 << 20")
        self.run_file(self.write("month.csv", visits(300000)))
        counted = self.js("return window.counted")
        running = [int(c[c.index("（") + 1:c.index("%")]) for c in counted if "件処理済み" in c]
        self.assertGreaterEqual(len(running), 10, counted)
        self.assertEqual(running, sorted(running), "it only moves forward")
        self.assertLess(running[0], 20, "from the first pieces on")
        records = [int(c.split(" ")[0]) for c in counted if "件処理済み" in c]
        self.assertEqual(records, sorted(records))

    def test_cancel_stops_the_work(self):
        self.js("window.ippatsumaruChunkBytes = 1 << 20")
        # Long enough that, not stopped, the work would go on past the 3 s below.
        path = self.write("month.csv", visits(4000000))
        self.page.send_keys("#batch-file", path)
        self.page.wait(lambda: "件処理済み" in self.js("return document.getElementById('batch-count').textContent"),
                       60, "the run never started")
        self.page.click("#batch-cancel")
        time.sleep(0.5)  # the worker's end and its memory given back
        before = cpu_seconds(self.page.pid())
        time.sleep(3)
        spent = cpu_seconds(self.page.pid()) - before
        self.assertIn("中止しました", self.result_text())
        # Work not stopped takes a whole core, about 3 s of these 3 s; the
        # browser itself, idle on a busy machine, was seen to take 0.3 s.
        self.assertLess(spent, 1.0, "CPU seconds spent in the 3 s after 中止")


if __name__ == "__main__":
    unittest.main(verbosity=2)
