#!/usr/bin/python3
"""Live frames of the current family, built independently of the program: the HTTP frame of each
header layout, the UDP traces datagram and the combined VISA body, with moving synthetic signals.
The simulator serves them; as a script it writes test cases: live_frames.py OUT_DIR writes
case_N.bin and case_N.json (what the frame must decode to)."""
import json
import math
import os
import random
import struct
import sys

# Field roles per HTTP layout: total fields, P, N, M, S, first colour (0: none), first Y, Y count.
LAYOUTS = {
    "A": (15, 2, 5, 6, 7, 0, 8, 2),
    "B": (20, 2, 5, 6, 7, 8, 12, 4),
    "C": (19, 1, 4, 5, 6, 7, 11, 4),
    "D": (18, 1, 3, 4, 5, 6, 10, 4),
    "E": (17, 1, 4, 5, 6, 7, 11, 4),
}


def layout_for(model, middle=False):
    band = 1 + sum(model >= b for b in (1000, 2000, 3000, 4000, 5000, 6000, 7000))
    if band == 1:
        return "A"
    if band == 2:
        return "B"
    if middle:
        return "C"
    return "D" if band >= 7 else "E"


def signal(channel, points, phase):
    """Screen codes of a moving sine per channel, never 0."""
    return [0x80000 + int(0x18000 * math.sin(2 * math.pi * (i / points * (channel + 1)) + phase)) + channel * 0x2000
            for i in range(points)]


def words(codes, little, rng=None):
    """Sample words: the code in the low 20 bits, noise in the upper 12."""
    out = b""
    for c in codes:
        w = c | ((rng.randrange(4096) if rng else 0) << 20)
        out += struct.pack("<I" if little else ">I", w)
    return out


def codes_of_805(data):
    return [0xA0000 - data[i] * 1024 for i in range(0, len(data), 5)]


def fill_missing(codes):
    codes = list(codes)
    if codes and codes[0] == 0:
        nz = [c for c in codes if c]
        if nz:
            codes[0] = nz[0]
    for i in range(1, len(codes)):
        if codes[i] == 0:
            codes[i] = codes[i - 1]
    return codes


def http_frame(layout, mask, samples, model805, little, phase=0.0, colours=(1, 2, 3, 4),
               positions=(10, -20, 30, -40), pmap=None, rng=None):
    """(bytes, expected) of one HTTP frame."""
    total, p, n, m, s, c1, y1, ycount = LAYOUTS[layout]
    fields = ["7"] * total
    channels = [c for c in range(4) if mask >> c & 1]
    fields[p - 1] = "1" if pmap is not None else "0"
    fields[n - 1] = str(len(channels))
    fields[m - 1] = "%X" % mask
    fields[s - 1] = str(samples)
    if c1:
        for k in range(4):
            fields[c1 - 1 + k] = str(colours[k])
    for k in range(ycount):
        fields[y1 - 1 + k] = str(positions[k])
    if layout == "D":
        fields[16] = "text"
    header = "".join(f + "," for f in fields).encode()
    expected = {"mask": mask, "positions": list(positions[:ycount]),
                "colours": list(colours) if c1 else [], "codes": {}, "map": pmap is not None}
    if pmap is not None:
        return header + pmap, expected
    data = b""
    for c in channels:
        if model805:
            raw = bytes((128 + int(100 * math.sin(2 * math.pi * i / samples * (c + 1) + phase))) % 256
                        for i in range(samples))
            data += raw
            expected["codes"][str(c)] = fill_missing(codes_of_805(raw))
        else:
            codes = signal(c, samples, phase)
            if c == 1:
                codes[0] = 0
                codes[5] = 0  # missing points
            data += words(codes, little, rng)
            expected["codes"][str(c)] = fill_missing(codes)
    return header + data, expected


def udp_traces(mask, points, pavona, little, phase=0.0, colours=(1, 2, 3, 4)):
    head = ("1,2,%d,4,5," if pavona else "1,2,%d,") % mask
    data = head.encode()
    expected = {"mask": mask, "codes": {}, "colours": {}}
    for c in range(4):
        if not mask >> c & 1:
            continue
        if pavona:
            ch = "%d,%d,0,1.5,2.5,9," % (c, colours[c])
        else:
            ch = "%d,%d,0,1.5,2.5,mV,0.1,0.2,DC,9," % (c, colours[c])
        codes = signal(c, points, phase)
        data += ch.encode() + words(codes, little)
        expected["codes"][str(c)] = codes
        expected["colours"][str(c)] = colours[c]
    return data, expected


def combined_body(channels_on, model805, little, phase=0.0, header=12):
    body = b"H" * header
    expected = {}
    for c in range(2 if model805 else 4):
        if not channels_on[c]:
            continue
        if model805:
            raw = bytes((100 + c * 20 + int(50 * math.sin(2 * math.pi * i / 2500 + phase))) % 256 for i in range(2500))
            body += raw
            expected[str(c)] = codes_of_805(raw)
        else:
            codes = signal(c, 500, phase)
            body += words(codes, little)
            expected[str(c)] = codes
    return body, expected


def main(out):
    rng = random.Random(7)
    cases = []
    for layout, model, middle in (("A", 805, False), ("A", 262, False), ("B", 1502, False), ("C", 2672, True),
                                  ("C", 7932, True), ("D", 7932, False), ("D", 6632, False), ("E", 2672, False),
                                  ("E", 4362, False)):
        assert layout_for(model, middle) == layout
        model805 = model == 805
        little = model in (7932, 4362)
        for mask in ((1, 3) if model805 else (1, 5, 15, 9)):
            samples = 2500 if model805 else (2500 if little and layout == "D" else 500)
            data, exp = http_frame(layout, mask, samples, model805, little, phase=mask, rng=rng)
            cases.append(({"kind": "http", "layout": layout, "model805": model805, "little": little}, data, exp))
    pmap = bytes(rng.randrange(252) for _ in range(44000))
    data, exp = http_frame("E", 3, 500, False, False, pmap=pmap)
    exp["mapSum"] = sum(pmap)
    cases.append(({"kind": "http", "layout": "E", "model805": False, "little": False}, data, exp))
    for pavona in (False, True):
        for mask in (1, 6, 15):
            points = 2500 if pavona else 500
            data, exp = udp_traces(mask, points, pavona, pavona, phase=mask)
            cases.append(({"kind": "udp", "pavona": pavona, "little": pavona, "points": points}, data, exp))
    for i, (meta, data, exp) in enumerate(cases):
        with open(os.path.join(out, "case_%d.bin" % i), "wb") as f:
            f.write(data)
        with open(os.path.join(out, "case_%d.json" % i), "w") as f:
            json.dump({"meta": meta, "expected": exp}, f)
    print(len(cases))


if __name__ == "__main__":
    main(sys.argv[1])
