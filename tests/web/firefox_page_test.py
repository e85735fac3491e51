"""The page in Firefox ESR: what is drawn (bold text, tick boxes, the
window's colours on screen and on paper), a list near the screen's bottom,
the keyboard's way out of the form, and the batch."""
import os
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from firefox import Firefox  # noqa: E402
from pictures import Picture, fill_colours, tick_box  # noqa: E402

PAGE = "file://" + os.path.abspath(os.environ.get("IPPATSUMARU_PAGE", "build/web/ippatsumaru.html"))
CLI = os.environ.get("IPPATSUMARU_CLI", "build/dev/src/ippatsumaru-cli")
TAB = "\ue004"
WINDOW = (0xFF, 0xFD, 0xAA)
TEAL = (0x00, 0x80, 0x80)

RECT_JS = """const e = document.getElementById(arguments[0]);
const r = e.tagName === 'INPUT' ? e.getBoundingClientRect()
                                : (() => { const g = document.createRange(); g.selectNodeContents(e); return g.getBoundingClientRect(); })();
return [r.left, r.top, r.width, r.height];"""


class FirefoxPageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.browser = Firefox(900, 900)
        cls.folder = tempfile.mkdtemp(prefix="ippatsumaru-firefox-batch-")

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()

    def setUp(self):
        self.browser.get(PAGE)
        deadline = time.time() + 30
        while not self.browser.execute("return document.body.dataset.ready === 'true'"):
            self.assertLess(time.time(), deadline, "the page did not get ready")
            time.sleep(0.05)

    def js(self, script, *args):
        return self.browser.execute(script, *args)

    def pick(self, name, index):
        self.browser.click("#" + name)
        self.browser.click("#%s-option-%d" % (name, index))

    def shot(self):
        path = os.path.join(self.folder, "shot.png")
        self.browser.screenshot(path)
        return Picture(path)

    def focused(self):
        return self.js("const a = document.activeElement; const c = a.closest('.ctl'); return c ? c.id : a.id;")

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
        self.pick("cmbService", 0)
        self.pick("cmbShintai", 2)
        for ticked in (False, True):
            with self.subTest(ticked=ticked):
                if ticked:
                    self.browser.click("#chk2ninn-box")
                self.assertEqual(self.js("return document.getElementById('chk2ninn-box').checked"), ticked)
                x, y, w, h = self.js(RECT_JS, "chk2ninn-box")
                pixel = self.shot()
                frame, tick, white = tick_box(pixel, x, y, w, h)
                self.assertLess(frame, 0x60, "a dark frame")
                self.assertEqual(tick, ticked, "the tick inside")
                self.assertTrue(white, "on white")

    def test_a_list_near_the_bottom_of_the_screen_opens_upward(self):
        self.browser.set_window_size(1093, 520)
        try:
            self.pick("cmbService", 0)
            self.pick("cmbShintai", 2)
            self.js("document.getElementById('cmbJigyouKasan').scrollIntoView(false)")
            self.browser.click("#cmbJigyouKasan")
            box, popup, height = self.js(
                "const r = (id) => document.getElementById(id).getBoundingClientRect();"
                "return [r('cmbJigyouKasan').top, r('cmbJigyouKasan-popup').bottom, window.innerHeight];")
            self.assertLessEqual(popup, box + 1)
            self.assertLessEqual(popup, height)
        finally:
            self.browser.set_window_size(900, 900)

    def test_the_keyboard_leaves_the_form_at_its_last_control(self):
        self.assertEqual(self.focused(), "cmbService")
        self.browser.press(TAB, TAB, TAB, TAB)
        self.assertEqual(self.focused(), "txtmail")
        self.browser.press(TAB)
        self.assertEqual(self.focused(), "batch-file")
        self.browser.press(TAB, shift=True)
        self.assertEqual(self.focused(), "txtmail")

    def test_a_printout_keeps_the_window_s_colours(self):
        colours = fill_colours(self.browser.print_pdf())
        self.assertIn(TEAL, colours)
        self.assertIn(WINDOW, colours)

    def test_the_batch_gives_the_command_line_s_bytes_and_reads_a_file_again(self):
        path = os.path.join(self.folder, "visits.csv")
        for data in (b"ServiceKind,BodyCareBand,TwoCarers\r\n0,2,1\r\n0,8,\r\n", b"ServiceKind,LifeSupportBand\n1,1\n"):
            with self.subTest(data=data):
                with open(path, "wb") as f:
                    f.write(data)
                self.js("const old = document.getElementById('batch-download'); if (old) old.id = 'old-download';")
                self.browser.send_keys("#batch-file", path)
                deadline = time.time() + 60
                while not self.js("return !!document.getElementById('batch-download')"):
                    self.assertLess(time.time(), deadline, self.js("return document.getElementById('batch-result').textContent"))
                    time.sleep(0.05)
                output = self.browser.execute_async(
                    "const done = arguments[arguments.length - 1]; const reader = new FileReader();"
                    "reader.onload = () => done(Array.from(new Uint8Array(reader.result)));"
                    "reader.readAsArrayBuffer(document.getElementById('batch-download').ippatsumaruOutput);")
                expected = subprocess.run([CLI, "batch", "--encoding", "cp932"], input=data, capture_output=True).stdout
                self.assertEqual(bytes(output), expected)


if __name__ == "__main__":
    unittest.main(verbosity=2)
