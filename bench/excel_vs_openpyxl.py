#!/usr/bin/python3
"""Times the workbook export of five 100000-point traces beside two references writing the same
cells in the same run: the floor of the library we write with (libxlsxwriter fed the cells bare, by
bench_excel_export) and openpyxl's write-only mode. Prints the times, both ratios and the export's
peak memory.

usage: bench/excel_vs_openpyxl.py [BUILD_FOLDER]   (default: build)
"""
import json
import math
import os
import subprocess
import sys
import tempfile
import time

import openpyxl

build = sys.argv[1] if len(sys.argv) > 1 else "build"
# Five rounds of each, interleaved, so that a busy moment of the machine does not fall on one side
# only; each side counts its fastest round.
REPETITIONS = 5
out = subprocess.run([os.path.join(build, "bench_excel_export"), "--benchmark_format=json",
                      "--benchmark_repetitions=%d" % REPETITIONS, "--benchmark_enable_random_interleaving=true"],
                     check=True, capture_output=True, text=True, env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
rounds = {}
for b in json.loads(out.stdout)["benchmarks"]:
    if b.get("run_type", "iteration") == "iteration":
        rounds.setdefault(b["name"].split("/")[0], []).append(b)
ours = min(rounds["BM_ExportFiveTraces"], key=lambda b: b["real_time"])
ours_ms = ours["real_time"]
floor_ms = min(b["real_time"] for b in rounds["BM_LibraryFloor"])

def openpyxl_export(path):
    book = openpyxl.Workbook(write_only=True)
    first, second = book.create_sheet("1 -> 50000"), book.create_sheet("50001 -> 100000")
    ys = [[round(100 * math.sin(i * 0.001 * (t + 1))) * 0.01 for i in range(100000)] for t in range(5)]
    for sheet, start in ((first, 0), (second, 50000)):
        sheet.append(sum([["Waveform %d (%d -> %d)" % (t + 1, start + 1, start + 50000), None, None]
                          for t in range(5)], []))
        sheet.append(sum([["t (s)", "Volts", None] for _ in range(5)], []))
        for i in range(start, start + 50000):
            sheet.append(sum([[i * 1e-6, ys[t][i], None] for t in range(5)], []))
    book.save(path)

with tempfile.TemporaryDirectory() as d:
    t0 = time.perf_counter()
    openpyxl_export(os.path.join(d, "ref.xlsx"))
    ref_ms = (time.perf_counter() - t0) * 1000

print("vkdoran export: %.1f ms (peak resident memory %.1f MB)" % (ours_ms, ours["peak_rss_mb"]))
print("libxlsxwriter floor (same cells, bare): %.1f ms" % floor_ms)
print("openpyxl write-only: %.1f ms" % ref_ms)
print("export / floor: %.2f (goal: at most 1.2)" % (ours_ms / floor_ms))
print("speed-up over openpyxl: %.1fx (goal: at least 5x, memory under 100 MB)" % (ref_ms / ours_ms))
