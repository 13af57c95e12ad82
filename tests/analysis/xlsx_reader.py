"""Reads cells of an .xlsx workbook with openpyxl (an independent reader) for the export tests.

usage: xlsx_reader.py FILE SHEET:CELL ...   (SHEET counted from 1)
Prints one JSON object: "sheets" (names), "rows" (max_row per sheet) and each requested cell,
a date as an ISO text with milliseconds.
"""
import datetime
import json
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1], read_only=True)
sheets = book.worksheets
out = {"sheets": [s.title for s in sheets], "rows": [s.max_row for s in sheets]}
wanted = {}
for ref in sys.argv[2:]:
    sheet, cell = ref.split(":")
    wanted.setdefault(int(sheet), []).append(cell)
for number, cells in wanted.items():
    ws = sheets[number - 1]
    for cell in cells:
        v = ws[cell].value
        if isinstance(v, datetime.datetime):
            v = v.strftime("%d/%m/%Y %H:%M:%S.") + "%03d" % (v.microsecond // 1000)
        out["%d:%s" % (number, cell)] = v
print(json.dumps(out))
