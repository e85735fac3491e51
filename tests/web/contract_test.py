"""The page's contract held to what the C++ actually writes: the JSON the
form's and the batch's bindings give for a set of states (every kind of
control's picture, a warning, the lookup and time boxes, a batch report with
every field filled, the worker's messages) is written out as typed literals
and checked by tsc against web/contract.d.ts, so that a field added, renamed
or retyped on one side only fails."""
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import chromium, open_page  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TSC = shutil.which("tsc") or "/usr/bin/tsc"

# Run in the page: the page's own module, a fresh form driven through
# every kind of state, the boxes, and a batch run the way the worker runs it.
COLLECT = r"""
const done = arguments[arguments.length - 1];
(async () => {
  const module = await pageModule();
  const out = { description: JSON.parse(module.description()), frames: [], finder: [], times: [] };
  const form = new module.WebForm(",", ".");
  const frame = (text) => out.frames.push(JSON.parse(text));
  frame(form.start());
  frame(form.pick("cmbService", 0));
  frame(form.pick("cmbShintai", 8));
  frame(form.setText("Edit1", "300"));
  frame(form.setTick("chkSeikatu", true));
  frame(form.pick("cmbServiceTime", 1));
  frame(form.search());
  frame(form.tab(false));
  frame(form.key("F5", false));
  frame(form.whole());
  frame(form.pick("cmbShintai", 8));
  frame(form.setText("Edit1", "100"));
  frame(form.search());              // a warning
  frame(form.warningClosed());
  out.finder.push(JSON.parse(form.openFinder()));
  out.finder.push(JSON.parse(form.finderText("111322")));
  out.finder.push(JSON.parse(form.finderSelect(0)));
  frame(form.finderAccept());
  out.finder.push(JSON.parse(form.finderText("114000")));
  out.times.push(JSON.parse(form.openTimes()));
  out.times.push(JSON.parse(form.timesText(true, "7:50")));
  out.times.push(JSON.parse(form.timesText(false, "8:50")));
  frame(form.timesAccept());
  out.times.push(JSON.parse(form.timesText(false, "x")));
  out.columnGuide = JSON.parse(module.columnGuide());
  // The minutes box's keys: each action, and an input method's text.
  out.keys = [[51, false], [99, true], [120, false], [9, false], [0, false], [8, false]].map(
    ([codePoint, ctrl]) => JSON.parse(module.answerKey("12", 2, 2, codePoint, 3, ctrl, false)));
  out.committed = [JSON.parse(module.typeCommitted("1", 1, 1, "\uff12", 3))];
  form.delete();

  // A batch with every field of the report filled: a refusal, a note, the
  // summary's lines and first errors; the messages as the worker posts them.
  const files = [
    "\ufeff\ufeffServiceKind,note\r\n0,\"a\nb\"\r\n\r\n7,x\r\n",
    "a,b\r\n",
  ];
  out.reports = [];
  out.messages = [];
  for (const text of files) {
    const bytes = new TextEncoder().encode(text);
    let at = 0;
    module.readChunk = (pointer, size) => {
      const n = Math.min(size, bytes.length - at);
      module.HEAPU8.set(bytes.subarray(at, at + n), pointer);
      at += n;
      return n;
    };
    module.rewindFile = () => { at = 0; return 1; };
    module.writeChunk = () => {};
    module.progress = (phase, records, done) => out.messages.push(
      { type: "progress", phase: phase === 0 ? "sniffing" : "running", records, bytes: done, size: bytes.length });
    const batch = new module.WebBatch("auto", 1, 1 << 16);
    while (!batch.step(1 << 20)) {}
    const report = JSON.parse(batch.report());
    batch.delete();
    out.reports.push(report);
    out.messages.push({ type: "done", report, output: null, name: module.resultName("visits.csv", false) });
  }
  // A month kept in a workbook, held whole as the worker holds it.
  const book = Uint8Array.from(atob(arguments[0]), (c) => c.charCodeAt(0));
  module.readAt = (pointer, offset, size) => {
    const n = Math.max(0, Math.min(size, book.length - offset));
    module.HEAPU8.set(book.subarray(offset, offset + n), pointer);
    return n;
  };
  out.isWorkbook = [module.isWorkbook(book.subarray(0, 8)), module.isWorkbook(new TextEncoder().encode("a,b"))];
  const workbook = new module.WebWorkbook(book.length, "visits.xlsx", 1);
  while (!workbook.step(1 << 20)) {}
  const bookReport = JSON.parse(workbook.report());
  out.workbookBytes = workbook.output().length;
  workbook.delete();
  out.reports.push(bookReport);
  out.messages.push({ type: "done", report: bookReport, output: null, name: module.resultName("visits.xlsx", true) });
  return out;
})().then(done, (e) => done({ error: String(e && e.stack || e) }));
"""


def declared(name, type_name, value):
    return "const written_%s: %s = %s;\n" % (name, type_name, json.dumps(value, ensure_ascii=False, indent=1))


class ContractTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.driver = chromium(log_network=False)
        open_page(cls.driver)
        cls.driver.set_script_timeout(60)
        with open(os.path.join(ROOT, "tests", "batch", "files", "sheets", "month-calc.xlsx"), "rb") as f:
            book = base64.b64encode(f.read()).decode()
        cls.out = cls.driver.execute_async_script(COLLECT, book)
        cls.folder = tempfile.mkdtemp(prefix="ippatsumaru-contract-")

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def check(self, source):
        """tsc's word on `source` beside the contract: "" when it type-checks."""
        path = os.path.join(self.folder, "outputs.ts")
        with open(path, "w", encoding="utf-8") as f:
            f.write("// What the C++ bindings wrote, as the contract declares it.\n" + source)
        run = subprocess.run([TSC, "--noEmit", "--strict", "--target", "es2020", "--lib", "es2020,dom",
                              os.path.join(ROOT, "web", "contract.d.ts"), path], capture_output=True, text=True)
        return (run.stdout + run.stderr).strip()

    def literals(self):
        o = self.out
        source = declared("description", "Description", o["description"])
        source += declared("frames", "Frame[]", o["frames"])
        source += declared("finder", "FinderPicture[]", o["finder"])
        source += declared("times", "TimesPicture[]", o["times"])
        source += declared("columnGuide", "ColumnGuideRow[]", o["columnGuide"])
        source += declared("keys", "KeyAnswer[]", o["keys"])
        source += declared("committed", "BoxEdit[]", o["committed"])
        source += declared("reports", "BatchReport[]", o["reports"])
        source += declared("messages", "WorkerMessage[]", o["messages"])
        return source

    def test_every_output_is_as_the_contract_declares(self):
        self.assertNotIn("error", self.out, self.out.get("error"))
        # The states reach what they are for.
        self.assertTrue(any(f.get("warning") for f in self.out["frames"]), "a warning")
        self.assertTrue(any(c.get("items") for f in self.out["frames"] for c in f["controls"]), "a list's items")
        self.assertTrue(any("ticked" in c for f in self.out["frames"] for c in f["controls"]), "a tick box")
        self.assertTrue(any("caption" in c for f in self.out["frames"] for c in f["controls"]), "a labelled box")
        self.assertTrue(any(r["failure"] for r in self.out["reports"]), "a refused batch")
        self.assertEqual({k["action"] for k in self.out["keys"]}, {"replace", "copy", "dropped", "forWindow", "boxOwn"})
        self.assertEqual(self.out["isWorkbook"], [True, False])
        self.assertGreater(self.out["workbookBytes"], 0, "the workbook came back")
        self.assertIn("シート「1月」を読み込みました。", [r["readAs"] for r in self.out["reports"]])
        self.assertEqual([m["name"] for m in self.out["messages"] if m["type"] == "done"][-1], "visits_コード付き.xlsx")
        full = [r for r in self.out["reports"] if r["firstErrors"] and len(r["summary"]) > 1]
        self.assertTrue(full, "a report with its summary, notes and first errors")
        self.assertEqual(self.check(self.literals()), "")

    def test_a_field_renamed_on_one_side_fails(self):
        renamed = json.loads(json.dumps(self.out))
        renamed["finder"][1]["unitCount"] = renamed["finder"][1].pop("units")
        renamed_report = renamed["reports"][0]
        renamed_report["record"] = renamed_report.pop("records")
        self.out, kept = renamed, self.out
        try:
            said = self.check(self.literals())
        finally:
            self.out = kept
        self.assertIn("unitCount", said)
        self.assertIn("record", said)


if __name__ == "__main__":
    unittest.main(verbosity=2)
