"""Butterworth filters with scipy.signal for the filter tests.

cases.txt: one line per case, "name type order lowHz highHz sampleRate" (type 7 low-pass, 8
high-pass, 9 band-pass, 10 band-stop). Input: name.in. Output: name.out, the input filtered once
forward from a zero state: butter's second-order sections, each run through lfilter in turn.
"""
import sys
from pathlib import Path

import numpy as np
from scipy import signal

BTYPE = {7: "lowpass", 8: "highpass", 9: "bandpass", 10: "bandstop"}


def main(folder):
    folder = Path(folder)
    for line in (folder / "cases.txt").read_text().split("\n"):
        if not line.strip():
            continue
        name, kind, order, low, high, fs = line.split()
        kind, order, low, high, fs = int(kind), int(order), float(low), float(high), float(fs)
        edges = {7: low, 8: high}.get(kind, [low, high])
        sos = signal.butter(order, edges, btype=BTYPE[kind], fs=fs, output="sos")
        y = np.fromfile(folder / (name + ".in"), dtype="<f8")
        for section in sos:
            y = signal.lfilter(section[:3], section[3:], y)
        y.astype("<f8").tofile(folder / (name + ".out"))


if __name__ == "__main__":
    main(sys.argv[1])
