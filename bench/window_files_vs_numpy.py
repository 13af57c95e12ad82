#!/usr/bin/python3
"""Times opening an 804136-byte recording and saving a 5 x 100000-point .csv: the program's code
(bench_window_files) beside numpy doing the same decode and numpy.savetxt, in the same run.

Usage: bench/window_files_vs_numpy.py BUILD_DIR
Prints one line per task with both times and their ratio (goal: at most 2x numpy's time).
"""
import json
import os
import subprocess
import sys
import tempfile
import timeit

import numpy as np

build = sys.argv[1] if len(sys.argv) > 1 else "build"
work = tempfile.mkdtemp(prefix="vk_bench_")
env = dict(os.environ, VK_BENCH_DIR=work)
out = subprocess.run([os.path.join(build, "bench_window_files"), "--benchmark_format=json"],
                     env=env, check=True, capture_output=True, text=True).stdout
ours = {b["name"]: b["real_time"] for b in json.loads(out)["benchmarks"]}  # milliseconds
rec = os.path.join(work, "bench_long.rec")

R, L = 100, 200000
times = np.dtype([("start", ">i4"), ("block", ">i4"), ("third", ">i4"), ("pad", ">i4"), ("total", ">f8"),
                  ("length", ">i4"), ("f1", ">i4"), ("f2", ">u2"), ("f3", ">u2"), ("f4", ">i4")])
block = np.dtype([("pad0", ">i2"), ("duration", ">i2"), ("factor", ">f4"), ("pad1", ">i4"), ("offset", ">f8"),
                  ("pad2", ">i2"), ("range", ">i2"), ("pad3", "V6"), ("unit", "S4"), ("words", ">u4", L // 4)])


def numpy_open():
    data = np.fromfile(rec, dtype=np.uint8)
    t = np.frombuffer(data[: R * 40].tobytes(), dtype=times)
    b = np.frombuffer(data[R * 40:].tobytes(), dtype=block)
    samples = ((b["words"] & 0xFFFFF).astype(np.float64) - 0x80000) / 1310.72
    return t, samples


table = np.empty((100000, 6))
table[:, 0] = np.arange(100000) * 0.2
for k in range(5):
    y = ((np.arange(100000) * 7919 + k) % 4001) / 10.0 - 200.0
    table[:, k + 1] = y * 0.01 * (k + 1) - 0.5 * k
csv = os.path.join(work, "numpy.csv")


def numpy_save():
    np.savetxt(csv, table, fmt=["%15.6e"] + ["%f"] * 5, delimiter=";", header="t (s);V;V;V;V;V;", comments="")


for name, fn, bench in [("open 804136-byte recording", numpy_open, "BM_OpenLongRecording"),
                        ("save 5 x 100000-point .csv", numpy_save, "BM_SaveRecorderCsv")]:
    runs = 5
    ref = min(timeit.repeat(fn, number=1, repeat=runs)) * 1000
    print(f"{name}: ours {ours[bench]:.2f} ms, numpy {ref:.2f} ms, ratio {ours[bench] / ref:.2f}")
