#!/usr/bin/python3
"""Reads a text table exported by the program and checks it line by line.

Usage: text_table_reader.py TABLE EXPECT
EXPECT lines: "sep tab|semicolon", "header TEXT" (the expected first line, \\t for a tab), "spp S",
"column GAIN OFFSET MODE FILE" per value column (MODE scaled: y*gain-offset, raw: y-offset,
plain: y; FILE holds the plotted values as little-endian doubles). Exits 1 on the first difference.
"""
import struct
import sys

table, expect = sys.argv[1], sys.argv[2]
sep = None
header = None
spp = 0.0
columns = []
for line in open(expect):
    key, _, rest = line.rstrip("\n").partition(" ")
    if key == "sep":
        sep = "\t" if rest == "tab" else ";"
    elif key == "header":
        header = rest.replace("\\t", "\t")
    elif key == "spp":
        spp = float(rest)
    elif key == "column":
        gain, offset, mode, path = rest.split(" ", 3)
        raw = open(path, "rb").read()
        ys = struct.unpack(f"<{len(raw) // 8}d", raw)
        columns.append((float(gain), float(offset), mode, ys))

lines = open(table, newline="").read().split("\n")
assert lines[-1] == "", "the table ends with a line feed"
lines = lines[:-1]
if lines[0] != header:
    sys.exit(f"header {lines[0]!r} != {header!r}")
n = len(columns[0][3])
if len(lines) != n + 1:
    sys.exit(f"{len(lines) - 1} sample lines, expected {n}")
for i in range(n):
    fields = lines[i + 1].split(sep)
    want = ["%15.6e" % (spp * i)]
    for gain, offset, mode, ys in columns:
        y = ys[i]
        v = y * gain - offset if mode == "scaled" else y - offset if mode == "raw" else y
        want.append("%f" % v)
    if fields != want:
        sys.exit(f"line {i + 2}: {fields!r} != {want!r}")
    # the time parses back as a number
    float(fields[0])
print("ok", n)
