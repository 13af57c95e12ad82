#!/usr/bin/python3
"""Decoding a 100000-point current-family trace: our decoder against numpy, on the same bytes.

Writes a one-channel MultiChannelTraceFile (the same file bench_files_decode builds for itself),
times numpy decoding and repairing its samples, runs the C++ benchmark BM_DecodeMultiChannelRecord
on that file (VKDORAN_BENCH_TRACE), and prints both times and the ratio. numpy's samples are first
checked against the plain-Python reading of the layout in tests/files/current_family_oracle.py.
Both are timed in CPU time (the best of seven runs), which a busy machine disturbs least.

Usage: decode_vs_numpy.py [--bench PATH] [--goal RATIO]
  PATH defaults to build-release/bench_files_decode, else build/bench_files_decode.
"""
import argparse
import json
import os
import struct
import subprocess
import sys
import tempfile
import time
import timeit
from pathlib import Path

import numpy as np

SOURCE = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(SOURCE / "tests/files"))
import current_family_oracle as oracle  # noqa: E402  (the layout's plain-Python reading)

POINTS = 100000
HEADER = 130
RECORD_SAMPLES_AT = 64
MARKER = 0x80000000
MULTI_TIME_BASE = [oracle.time_base(i, "multi") for i in range(35)]


def words_of(n):
    """The sample words of the C++ benchmark's file: a marker every 97 words, codes around zero."""
    return [MARKER if i % 97 == 0 else 0x60000 + (i * 2654435761) % 0x40000 for i in range(n)]


def multi_file():
    comment = b"/tmp/________.trc".ljust(64, b"\0")
    head = b"\xee" * 62 + comment + b"\xee\xee" + struct.pack("<H", 0b0001)
    # time base 18 (1 ms/div), factor 1, offset 0, range 8, coupling 1, bandwidth 0, unit "V"
    record = struct.pack("<2sB1sf4sdB1shh2s36s", b"\xee\xee", 18, b"\xee", 1.0, b"\xee" * 4, 0.0, 8, b"\xee",
                         1, 0, b"\xee\xee", b"V")
    return head + record + struct.pack(f"<{POINTS}I", *words_of(POINTS))


def decode_numpy(data):
    """The first record's samples: 20-bit codes, no-sample markers, first-sample rule, repair."""
    record = HEADER
    seconds = MULTI_TIME_BASE[data[record + 2]]
    words = np.frombuffer(data, dtype="<u4", count=POINTS, offset=record + RECORD_SAMPLES_AT)
    s = ((words & 0xFFFFF).astype(np.int32) - 0x80000) / 1310.72
    if seconds > 0.02:
        s[words == MARKER] = 0.0
    valid = s >= -128
    if not valid[0]:
        later = np.flatnonzero(valid)
        if later.size:
            s[0] = s[later[0]]
            valid[0] = True
    index = np.where(valid, np.arange(POINTS), 0)
    np.maximum.accumulate(index, out=index)
    return s[index]


def time_numpy(data, repeat=7):
    calls = 200
    best = min(timeit.repeat(lambda: decode_numpy(data), number=calls, repeat=repeat, timer=time.process_time))
    return best / calls


def time_cpp(bench, path, repeat=7):
    env = dict(os.environ, VKDORAN_BENCH_TRACE=str(path))
    out = subprocess.run([str(bench), "--benchmark_filter=^BM_DecodeMultiChannelRecord$",
                          f"--benchmark_repetitions={repeat}", "--benchmark_format=json"],
                         env=env, check=True, capture_output=True, text=True).stdout
    runs = [b for b in json.loads(out)["benchmarks"] if b.get("run_type") == "iteration"]
    if not runs or any(b.get("error_occurred") for b in runs):
        sys.exit("the C++ benchmark did not decode the file")
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    return min(b["cpu_time"] * scale[b["time_unit"]] for b in runs)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bench")
    parser.add_argument("--goal", type=float, default=5.0)
    args = parser.parse_args()
    bench = Path(args.bench) if args.bench else next(
        (p for p in (SOURCE / "build-release/bench_files_decode", SOURCE / "build/bench_files_decode") if p.exists()),
        None)
    if bench is None or not bench.exists():
        sys.exit("bench_files_decode not found: build it (make build BUILD=build-release BUILD_TYPE=Release)")

    data = multi_file()
    samples = decode_numpy(data)
    seconds = MULTI_TIME_BASE[18]
    expected = oracle.repair([oracle.decode32(w, seconds) for w in words_of(POINTS)])
    if not np.array_equal(samples, np.array(expected)):
        sys.exit("numpy's decoding disagrees with the layout's plain reading")

    with tempfile.TemporaryDirectory() as tmp:
        path = Path(tmp) / "multi.trc"
        path.write_bytes(data)
        cpp = time_cpp(bench, path)
    py = time_numpy(data)
    ratio = py / cpp
    print(f"{POINTS}-point multi-channel trace, decode and repair (CPU time, best of 7)")
    print(f"  numpy {np.__version__:>8}: {py * 1e3:8.3f} ms")
    print(f"  vkdoran ({bench.parent.name}): {cpp * 1e3:8.3f} ms")
    print(f"  ratio: {ratio:.1f}x faster than numpy (goal {args.goal:g}x: {'met' if ratio >= args.goal else 'NOT met'})")


if __name__ == "__main__":
    main()
