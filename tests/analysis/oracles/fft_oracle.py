"""Spectra with numpy.fft for the FFT tests.

cases.txt: one line per case, "name pointCount window decibels dt binAxis". Input: name.in
(pointCount doubles). Output: name.mag (the first N/2 magnitudes) and name.freq (the frequency of
the same N/2 bins, kHz, or the bin numbers on the sample-index axis).
"""
import math
import sys
from pathlib import Path

import numpy as np

SIZES = {1000: (1024, 41), 1004: (1024, 50), 2000: (2048, 41), 2500: (2048, 0), 4096: (4096, 0),
         5000: (4096, 0), 8000: (8192, 41), 8192: (8192, 0), 10000: (8192, 0), 16000: (16384, 41),
         16384: (16384, 0), 50000: (32768, 0), 100000: (65536, 0)}
FLOOR = -300.0


def stretched(x, size, every):
    out = [x[0]]
    for i in range(1, len(x)):
        if i % every == 0:
            out.append((x[i] + x[i - 1]) / 2)
        out.append(x[i])
    return np.array(out[:size])


def window(kind, n):
    i = np.arange(n)
    a = 2 * np.pi * i / n
    if kind == 1:
        return 1 - np.abs(2 * i - n) / n
    if kind == 2:
        return 0.54 - 0.46 * np.cos(a)
    if kind == 3:
        return 0.5 - 0.5 * np.cos(a)
    if kind == 4:
        return 0.42 - 0.5 * np.cos(a) + 0.08 * np.cos(2 * a)
    return np.ones(n)


def main(folder):
    folder = Path(folder)
    for line in (folder / "cases.txt").read_text().split("\n"):
        if not line.strip():
            continue
        name, count, kind, db, dt, bin_axis = line.split()
        count, kind, db, dt, bin_axis = int(count), int(kind), int(db), float(dt), int(bin_axis)
        x = np.fromfile(folder / (name + ".in"), dtype="<f8")
        size, every = SIZES[count]
        samples = stretched(x, size, every) if every else x[:size]
        spectrum = np.abs(np.fft.fft(samples * window(kind, size)))[: size // 2] * 2 / size
        spectrum[0] /= 2
        if db:
            top = spectrum.max()
            with np.errstate(divide="ignore", invalid="ignore"):
                values = 20 * np.log10(spectrum / top) if top > 0 else np.full(size // 2, FLOOR)
            values[~np.isfinite(values)] = FLOOR
            spectrum = np.maximum(values, FLOOR)
        if bin_axis:
            freq = np.arange(size // 2, dtype=float)
        else:
            step = (size / count if every else 1.0) / (dt * size) / 1000
            freq = np.arange(size // 2) * step
        spectrum.astype("<f8").tofile(folder / (name + ".mag"))
        freq.astype("<f8").tofile(folder / (name + ".freq"))


if __name__ == "__main__":
    main(sys.argv[1])
