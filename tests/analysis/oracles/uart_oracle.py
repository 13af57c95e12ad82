"""An asynchronous serial line encoder for the decoding tests.

cases.txt: one line per case, "name baud dataBits parity stopBits inverted dt count seed". Each
case gets `count` random bytes (masked to the data bits), framed as start bit, data bits least
significant first, an even parity bit when parity is 2, one stop bit (stopBits 0) or two, with a
random idle gap between frames, sampled every dt seconds at levels 40 and 210 (swapped when
inverted) with a little noise. Output: name.in (the samples) and name.bytes (the bytes sent).
"""
import sys
from pathlib import Path

import numpy as np


def encode(values, baud, bits, parity, stops):
    """The line levels bit by bit (1 high), idle before and after."""
    line = [1] * 3
    rng = np.random.default_rng(len(values))
    for v in values:
        data = [(v >> j) & 1 for j in range(bits)]
        frame = [0] + data
        if parity == 2:
            frame.append(sum(data) % 2)
        frame += [1] * (2 if stops else 1)
        line += frame + [1] * int(rng.integers(0, 3))
    return line + [1] * 4


def main(folder):
    folder = Path(folder)
    for line in (folder / "cases.txt").read_text().split("\n"):
        if not line.strip():
            continue
        name, baud, bits, parity, stops, inverted, dt, count, seed = line.split()
        baud, bits, parity, stops = int(baud), int(bits), int(parity), int(stops)
        inverted, dt, count, seed = int(inverted), float(dt), int(count), int(seed)
        rng = np.random.default_rng(seed)
        values = [int(v) & ((1 << min(bits, 8)) - 1) for v in rng.integers(1, 256, count)]
        if count > 3:
            values[2] = 0  # a zero byte inside the frame
        levels = encode(values, baud, bits, parity, stops)
        bit_time = 1.0 / baud
        n = int(len(levels) * bit_time / dt)
        index = np.minimum((np.arange(n) * dt / bit_time).astype(int), len(levels) - 1)
        high, low = (40.0, 210.0) if inverted else (210.0, 40.0)
        samples = np.where(np.array(levels)[index] == 1, high, low) + rng.normal(0, 2, n)
        samples.astype("<f8").tofile(folder / (name + ".in"))
        (folder / (name + ".bytes")).write_bytes(bytes(values))


if __name__ == "__main__":
    main(sys.argv[1])
