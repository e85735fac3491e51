#!/usr/bin/python3
"""Makes the month sheets the batch's tests read, as offices keep them and
save them: a workbook built here with openpyxl (a title above the header,
blank rows between the weeks, a totals row, times in the formats offices
pick, ○/× ticks, names with commas and quotes, a second sheet), then saved
by LibreOffice Calc, headless, as CSV in UTF-8, in Shift_JIS and in
Windows-1252 (which loses the Japanese to '?'), and as a workbook of its own.
Then the workbooks a clerk may give that are no workbook to read: the same
month as an Excel 97-2003 file, a workbook saved with a password, a macro
workbook, and the month zipped with zip's own encryption.
Run once, by hand, when the sheets should change; the tests need neither
openpyxl nor Calc.
    /usr/bin/python3 tests/batch/files/sheets/make-sheets.py
Needs python3-openpyxl, zip and libreoffice-calc-nogui."""
import datetime
import os
import shutil
import subprocess
import tempfile
import zipfile

import openpyxl
from openpyxl.styles import Alignment, Font, PatternFill

HERE = os.path.dirname(os.path.abspath(__file__))
BODY, LIFE, RIDE = "イ．身体介護が中心", "ロ．生活援助が中心", "ハ．通院等乗降介助"
# Each format as a spreadsheet shows a time: the same time whatever the form.
FORMATS = ["h:mm", "hh:mm:ss", "h:mm AM/PM", "hh:mm:ss AM/PM", '[$-411]AM/PM h:mm', '[$-411]AM/PM h"時"mm"分"',
           "yyyy/mm/dd hh:mm", "General"]


def visits():
    """(client, kind, band, two carers, start, end) for two weeks of a month."""
    clients = ["佐藤, 花子", '鈴木 "すず"', "高橋", "田中"]
    week = [
        (BODY, "", True, (9, 0), (10, 10)),
        (BODY, "", False, (18, 30), (19, 40)),
        (LIFE, "", False, (13, 0), (13, 45)),
        (BODY, "", False, (7, 50), (8, 50)),   # the note to check the addition
        (RIDE, "", False, (6, 10), (6, 40)),
        (BODY, "", True, (22, 0), (23, 0)),
        (LIFE, "", False, (15, 0), (16, 30)),
    ]
    rows = []
    for w in range(2):
        rows.append([])
        for d, (kind, band, two, start, end) in enumerate(week):
            day = datetime.date(2027, 1, 4 + 7 * w + d)
            rows[-1].append((clients[(d + w) % len(clients)], day, kind, band, two, start, end))
    return rows


def build(path):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "1月"
    ws.append(["2027年1月 訪問記録"])
    ws["A1"].font = Font(bold=True, size=14)
    ws.merge_cells("A1:D1")
    ws.append([])
    header = ["利用者名", "サービス提供日", "サービス内容", "身体介護中心時間", "２人の介護員等", "開始時刻", "終了時刻", "備考"]
    ws.append(header)
    for cell in ws[3]:
        cell.font = Font(bold=True)
        cell.fill = PatternFill("solid", fgColor="DDEBF7")
    n = 0
    r = 3
    for w, week in enumerate(visits()):
        if w > 0:
            r += 1  # a blank row between the weeks
        for client, day, kind, band, two, start, end in week:
            fmt = FORMATS[n % len(FORMATS)]
            n += 1
            r += 1
            ws.cell(r, 1, client)
            ws.cell(r, 2, day).number_format = "yyyy/mm/dd"
            ws.cell(r, 3, kind)
            ws.cell(r, 4, band or None)
            ws.cell(r, 5, "○" if two else "×")
            for col, (h, m) in ((6, start), (7, end)):
                value = datetime.datetime.combine(day, datetime.time(h, m)) if "yyyy" in fmt else datetime.time(h, m)
                ws.cell(r, col, value).number_format = fmt
            ws.cell(r, 8, fmt)
    last = r
    # A totals row under a blank one, its count in a column of the user's own.
    ws.cell(last + 2, 1, "合計")
    ws.cell(last + 2, 8, '=COUNTA(C4:C%d)&" 件"' % last)
    ws.column_dimensions["A"].width = 18
    ws.column_dimensions["H"].width = 30
    ws["H3"].alignment = Alignment(horizontal="center")

    memo = wb.create_sheet("メモ")
    memo["A1"] = "担当"
    memo["B1"] = "山本"
    memo["A2"] = "件数"
    memo["B2"] = "='1月'!H%d" % (last + 2)
    memo.merge_cells("A4:C4")
    memo["A4"] = "2月分は別のファイル"
    memo.column_dimensions["A"].width = 12
    wb.save(path)


def calc(source, target, filter_name, folder):
    """Saves `source` through LibreOffice Calc as `target` with the filter given."""
    profile = tempfile.mkdtemp(prefix="calc-profile-")
    out = tempfile.mkdtemp(prefix="calc-out-")
    try:
        subprocess.run(["soffice", "-env:UserInstallation=file://" + profile, "--headless", "--convert-to",
                        filter_name, "--outdir", out, source], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        made = os.path.join(out, os.listdir(out)[0])
        shutil.move(made, os.path.join(folder, target))
    finally:
        shutil.rmtree(profile, ignore_errors=True)
        shutil.rmtree(out, ignore_errors=True)


def with_password(target):
    """A workbook saved with a password, as Excel saves one: an OLE compound
    file holding the streams EncryptionInfo and EncryptedPackage. Calc's
    headless build does not encrypt, so the container is written here, its
    streams' bytes made up (only the container is read before refusing)."""
    import struct
    sector = 512
    free, end, fat = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD
    streams = [("EncryptionInfo", bytes(4096)), ("EncryptedPackage", bytes(range(256)) * 16)]
    chain = [fat, end]  # the FAT itself, the directory
    starts = []
    for _, data in streams:
        starts.append(len(chain))
        count = len(data) // sector
        chain += [len(chain) + i + 1 for i in range(count - 1)] + [end]
    header = struct.pack("<8s16sHHHHH6sIIIIIIIII", b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", bytes(16), 0x3E, 3, 0xFFFE,
                         9, 6, bytes(6), 0, 1, 1, 0, 4096, end, 0, end, 0)
    header += struct.pack("<I", 0) + struct.pack("<108I", *([free] * 108))

    def entry(name, kind, child, right, start, size):
        encoded = (name + "\0").encode("utf-16-le") if name else b""
        return struct.pack("<64sHBBIII16sIQQIQ", encoded, len(encoded), kind, 1, free, right, child, bytes(16), 0, 0, 0,
                           start, size)
    directory = entry("Root Entry", 5, 1, free, end, 0)
    directory += entry(streams[0][0], 2, free, 2, starts[0], len(streams[0][1]))
    directory += entry(streams[1][0], 2, free, free, starts[1], len(streams[1][1]))
    directory += struct.pack("<64sHBBIII16sIQQIQ", b"", 0, 0, 0, free, free, free, bytes(16), 0, 0, 0, 0, 0)
    fat_sector = struct.pack("<%dI" % len(chain), *chain) + struct.pack("<I", free) * (sector // 4 - len(chain))
    with open(target, "wb") as f:
        f.write(header + fat_sector + directory + b"".join(data for _, data in streams))


def with_macros(source, target):
    """The workbook as a macro workbook: a VBA project beside it, named as Excel names it."""
    with zipfile.ZipFile(source) as given, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as made:
        for item in given.infolist():
            data = given.read(item.filename)
            if item.filename == "[Content_Types].xml":
                data = data.replace(b"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml",
                                    b"application/vnd.ms-excel.sheet.macroEnabled.main+xml")
                data = data.replace(b"</Types>", b'<Default Extension="bin" ContentType="application/'
                                                 b'vnd.ms-office.vbaProject"/></Types>')
            if item.filename == "xl/_rels/workbook.xml.rels":
                data = data.replace(b"</Relationships>", b'<Relationship Id="rIdVba" Type="http://schemas.microsoft'
                                                         b'.com/office/2006/relationships/vbaProject" Target='
                                                         b'"vbaProject.bin"/></Relationships>')
            made.writestr(item, data)
        # Not a real project: the bytes only have to come back as they were.
        made.writestr("xl/vbaProject.bin", bytes(range(256)) * 64)


def main():
    source = os.path.join(HERE, "month-openpyxl.xlsx")
    build(source)
    # CSV as Calc saves it: cells as shown, the character set by number
    # (76 UTF-8, 64 Shift_JIS, 1 Windows-1252), text cells quoted or not.
    csv = "csv:Text - txt - csv (StarCalc):44,34,%d,1,,0,false,true,true"
    calc(source, "month-calc.csv", csv % 76, HERE)
    calc(source, "month-calc-sjis.csv", csv % 64, HERE)
    calc(source, "month-calc-1252.csv", csv % 1, HERE)
    calc(source, "month-calc.xlsx", "xlsx:Calc MS Excel 2007 XML", HERE)
    calc(source, "month.xls", "xls:MS Excel 97", HERE)
    with_password(os.path.join(HERE, "month-password.xlsx"))
    with_macros(source, os.path.join(HERE, "month-macros.xlsm"))
    encrypted = os.path.join(HERE, "month-zip-encrypted.xlsx")
    if os.path.exists(encrypted):
        os.remove(encrypted)
    unpacked = tempfile.mkdtemp(prefix="sheets-")
    try:
        subprocess.run(["unzip", "-q", source, "-d", unpacked], check=True)
        subprocess.run(["zip", "-q", "-r", "-P", "secret", encrypted, "."], cwd=unpacked, check=True)
    finally:
        shutil.rmtree(unpacked, ignore_errors=True)


if __name__ == "__main__":
    main()
