"""The Qt window over the accessibility bus a Linux screen reader uses: what a
blind clerk is told, control by control, along a search."""
import os
import shutil
import tempfile
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from reader_bus import ReaderBus  # noqa: E402

WINDOW = os.environ.get("IPPATSUMARU_WINDOW", "build/sanitize/src/ippatsumaru")
TITLE = "サービスコード一発丸《訪問介護編》"
LISTS = {  # name: the label beside it
    "サービス内容": "サービス内容を選択：",
    "身体介護中心時間": "身体介護中心時間：",
    "時間帯加算": "時間帯加算：",
    "事業所加算": "事業所加算：",
}
bus = None


def setUpModule():
    global bus
    bus = ReaderBus()


def tearDownModule():
    bus.stop()


class ReaderTest(unittest.TestCase):
    def setUp(self):
        self.a = bus.atspi
        bus.start_window(WINDOW)
        self.addCleanup(bus.stop_window)

    def focus_events(self):
        return [e for e in bus.events if e.type.startswith("object:state-changed:focused") and e.detail1]

    def last_focus(self):
        focus = self.focus_events()
        self.assertTrue(focus, "no focus event")
        return focus[-1].source

    def search_by_keys(self):
        """イ, then 1 hour to 1 and a half from the band list, then Enter:
        111311 身体介護3 584."""
        bus.key("Down", "Tab", "Tab", "Tab", "Tab", "Down", "Down", "Down")
        self.assertEqual(self.last_focus().name, "１時間以上１時間半未満")
        bus.events.clear()
        bus.key("Return")

    def test_the_start_state_names_each_control_by_its_caption_and_hides_what_the_window_hides(self):
        self.assertEqual(bus.frame.name, TITLE)
        self.assertEqual(bus.frame.getRole(), self.a.ROLE_FRAME)
        for name, caption in LISTS.items():
            with self.subTest(list=name):
                box = bus.one(self.a.ROLE_COMBO_BOX, name)
                labels = [r.getTarget(0) for r in box.getRelationSet()
                          if r.getRelationType() == self.a.RELATION_LABELLED_BY]
                self.assertEqual([label.name for label in labels], [caption])
        notice = [label for label in bus.all(where=lambda a: a.getRole() == self.a.ROLE_LABEL)
                  if label.name.startswith("©")]
        self.assertEqual(len(notice), 1, "the copyright line is read as it shows")
        self.assertTrue(bus.showing(notice[0]))
        # Shown: the kind list, the result fields. Not: the band list a rule
        # hides, and the additions below the window's lower edge.
        for role, name, shows in [(self.a.ROLE_COMBO_BOX, "サービス内容", True),
                                  (self.a.ROLE_TEXT, "単位数", True),
                                  (self.a.ROLE_COMBO_BOX, "身体介護中心時間", False),
                                  (self.a.ROLE_CHECK_BOX, "３級介護訪問員の場合", False),
                                  (self.a.ROLE_COMBO_BOX, "事業所加算", False)]:
            with self.subTest(control=name):
                self.assertEqual(bus.showing(bus.one(role, name)), shows)

    def test_a_list_keeps_its_caption_and_each_choice_is_heard(self):
        kind = bus.one(self.a.ROLE_COMBO_BOX, "サービス内容")
        self.assertIn(kind, bus.focused())
        # Closed: each arrow key's item takes the reader's focus.
        for item in ["イ．身体介護が中心", "ロ．生活援助が中心"]:
            bus.key("Down")
            self.assertEqual(self.last_focus().name, item)
            self.assertEqual(kind.name, "サービス内容", "the caption stays the name")
            self.assertEqual(bus.text_of(kind), item, "the item is the value")
        # Opened: the highlighted item is where the reader is, first of all.
        bus.events.clear()
        bus.key("alt+Down")
        bus.pump(0.5)
        self.assertEqual(self.last_focus().name, "ロ．生活援助が中心")
        bus.key("Up")
        self.assertEqual(self.last_focus().name, "イ．身体介護が中心")
        bus.key("Return")
        self.assertEqual(bus.text_of(kind), "イ．身体介護が中心")
        self.assertEqual(kind.name, "サービス内容")

    def test_a_search_is_announced_and_its_result_read_whole(self):
        self.search_by_keys()
        said = "検索結果：サービスコード 111311、サービス名称 身体介護3、単位数 584"
        bus.wait(lambda: said in bus.notices_shown(), 5, "the result was not announced")
        # Back to the unit count: its focus carries the whole count, read
        # whole as a line and as one run of text.
        bus.events.clear()
        bus.key("shift+Tab")
        field = self.last_focus()
        self.assertEqual((field.name, field.getRole()), ("単位数", self.a.ROLE_TEXT))
        text = field.queryText()
        self.assertEqual(text.getText(0, -1), "584")
        for offset in range(4):
            self.assertEqual(text.getTextAtOffset(offset, self.a.TEXT_BOUNDARY_LINE_START)[0], "584")
            self.assertEqual(text.getAttributeRun(offset, False)[1:], [0, 3])
        # The same result searched again is heard again.
        bus.events.clear()
        bus.key("shift+Tab", "Return")
        self.assertIn(said, bus.notices_shown())

    def test_a_field_is_heard_from_its_focus_empty_or_not(self):
        # Tab from the kind list into the empty result fields: each field's
        # focus comes before anything it tells of its caret.
        for name in ["サービスコード", "サービス名称", "単位数"]:
            bus.events.clear()
            bus.key("Tab")
            self.assertEqual(self.last_focus().name, name)
            first = next(e for e in bus.events if e.source.name == name)
            self.assertTrue(first.type.startswith("object:state-changed:focused"),
                            "%s: %s came before its focus" % (name, first.type))
            self.assertEqual(bus.text_of(first.source), "")

    def test_every_text_query_is_answered_at_once(self):
        self.search_by_keys()
        bus.pump(0.5)
        boundaries = [self.a.TEXT_BOUNDARY_CHAR, self.a.TEXT_BOUNDARY_WORD_START, self.a.TEXT_BOUNDARY_WORD_END,
                      self.a.TEXT_BOUNDARY_SENTENCE_START, self.a.TEXT_BOUNDARY_SENTENCE_END,
                      self.a.TEXT_BOUNDARY_LINE_START, self.a.TEXT_BOUNDARY_LINE_END]
        fields = bus.all(where=lambda a: a.getRole() == self.a.ROLE_TEXT)
        self.assertEqual(len(fields), 5)
        for field in fields:
            text = field.queryText()
            whole = text.getText(0, -1)
            for offset in range(len(whole) + 1):
                for boundary in boundaries:
                    for ask in (text.getTextAtOffset, text.getTextBeforeOffset, text.getTextAfterOffset):
                        started = time.time()
                        try:
                            ask(offset, boundary)
                        except Exception as e:  # a hung window answers nothing within the bus's timeout
                            self.fail("%s %s(%d, %s): %s" % (field.name, ask.__name__, offset, boundary, e))
                        self.assertLess(time.time() - started, 1.0, "%s %s(%d)" % (field.name, ask.__name__, offset))
                with self.subTest(field=field.name, offset=offset):
                    self.assertEqual(text.getTextAtOffset(offset, self.a.TEXT_BOUNDARY_LINE_START)[0], whole)

    def test_the_warning_box_has_one_focus(self):
        bus.key("Return")
        alert = bus.wait(lambda: [a for a in bus.all() if a.getRole() == self.a.ROLE_ALERT], 10, "no warning")[0]
        bus.pump(0.5)
        focused = bus.focused(alert)
        self.assertEqual([(a.getRole(), a.name) for a in focused], [(self.a.ROLE_PUSH_BUTTON, "OK")])
        bus.key("Return")

    def announced(self, said):
        return [name for name in bus.notices_shown() if name == said]

    def test_a_code_looked_up_by_keys_fills_the_form_and_is_heard(self):
        bus.events.clear()
        bus.key("ctrl+f")
        box = bus.wait(lambda: [a for a in bus.all() if a.getRole() == self.a.ROLE_DIALOG
                                and a.name == "サービスコードから探す"], 10, "no lookup box")[0]
        field = self.last_focus()
        self.assertEqual((field.name, field.getRole()), ("サービスコード", self.a.ROLE_TEXT))
        bus.key(*"111322")
        self.assertEqual(bus.text_of(field), "111322")
        # The code field answers every text query at once, as the window's do.
        text = field.queryText()
        for offset in range(7):
            started = time.time()
            text.getTextAtOffset(offset, self.a.TEXT_BOUNDARY_WORD_START)
            text.getTextAtOffset(offset, self.a.TEXT_BOUNDARY_SENTENCE_START)
            self.assertLess(time.time() - started, 1.0, offset)
        bus.wait(lambda: self.announced("サービス名称 身体介護3･2人･夜朝、単位数 1,460、選択 1 通り"), 5,
                 "the code's name and units were not announced")
        self.assertTrue(bus.showing(box))
        bus.events.clear()
        bus.key("Return")
        bus.wait(lambda: self.announced("検索結果：サービスコード 111322、サービス名称 身体介護3･2人･夜朝、単位数 1,460"),
                 5, "the filled search was not announced")
        self.assertEqual(bus.one(self.a.ROLE_COMBO_BOX, "時間帯加算").queryText().getText(0, -1), "夜間早朝の場合")

    def test_typing_a_code_keeps_the_focus_in_the_code_field(self):
        bus.key("ctrl+f")
        bus.wait(lambda: [a for a in bus.all() if a.getRole() == self.a.ROLE_DIALOG
                          and a.name == "サービスコードから探す"], 10, "no lookup box")
        field = self.last_focus()
        bus.events.clear()
        bus.key(*"111322")
        self.assertEqual(bus.text_of(field), "111322")
        moved = [e.source.name for e in self.focus_events()]
        self.assertEqual(moved, [], "the focus stays in the code field while it is typed")
        focused = [a for a in bus.all() if a.getState().contains(self.a.STATE_FOCUSED)]
        for box in [a for a in bus.all() if a.getRole() == self.a.ROLE_LIST and a.name == "このコードになる選択"]:
            for i in range(box.childCount):
                if box.getChildAtIndex(i).getState().contains(self.a.STATE_FOCUSED):
                    focused.append(box.getChildAtIndex(i))
        self.assertEqual([(a.getRoleName(), a.name) for a in focused], [("text", "サービスコード")],
                         "one focused object at a time")
        bus.key("Tab")
        self.assertIn(self.last_focus().name, ("このコードになる選択",
                                               "イ．身体介護が中心／１時間以上１時間半未満／２人の介護員等／夜間早朝の場合"),
                      "the set list is heard when the focus goes there")

    def test_a_hidden_list_shows_no_items(self):
        for name in ("身体介護中心時間", "サービス提供時間", "サービス提供全体時間"):  # hidden at the start
            with self.subTest(name):
                box = bus.one(self.a.ROLE_COMBO_BOX, name)
                self.assertFalse(bus.showing(box))
                shown = [box.getChildAtIndex(0).getChildAtIndex(i).name for i in range(
                    box.getChildAtIndex(0).childCount)] if box.childCount else []
                showing = [n for n in shown if n]
                self.assertEqual(showing, [], "a hidden list's items are not found showing")

    def test_a_month_file_chosen_by_keys_is_coded_and_its_summary_heard(self):
        folder = tempfile.mkdtemp(prefix="ippatsumaru-month-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        visits = os.path.join(folder, "visits.csv")
        with open(visits, "wb") as f:
            f.write("サービス内容,身体介護中心時間,２人の介護員等\r\n0,2,○\r\n".encode())
        bus.key("ctrl+o")
        bus.wait(lambda: [a for a in bus.all() if a.getRole() == self.a.ROLE_DIALOG], 10, "no file dialog")
        bus.x.run("xdotool", "type", "--delay", "20", visits)
        bus.pump(0.3)
        bus.events.clear()
        bus.key("Return")
        result = os.path.join(folder, "visits_コード付き.csv")
        bus.wait(lambda: os.path.exists(result) or None, 20, "no result beside the file")
        bus.wait(lambda: [name for name in bus.notices_shown()
                          if "1 件を読み込みました（正常 1 件、警告 0 件、エラー 0 件）" in name], 10,
                 "the summary was not heard")
        self.assertEqual(self.last_focus().name, "開く", "the result's 開く has the focus")
        bus.key("Tab")
        self.assertEqual(self.last_focus().name, "フォルダーを開く")
        bus.key("Tab")
        self.assertEqual(self.last_focus().name, "閉じる")
        bus.key("space")
        bus.wait(lambda: not [a for a in bus.all() if a.getRole() == self.a.ROLE_DIALOG
                              and a.name == "まとめて検索（CSV・Excel ファイル）"] or None, 10, "the box did not close")
        with open(result, "rb") as f:
            self.assertIn(",正常,111321,".encode(), f.read())

    def test_the_empty_item_is_heard_as_none(self):
        for name in ("時間帯加算", "事業所加算"):
            with self.subTest(name):
                box = bus.one(self.a.ROLE_COMBO_BOX, name)
                view = box.getChildAtIndex(0)
                self.assertEqual(view.getChildAtIndex(0).name, "なし", "the empty item of " + name)

    def test_a_caption_on_two_lines_is_one_name(self):
        names = [a.name for a in bus.all() if a.getRole() == self.a.ROLE_LABEL]
        self.assertIn("サービス提供全体時間：", names, "the total-time list's caption, drawn on two lines")
        self.assertEqual([n for n in names if "\n" in n or "\r" in n], [])

    def test_a_copied_result_says_what_went_onto_the_clipboard(self):
        self.search_by_keys()
        bus.events.clear()
        bus.key("ctrl+shift+c")
        bus.wait(lambda: self.announced("コピーしました：サービスコード 111311、サービス名称 身体介護3、単位数 584"), 5,
                 "the copy was not announced with what it copied")

    def test_times_typed_in_their_box_fill_the_form_and_are_heard(self):
        bus.key("Down")  # イ．身体介護が中心
        bus.events.clear()
        bus.key("ctrl+t")
        box = bus.wait(lambda: [a for a in bus.all() if a.getRole() == self.a.ROLE_DIALOG
                                and a.name == "時刻から入力"], 10, "no time box")[0]
        field = self.last_focus()
        self.assertEqual((field.name, field.getRole()), ("開始時刻", self.a.ROLE_TEXT))
        bus.key("1", "8", "colon", "3", "0")
        bus.key("Tab")
        self.assertEqual(self.last_focus().name, "終了時刻")
        bus.key("1", "9", "colon", "4", "0")
        bus.wait(lambda: self.announced(
            "サービス提供時間 70 分、身体介護中心時間 １時間以上１時間半未満、時間帯加算 夜間早朝の場合"), 5,
            "what the times give was not announced")
        self.assertTrue(bus.showing(box))
        bus.events.clear()
        bus.key("Return")
        bus.wait(lambda: self.announced("検索結果：サービスコード 111312、サービス名称 身体介護3･夜朝、単位数 730"),
                 5, "the filled search was not announced")
        self.assertEqual(bus.one(self.a.ROLE_COMBO_BOX, "身体介護中心時間").queryText().getText(0, -1),
                         "１時間以上１時間半未満")
        self.assertEqual(bus.one(self.a.ROLE_COMBO_BOX, "時間帯加算").queryText().getText(0, -1), "夜間早朝の場合")

    def test_a_time_typed_key_by_key_is_heard_once_per_change(self):
        bus.key("Down")  # イ．身体介護が中心
        bus.key("ctrl+t")
        box = bus.wait(lambda: [a for a in bus.all() if a.getRole() == self.a.ROLE_DIALOG
                                and a.name == "時刻から入力"], 10, "no time box")[0]
        forms = "9:45、09:45、9:45:00、９：４５、9時45分（終わりは 24:00 も可）"
        self.assertEqual(box.description, forms, "the forms are said once, as the box opens")
        start = self.last_focus()
        self.assertEqual(start.description, "", "and not again at each field")
        bus.key("9", "colon", "0", "0", "Tab")
        self.assertEqual(self.last_focus().description, "")
        heard = []
        for key in ["9", "colon", "0", "0", "x", "BackSpace", "BackSpace", "5"]:
            bus.events.clear()
            bus.key(key)
            bus.pump(0.2)
            told = [e.source.name for e in bus.events if e.type.startswith("object:property-change:accessible")]
            notices = bus.notices_shown()
            with self.subTest(key=key):
                self.assertLessEqual(len(notices), 1)
                # A key that changes nothing heard tells of nothing (no label,
                # no field renamed), and what is heard is heard once.
                if not notices:
                    self.assertEqual(told, [])
                for n in notices:
                    self.assertEqual(told.count(n), 1, told)
                self.assertFalse([n for n in notices if forms in n], "the forms again")
            heard.extend(notices)
        self.assertEqual(heard, ["終了時刻: 「9」は時刻として読めません。",
                                 "開始時刻: 「9:00～9:00」は開始と終了が同じ時刻です。",
                                 "終了時刻: 「9:00x」は時刻として読めません。",
                                 "開始時刻: 「9:00～9:00」は開始と終了が同じ時刻です。",
                                 "終了時刻: 「9:0」は時刻として読めません。",
                                 "サービス提供時間 5 分、身体介護中心時間 ３０分未満、時間帯加算 なし"])
        bus.key("Escape")

    def test_the_hospital_ride_hides_the_rows_its_panel_covers(self):
        bus.key("Down", "Down", "Down")  # ハ．通院等乗降介助
        for role, name, shows in [(self.a.ROLE_COMBO_BOX, "サービス提供時間", False),
                                  (self.a.ROLE_COMBO_BOX, "身体介護中心時間", False),
                                  (self.a.ROLE_CHECK_BOX, "３級介護訪問員の場合", True),
                                  (self.a.ROLE_COMBO_BOX, "時間帯加算", True),
                                  (self.a.ROLE_COMBO_BOX, "事業所加算", True)]:
            with self.subTest(control=name):
                self.assertEqual(bus.showing(bus.one(role, name)), shows)


if __name__ == "__main__":
    unittest.main(verbosity=2)
