"""The page in a real browser, driven only by clicks and key presses."""
import os
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "recording"))

from browser import chromium, open_page, requested_urls  # noqa: E402
from recording import read_sessions  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.support import expected_conditions  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

TOO_FEW = "4時間以上サービスの身体介護中心提供時間には、\n240分以上を入力してください。"
NOT_A_NUMBER = "4時間以上サービスの身体介護中心提供時間に、\n数値を入力してください。"
INCOMPLETE = "サービスコードが取得出来ませんでした。\n検索条件を見直してください。"

# What the page shows, in the recordings' terms, read from the DOM alone.
SNAPSHOT_JS = r"""
const form = document.getElementById('Form1');
const s = {};
const frame = 31;
s['H'] = String(Math.round(parseFloat(form.style.height)) + frame);
const active = document.activeElement;
s['focus'] = 'none';
const esc = (t) => t === '' ? '\\e' : t.replace(/\\/g, '\\\\').replace(/ /g, '\\s').replace(/\t/g, '\\t')
  .replace(/\n/g, '\\n').replace(/\r/g, '\\r').replace(/\|/g, '\\p').replace(/=/g, '\\q');
const geometry = (e) => [e.style.left, e.style.top, e.style.width, e.style.height].map((v) => String(parseInt(v, 10))).join(',');
for (const e of form.querySelectorAll('.ctl[id]')) {
  const name = e.id;
  if (name.endsWith('-caption')) continue;
  if (active === e || (active && e.contains(active))) s['focus'] = name;
  s[name + '.g'] = geometry(e);
  s[name + '.v'] = e.style.display === 'none' ? '0' : '1';
  if (e.classList.contains('label')) s[name + '.t'] = esc(e.textContent);
  if (e.classList.contains('list')) {
    s[name + '.i'] = e.dataset.selection;
    const items = JSON.parse(e.dataset.items);
    s[name + '.items'] = items.length === 0 ? '\\e' : items.map(esc).join('|');
  }
  if (e.classList.contains('tick')) {
    s[name + '.c'] = e.querySelector('input').checked ? '1' : '0';
    s[name + '.t'] = esc(e.textContent);
  }
  if (e.tagName === 'INPUT') s[name + '.t'] = esc(e.value);
  if (e.tagName === 'A') s[name + '.t'] = esc(e.textContent);
  const caption = document.getElementById(name + '-caption');
  if (caption) { s[name + '.caption.g'] = geometry(caption); s[name + '.caption.t'] = esc(caption.textContent); }
}
return s;
"""


class PageTest(unittest.TestCase):
    driver = None

    @classmethod
    def setUpClass(cls):
        cls.driver = chromium()

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()

    def setUp(self):
        self.driver.get_log("performance")
        open_page(self.driver)
        self.warnings = []

    # --- what a person does ---------------------------------------------
    def el(self, name):
        return self.driver.find_element(By.ID, name)

    def click(self, element_id):
        """A click of the left button at the middle of an element, through the
        browser's own input pipeline (as fast as a script, as real as a mouse)."""
        x, y = self.driver.execute_script(
            "const e = document.getElementById(arguments[0]); e.scrollIntoView({block: 'nearest'});"
            "const r = e.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2];", element_id)
        for kind in ("mousePressed", "mouseReleased"):
            self.driver.execute_cdp_cmd("Input.dispatchMouseEvent",
                                        {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})

    def pick(self, name, index):
        self.click(name)
        self.click(f"{name}-option-{index}")
        self.close_warnings()

    def tick(self, name):
        self.click(name + "-box")
        self.close_warnings()

    def type_minutes(self, text):
        box = self.el("Edit1")
        box.click()
        box.send_keys(Keys.END)
        for _ in range(len(box.get_attribute("value"))):
            box.send_keys(Keys.BACKSPACE)
        box.send_keys(text)

    def search(self):
        self.click("btnSerch")
        self.close_warnings()

    # The keys a person presses on the window, as the browser's input
    # pipeline receives them: (key, code, virtual key, text typed).
    KEYS = {Keys.TAB: ("Tab", "Tab", 9, ""), Keys.ENTER: ("Enter", "Enter", 13, "\r"),
            Keys.ESCAPE: ("Escape", "Escape", 27, ""), Keys.SPACE: (" ", "Space", 32, " "),
            Keys.ARROW_DOWN: ("ArrowDown", "ArrowDown", 40, ""), Keys.ARROW_UP: ("ArrowUp", "ArrowUp", 38, "")}
    MODIFIERS = {Keys.ALT: 1, Keys.SHIFT: 8}

    def press(self, *keys, modifiers=0):
        for key in keys:
            name, code, virtual, text = self.KEYS[key]
            down = {"type": "keyDown" if text else "rawKeyDown", "key": name, "code": code, "modifiers": modifiers,
                    "windowsVirtualKeyCode": virtual, "nativeVirtualKeyCode": virtual}
            if text and not modifiers:
                down["text"] = down["unmodifiedText"] = text
            self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", down)
            self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", dict(down, type="keyUp", text="", unmodifiedText=""))

    def press_with(self, modifier, key):
        self.press(key, modifiers=self.MODIFIERS[modifier])

    def close_warnings(self, key=Keys.ENTER):
        while self.driver.execute_script("return document.getElementById('warning').open"):
            ticked = self.el("chkSeikatu-box").is_selected()
            caption = self.el("warning-caption").text
            self.assertEqual(caption, "警告")
            self.warnings.append((ticked, self.el("warning-text").text))
            self.press(key)

    def shown(self):
        return tuple(self.el(n).get_attribute("value") for n in ("txtCode", "txtName", "txtTanka"))

    def height(self):
        return self.driver.execute_script("return parseFloat(document.getElementById('Form1').style.height)") + 31

    def seen(self, name):
        return self.el(name).is_displayed()

    def in_form(self):
        return self.driver.execute_script("return document.getElementById('Form1').contains(document.activeElement)")

    def focused(self):
        return self.driver.execute_script(
            "const a = document.activeElement; const c = a.closest('.ctl'); return c ? c.id : a.id;")

    # --- paths ------------------------------------------------------------
    def test_start_state(self):
        self.assertEqual(self.driver.title, "サービスコード一発丸《訪問介護編》")
        self.assertEqual(self.height(), 240)
        self.assertEqual(self.driver.execute_script("return document.getElementById('Form1').offsetWidth"), 417)
        self.assertEqual(self.shown(), ("", "", ""))
        self.assertEqual(self.focused(), "cmbService")
        for name in ("cmbShintai", "cmbSeikatu", "Edit1", "chkSeikatu", "cmbServiceTime"):
            self.assertFalse(self.seen(name), name)
        self.assertEqual(self.el("cmbService").get_attribute("aria-label"), "サービス内容")
        self.assertEqual(self.el("cmbService").get_attribute("role"), "combobox")
        self.assertIn("バージョン", self.el("version").text)
        self.assertEqual(self.el("txtmail").get_attribute("href"), self.el("txtmail").text)

    def test_lists_are_white_with_rows_of_18_pixels(self):
        self.el("cmbService").click()
        option = self.el("cmbService-option-0")
        self.assertEqual(option.size["height"], 18)
        self.assertEqual(self.el("cmbService-popup").value_of_css_property("background-color"), "rgba(255, 255, 255, 1)")
        self.assertEqual(self.el("cmbService").value_of_css_property("background-color"), "rgba(255, 255, 255, 1)")

    def test_road_of_one_search(self):
        self.pick("cmbService", 0)
        self.assertEqual(self.height(), 280)
        self.pick("cmbShintai", 2)
        self.assertEqual(self.height(), 480)
        self.tick("chk2ninn")
        self.pick("cmbTimeKasan", 1)
        self.search()
        self.assertEqual(self.warnings, [])
        self.assertEqual(self.shown(), ("111322", "身体介護3･2人･夜朝", "1,460"))
        self.assertEqual(self.el("txtTanka").value_of_css_property("text-align"), "right")

    def test_band_8_with_minutes_and_continuation(self):
        self.pick("cmbService", 0)
        self.pick("cmbShintai", 8)
        self.assertEqual(self.height(), 500)
        self.type_minutes("300")
        self.tick("chkSeikatu")
        self.assertEqual(self.height(), 550)
        self.pick("cmbServiceTime", 0)
        self.pick("cmbJigyouKasan", 2)
        self.search()
        self.assertEqual(self.shown(), ("112871", "身9生1･事Ⅱ", "1,464"))

    def test_life_support_and_hospital_ride(self):
        self.pick("cmbService", 1)
        self.pick("cmbSeikatu", 1)
        self.assertEqual(self.height(), 460)
        self.tick("chk3kyuu")
        self.pick("cmbJigyouKasan", 1)
        self.search()
        self.assertEqual(self.shown(), ("118019", "生活3･3級･事Ⅰ", "245"))
        self.pick("cmbService", 2)
        self.assertEqual(self.height(), 388)
        self.assertFalse(self.seen("chk2ninn"))
        self.pick("cmbJigyouKasan", 3)
        self.search()
        self.assertEqual(self.shown(), ("118171", "通院等乗降介助･事Ⅲ", "110"))

    def test_each_warning_closes_with_enter_and_escape(self):
        cases = [("", NOT_A_NUMBER), ("239", TOO_FEW)]
        for key in (Keys.ENTER, Keys.ESCAPE):
            for minutes, text in cases:
                with self.subTest(key=key, minutes=minutes):
                    open_page(self.driver)
                    self.warnings = []
                    self.pick("cmbService", 0)
                    self.pick("cmbShintai", 8)
                    self.type_minutes(minutes)
                    self.el("chkSeikatu-box").click()
                    self.close_warnings(key)
                    self.assertEqual(self.warnings, [(True, text)])
                    self.assertFalse(self.el("chkSeikatu-box").is_selected())
                    self.assertEqual(self.height(), 500)
                    self.assertEqual(self.el("Edit1").get_attribute("value"), minutes)
                    self.assertEqual(self.focused(), "chkSeikatu", "the focus returns where it was")
        open_page(self.driver)
        self.warnings = []
        self.search()
        self.assertEqual(self.warnings, [(False, INCOMPLETE)])

    def test_the_same_item_again_runs_the_rule(self):
        self.pick("cmbService", 0)
        self.pick("cmbShintai", 3)
        self.tick("chk2ninn")
        self.pick("cmbShintai", 3)
        self.assertFalse(self.el("chk2ninn-box").is_selected(), "the band rule ran again and reset the additions")

    def test_typing_minutes(self):
        self.pick("cmbService", 0)
        self.pick("cmbShintai", 8)
        box = self.el("Edit1")
        for keys, expected in (("a1 b2", "12"), ("-12", "-12"), ("1-2", "12"), ("1234", "123"), ("2.5", "2.5")):
            with self.subTest(keys=keys):
                self.type_minutes(keys)
                self.assertEqual(box.get_attribute("value"), expected)
        # Full-width digits committed by an input method are taken as ASCII digits.
        self.type_minutes("")
        self.driver.execute_script("""
            const box = document.getElementById('Edit1');
            box.dispatchEvent(new CompositionEvent('compositionstart', {data: ''}));
            box.value = '３００';
            box.dispatchEvent(new CompositionEvent('compositionend', {data: '３００'}));""")
        self.assertEqual(box.get_attribute("value"), "300")
        self.search()
        self.assertEqual(self.shown()[2], "1,248")

    def test_a_failed_search_keeps_the_last_result(self):
        self.pick("cmbService", 0)
        self.pick("cmbShintai", 0)
        self.search()
        before = self.shown()
        self.pick("cmbService", 1)
        self.search()
        self.assertEqual(self.warnings, [(False, INCOMPLETE)])
        self.assertEqual(self.shown(), before)

    def test_close_button_both_ways(self):
        # With history behind it the page may not close itself: it starts over.
        self.driver.get("about:blank")
        open_page(self.driver)
        self.pick("cmbService", 0)
        self.el("btnClose").click()
        self.assertEqual(self.height(), 240)
        self.assertEqual(self.el("cmbService").get_attribute("data-selection"), "-1")
        # A page opened on its own closes.
        first, own = self.open_on_its_own()
        self.assertEqual(self.driver.execute_script("return history.length"), 1)
        self.el("btnClose").click()
        time.sleep(0.3)
        self.assertNotIn(own, self.driver.window_handles)
        self.driver.switch_to.window(first)
        self.assertEqual([e for e in self.driver.get_log("browser") if e["level"] != "INFO"], [])

    def test_keyboard_only_search_and_tab_order(self):
        self.assertEqual(self.focused(), "cmbService")
        self.press(Keys.ARROW_DOWN)
        order = []
        for _ in range(6):
            order.append(self.focused())
            self.press(Keys.TAB)
        self.assertEqual(order, ["cmbService", "txtCode", "txtName", "txtTanka", "cmbShintai", "txtmail"])
        self.el("cmbShintai").click()
        self.press(Keys.ESCAPE)
        self.press(Keys.ARROW_DOWN, Keys.ARROW_DOWN, Keys.ARROW_DOWN)
        self.press(Keys.TAB, Keys.TAB)
        self.assertEqual(self.focused(), "chk2ninn")
        self.press(Keys.SPACE, Keys.TAB, Keys.ARROW_DOWN, Keys.ARROW_DOWN)
        self.press(Keys.ENTER)
        self.close_warnings()
        self.assertEqual(self.shown(), ("111322", "身体介護3･2人･夜朝", "1,460"))
        # Enter in an open list picks the item and does not search.
        for _ in range(3):
            self.press_with(Keys.SHIFT, Keys.TAB)
        self.assertEqual(self.focused(), "cmbShintai")
        self.press_with(Keys.ALT, Keys.ARROW_DOWN)
        self.press(Keys.ARROW_DOWN, Keys.ENTER)
        self.assertEqual(self.warnings, [])
        self.assertEqual(self.el("cmbShintai").get_attribute("data-selection"), "3")

    def test_the_covered_band_list_is_never_reached(self):
        self.pick("cmbService", 0)
        self.pick("cmbShintai", 3)
        self.pick("cmbService", 2)
        for _ in range(12):
            self.press(Keys.TAB)
            self.assertNotIn(self.focused(), ("cmbShintai", "cmbSeikatu"))
        self.assertEqual(self.height(), 388)

    def test_no_request_leaves_the_page_and_the_console_is_clean(self):
        self.pick("cmbService", 0)
        self.pick("cmbShintai", 2)
        self.search()
        urls = [u for u in requested_urls(self.driver) if not u.startswith("chrome://")]
        for url in urls:
            self.assertTrue(url.startswith(("file://", "data:", "blob:")), url)
        self.assertEqual([e for e in self.driver.get_log("browser")], [])

    # --- a keyboard, a screen reader, a printer ---------------------------
    def test_tab_into_a_result_box_selects_its_text(self):
        self.pick("cmbService", 1)
        self.pick("cmbSeikatu", 1)
        self.search()
        self.el("cmbService").click()
        self.press(Keys.ESCAPE, Keys.TAB)
        self.assertEqual(self.focused(), "txtCode")
        selected = self.driver.execute_script(
            "const b = document.activeElement; return [b.selectionStart, b.selectionEnd, b.value.length];")
        self.assertEqual(selected, [0, 6, 6])

    def accessibility_tree(self):
        nodes = self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        return [(n.get("role", {}).get("value"), n.get("name", {}).get("value", ""), n.get("value", {}).get("value"))
                for n in nodes if not n.get("ignored")]

    def test_what_a_screen_reader_hears(self):
        self.pick("cmbService", 0)
        self.pick("cmbShintai", 2)
        self.pick("cmbTimeKasan", 0)
        self.el("cmbJigyouKasan").click()
        tree = self.accessibility_tree()
        self.assertIn(("combobox", "時間帯加算", "なし"), tree, "the blank item is read as none")
        self.assertIn(("option", "なし", None), tree, "also in the open list")
        self.assertEqual([n for n in tree if n[1] == "検索結果"], [("group", "検索結果", None)], "one result group")
        self.assertFalse([n for n in tree if n[1] == "著作権表示"], "the notice is read as its own text")
        self.assertEqual(self.driver.execute_script("return document.getElementById('drop-zone').tabIndex"), -1)
        # A result is announced once it is there, and nothing while a
        # warning stands instead.
        self.press(Keys.ESCAPE)
        self.search()
        status = self.el("result-status")
        self.assertEqual(status.get_attribute("role"), "status")
        code, name, units = self.shown()
        self.assertNotEqual(code, "")
        announced = "検索結果：サービスコード %s、サービス名称 %s、単位数 %s" % (code, name, units)
        self.assertEqual(status.get_attribute("textContent"), announced)
        self.pick("cmbService", 1)
        self.search()
        self.assertEqual(self.warnings, [(False, INCOMPLETE)])
        self.assertEqual(status.get_attribute("textContent"), announced)

    def test_a_printout_leaves_the_batch_out(self):
        # Its colours are held in both browsers (both_browsers_test.py).
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
        try:
            shown = self.driver.execute_script(
                "return ['batch', 'version', 'Form1'].map((id) => getComputedStyle(document.getElementById(id)).display)")
            self.assertEqual(shown, ["none", "none", "block"])
            self.assertEqual(self.el("txtCode-caption").value_of_css_property("color"), "rgba(255, 255, 255, 1)")
        finally:
            self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})

    def open_on_its_own(self):
        """The page in a window of its own with no history, which it may
        close; the window before and the new one."""
        first = self.driver.current_window_handle
        handles = set(self.driver.window_handles)
        self.driver.execute_script("window.open(arguments[0])", self.driver.current_url)
        self.driver.switch_to.window((set(self.driver.window_handles) - handles).pop())
        open_page(self.driver)
        return first, self.driver.current_window_handle

    def test_closing_asks_before_a_batch_result_is_lost(self):
        first, own = self.open_on_its_own()
        with tempfile.NamedTemporaryFile(suffix=".csv") as visits:
            visits.write(b"ServiceKind,BodyCareBand\n0,2\n")
            visits.flush()
            self.el("batch-file").send_keys(visits.name)
            WebDriverWait(self.driver, 30).until(lambda d: d.find_elements(By.ID, "batch-download"))
        self.el("btnClose").click()
        alert = WebDriverWait(self.driver, 5).until(expected_conditions.alert_is_present())
        self.assertIn("ダウンロードしていません", alert.text)
        alert.dismiss()
        self.assertIn(own, self.driver.window_handles, "kept open")
        self.el("btnClose").click()
        WebDriverWait(self.driver, 5).until(expected_conditions.alert_is_present()).accept()
        WebDriverWait(self.driver, 5).until(lambda d: own not in d.window_handles)
        self.driver.switch_to.window(first)

    def test_markup_put_into_the_page_cannot_run_script(self):
        self.driver.execute_script(
            "document.body.insertAdjacentHTML('beforeend',"
            " '<button id=\"evil\" onclick=\"document.title = &quot;run&quot;\">x</button>')")
        self.el("evil").click()
        self.assertEqual(self.driver.title, "サービスコード一発丸《訪問介護編》")
        refused = [e["message"] for e in self.driver.get_log("browser") if "Content Security Policy" in e["message"]]
        self.assertTrue(refused, "the browser refused the inline handler")

    def test_the_page_stays_within_1_mb(self):
        # One file an office mails or copies to a stick: it stays small
        # (the workbook's zip and XML readers take a third of it).
        page = os.environ.get("IPPATSUMARU_PAGE", "build/web/ippatsumaru.html")
        self.assertLessEqual(os.path.getsize(page), 1024 * 1024)

    def test_recorded_sessions_of_the_window(self):
        # Both recordings: the window's own sessions, recorded before the form
        # model existed, are the independent check. IPPATSUMARU_REPLAY_ACTIONS
        # (3200: every action) makes a longer run.
        limit = int(os.environ.get("IPPATSUMARU_REPLAY_ACTIONS", "200"))
        for name in ("window-sessions.txt", "keyboard-and-focus.txt"):
            with self.subTest(recording=name):
                self.left_form = 0
                done = self.replay(read_sessions((name,)), limit)
                sys.stderr.write("%s: %d actions replayed, %d Tab keys left the form at its ends\n" %
                                 (name, done, self.left_form))
                self.assertEqual(done, limit)

    def replay(self, sequences, limit):
        done = 0
        for sequence in sequences:
            if done >= limit:
                break
            open_page(self.driver)
            self.assert_state(sequence["start"], "start of seed %s" % sequence["seed"])
            for step, (action, warnings, expected) in enumerate(sequence["steps"], 1):
                if done >= limit:
                    break
                self.warnings = []
                where = "seed %s action %d (%s)" % (sequence["seed"], step, " ".join(action))
                self.perform(action, expected)
                self.assertEqual(self.warnings, warnings, where)
                self.assert_state(expected, where)
                done += 1
        return done

    def perform(self, action, expected=None):
        verb = action[0]
        if verb == "pick":
            self.pick(action[1], int(action[2]))
        elif verb == "click":
            self.tick(action[1])
        elif verb == "type":
            self.type_minutes(action[2])
        elif verb == "search":
            self.search()
        elif verb == "key":
            keys = {"Tab": Keys.TAB, "Enter": Keys.ENTER, "Down": Keys.ARROW_DOWN, "Up": Keys.ARROW_UP,
                    "Space": Keys.SPACE}
            if action[1] == "Backtab":
                self.press_with(Keys.SHIFT, Keys.TAB)
            else:
                self.press(keys[action[1]])
            self.close_warnings()
            if action[1] in ("Tab", "Backtab") and not self.in_form():
                # The window goes round from its last control to its first; the
                # page lets the focus go on to the rest of the page there, and
                # the person comes back to the control the window would reach.
                self.left_form += 1
                self.driver.execute_script(
                    "const c = document.getElementById(arguments[0]);"
                    "(c.querySelector('input') || c).focus();", expected["focus"])

    def assert_state(self, expected, where):
        actual = self.driver.execute_script(SNAPSHOT_JS)
        if "focus" not in expected:
            actual.pop("focus", None)
        differences = ["%s: expected %s, got %s" % (k, v, actual.get(k)) for k, v in expected.items()
                       if actual.get(k) != v]
        self.assertEqual(differences, [], where)


if __name__ == "__main__":
    unittest.main(verbosity=2)
