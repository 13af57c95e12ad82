"""Compares two .xlsx workbooks part by part with Python's zipfile (an independent reader of the
archive): the names of their parts in order and each part's bytes. Checks every part's CRC first and
that openpyxl opens both.

usage: xlsx_compare.py A B
Prints one JSON object: "names" (A's parts, in order), "differences" (the parts whose names or bytes
differ; the workbook's creation time in docProps/core.xml is left out), "bad" (a part whose CRC fails, per file, or null).
"""
import json
import re
import sys
import zipfile

import openpyxl

out = {"differences": [], "bad": []}
books = [zipfile.ZipFile(path) for path in sys.argv[1:3]]
for book, path in zip(books, sys.argv[1:3]):
    out["bad"].append(book.testzip())
    openpyxl.load_workbook(path, read_only=True).close()
names = [book.namelist() for book in books]
out["names"] = names[0]
if names[0] != names[1]:
    out["differences"].append("names: %s / %s" % (names[0], names[1]))


def content(book, name):
    data = book.read(name)
    if name == "docProps/core.xml":  # written at different seconds
        data = re.sub(rb"<dcterms:(created|modified)([^>]*)>[^<]*<", rb"<dcterms:\1\2><", data)
    return data


for name in names[0]:
    if name in names[1] and content(books[0], name) != content(books[1], name):
        out["differences"].append(name)
print(json.dumps(out))
