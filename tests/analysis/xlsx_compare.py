"""Compares two .xlsx workbooks part by part with Python's zipfile (an independent reader of the
archive): the names of their parts in order and each part's bytes. Checks every part's CRC first and
that openpyxl opens both.

usage: xlsx_compare.py A B
A is ours, B the workbook library's for the same cells. The library writes numbers with 16
significant digits (%.16G); ours carry the shortest digits that read back as the same double. A
number cell of A therefore matches B's when it is exactly Python's shortest repr of that double
(same digits), laid out as %.16G lays it out, and rounds to B's text at 16 digits.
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


VALUE = re.compile(rb"<v>([^<]*)</v>")


def digits(number):
    mantissa = re.split(r"[eE]", number)[0].lstrip("-").replace(".", "")
    return mantissa.strip("0") or "0"


def same_number(ours, library):
    try:
        value = float(ours)
    except ValueError:
        return ours == library
    return ("%.16G" % value == library and digits(ours) == digits(repr(value))
            and ("E" in ours) == ("E" in library) and "e" not in ours)


def same_sheet(ours, library):
    if VALUE.split(ours)[0::2] != VALUE.split(library)[0::2]:
        return False
    a, b = VALUE.findall(ours), VALUE.findall(library)
    return len(a) == len(b) and all(same_number(x.decode(), y.decode()) for x, y in zip(a, b))


for name in names[0]:
    if name not in names[1]:
        continue
    a, b = content(books[0], name), content(books[1], name)
    if name.startswith("xl/worksheets/") and same_sheet(a, b):
        continue
    if a != b:
        out["differences"].append(name)
print(json.dumps(out))
