"""A workbook through the command line and back, read by openpyxl as an
office's other tools read it: the five columns filled and named, the header
cells in the header's style, and every other cell, sheet, width and merged
range as it was."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import openpyxl

CLI = os.environ.get("IPPATSUMARU_CLI", "build/sanitize/src/ippatsumaru-cli")
SHEETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "batch", "files", "sheets")


class RoundTrip(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="ippatsumaru-workbook-")
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)

    def coded(self, name):
        given = os.path.join(self.folder, name)
        shutil.copy(os.path.join(SHEETS, name), given)
        run = subprocess.run([CLI, "batch", given], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        stem, extension = os.path.splitext(name)
        result = os.path.join(self.folder, stem + "_コード付き" + extension)
        self.assertTrue(os.path.exists(result), os.listdir(self.folder))
        return given, result

    def test_every_other_cell_as_it_was_and_the_five_columns_filled(self):
        for name in ("month-calc.xlsx", "month-openpyxl.xlsx", "month-macros.xlsm"):
            with self.subTest(name):
                given, result = self.coded(name)
                before = openpyxl.load_workbook(given, keep_vba=name.endswith(".xlsm"))
                after = openpyxl.load_workbook(result, keep_vba=name.endswith(".xlsm"))
                self.assertEqual(after.sheetnames, before.sheetnames)
                for old, new in zip(before.worksheets, after.worksheets):
                    for row in old.iter_rows():
                        for cell in row:
                            other = new[cell.coordinate]
                            self.assertEqual(other.value, cell.value, cell.coordinate)
                            self.assertEqual(other.number_format, cell.number_format, cell.coordinate)
                            self.assertEqual(other.font.b, cell.font.b, cell.coordinate)
                            self.assertEqual(other.fill.fgColor.rgb, cell.fill.fgColor.rgb, cell.coordinate)
                    self.assertEqual(sorted(map(str, new.merged_cells.ranges)), sorted(map(str, old.merged_cells.ranges)))
                    for letter, dimension in old.column_dimensions.items():
                        self.assertEqual(new.column_dimensions[letter].width, dimension.width, letter)
                sheet = after["1月"]
                self.assertEqual([sheet.cell(3, c).value for c in range(9, 14)],
                                 ["状態", "サービスコード", "サービス名称", "単位数", "メッセージ"])
                for c in range(9, 14):
                    self.assertEqual(sheet.cell(3, c).font.b, sheet["H3"].font.b, "the header's style")
                    self.assertEqual(sheet.cell(3, c).fill.fgColor.rgb, sheet["H3"].fill.fgColor.rgb)
                self.assertEqual((sheet["I4"].value, sheet["J4"].value, sheet["K4"].value, sheet["L4"].value),
                                 ("正常", "111321", "身体介護3･2人", 1168), "the code as text, the units as a number")
                self.assertIsNone(sheet["I1"].value, "the title row has no added cells")
                self.assertEqual(after["メモ"]["B2"].value, before["メモ"]["B2"].value, "a formula as it was")
                if name.endswith(".xlsm"):
                    self.assertEqual(after.vba_archive.read("xl/vbaProject.bin"),
                                     before.vba_archive.read("xl/vbaProject.bin"), "the macros untouched")


if __name__ == "__main__":
    unittest.main(verbosity=2)
