#!/usr/bin/python3
"""Writes a workbook of N visits as an office keeps a month: a title above
the header, the columns in the window's words, clients' names, kinds and
ticks as shared strings, visits by their clock times as time cells (h:mm),
and a second sheet; with openpyxl, streamed.
    /usr/bin/python3 bench/make-workbook.py N OUT.xlsx"""
import datetime
import random
import sys

import openpyxl
from openpyxl.cell import WriteOnlyCell

n, out = int(sys.argv[1]), sys.argv[2]
random.seed(7)
book = openpyxl.Workbook(write_only=True)
sheet = book.create_sheet("1月")
sheet.append(["2027年1月 訪問記録"])
sheet.append([])
sheet.append(["利用者名", "サービス内容", "２人の介護員等", "時間帯加算", "開始時刻", "終了時刻", "備考"])
kinds = ["イ．身体介護が中心", "ロ．生活援助が中心", "ハ．通院等乗降介助"]
names = ["佐藤 花子", "髙橋 一郎", "山﨑 幸子", "田中 実", "渡邉 健", "伊藤 和子"]
for i in range(n):
    start = random.choice([7 * 60 + 30, 9 * 60, 10 * 60 + 15, 13 * 60, 18 * 60 + 30, 22 * 60])
    length = random.choice([20, 30, 45, 60, 70, 90, 120])
    end = (start + length) % (24 * 60)
    row = [names[i % 6], kinds[i % 3], "○" if i % 4 == 0 else "", "", None, None, "メモ" if i % 10 == 0 else None]
    cells = []
    for c, value in enumerate(row):
        if c == 4 or c == 5:
            minutes = start if c == 4 else end
            cell = WriteOnlyCell(sheet, value=datetime.time(minutes // 60, minutes % 60))
            cell.number_format = "h:mm"
            cells.append(cell)
        else:
            cells.append(value)
    sheet.append(cells)
book.create_sheet("メモ").append(["担当", "山本"])
book.save(out)
