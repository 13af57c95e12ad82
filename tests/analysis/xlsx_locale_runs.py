"""Reads the workbooks that runs of the program under different locales wrote for the same window:
each opened whole by openpyxl (an independent reader, which refuses a number written with a decimal
comma), and each part compared with the first workbook's by Python's zipfile, byte for byte.

usage: xlsx_locale_runs.py FIRST OTHER...
Prints one JSON object: "errors" (per workbook, what openpyxl said, or null), "margins" (per
workbook, the first sheet's page margins: left, right, top, bottom, header, footer), "cells" (per
workbook, how many cells hold a value) and "differences" (per other workbook, the parts whose names
or bytes differ from the first's; the time the workbook was made, in docProps/core.xml, is left out).
"""
import json
import re
import sys
import zipfile

import openpyxl


def parts(path):
    book = zipfile.ZipFile(path)
    out = {}
    for name in book.namelist():
        data = book.read(name)
        if name == "docProps/core.xml":
            data = re.sub(rb"<dcterms:(created|modified)([^>]*)>[^<]*<", rb"<dcterms:\1\2><", data)
        out[name] = data
    return book.namelist(), out


out = {"errors": [], "margins": [], "cells": [], "differences": []}
for path in sys.argv[1:]:
    try:
        book = openpyxl.load_workbook(path)
        m = book.worksheets[0].page_margins
        out["margins"].append([m.left, m.right, m.top, m.bottom, m.header, m.footer])
        out["cells"].append(sum(1 for ws in book.worksheets for row in ws.iter_rows(values_only=True)
                                for v in row if v is not None))
        out["errors"].append(None)
    except Exception as e:  # what the reader says is the result
        out["errors"].append("%s: %s" % (type(e).__name__, e))
        out["margins"].append(None)
        out["cells"].append(0)

first_names, first = parts(sys.argv[1])
for path in sys.argv[2:]:
    names, other = parts(path)
    differences = [] if names == first_names else ["names: %s / %s" % (first_names, names)]
    differences += [name for name in first_names if name in other and other[name] != first[name]]
    out["differences"].append(differences)
print(json.dumps(out))
