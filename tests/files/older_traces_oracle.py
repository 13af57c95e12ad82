#!/usr/bin/python3
"""Independent oracle for the older families' trace decoders (KT5833 AdifTraceFile, KT6333 record,
KT7833 file).

Writes into OUTDIR, for each case:
  NAME.bin      the file
  NAME.expect   "key value" lines: family (5833, 6333, 7833), error (0 or 7), then the descriptor
  NAME.samples  the expected samples, little-endian int16
and cases.txt listing the names. Expected values are worked out here from the file layouts alone.
"""
import math
import random
import struct
import sys
from pathlib import Path

VOLTS = [0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50, 100, 200, 500]
TIMES = [float(f"{m}e{e}") for e in range(-9, 3) for m in (1, 2, 5)][:35]
KT7833_VOLTS = [0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50, 100, 200, 500]

rng = random.Random(19)
cases = []


def add(name, family, data, error=0, desc=None, samples=()):
    cases.append((name, family, bytes(data), error, desc or {}, list(samples)))


# ---------------------------------------------------------------- KT5833
def adif(n, spp, scale, offset, data, uncal=False, name="CH1", prefix=b"", tail=b"\x0a\x29\x29\x29\x0a"):
    digits = 4 if n < 10000 else 5
    head = ("(ADIF=%s ( STD(VERSION 1992.0) DIM=X( TYPE IMPL SCALE %s SIZE %d) "
            "DIM=Y( TYPE EXPL SCALE %s%s OFFSET %d SIZE 255) DATA( CURVE( VAL#%d%0*d"
            % (name, spp, n, ">" if uncal else "", scale, offset, digits, digits, n)).encode()
    return prefix + head + bytes(data) + tail


def adif_expect(n, spp, scale, offset, data, uncal=False):
    first = next((b - 125 for b in data[:n] if b), 0)
    out, prev = [], first
    for b in data[:n]:
        if b:
            prev = b - 125
        out.append(prev)
    g = float(scale)
    return dict(pointCount=n, position=offset, kindFlag=1 if uncal else 0, secondsPerPoint=float(spp),
                secondsPerDivision=100 * float(spp), gain=g, offset=g * (offset - 125),
                unitsPerDivision=25 * g, multiplier=0, unit="V"), out


for name, n, uncal in (("adif_small", 500, False), ("adif_9999", 9999, False), ("adif_10000", 10000, True),
                       ("adif_first_zero", 40, False)):
    data = [rng.choice([0, rng.randrange(1, 256)]) for _ in range(n)]
    if name == "adif_first_zero":
        data[0] = data[1] = 0
        data[2] = 130
    spp, scale, off = "2.0E-7", "1.0E-3" if uncal else "3.90625E-2", rng.randrange(25, 226)
    d, s = adif_expect(n, spp, scale, off, data, uncal)
    add(name, 5833, adif(n, spp, scale, off, data, uncal, prefix=b"junk before "), 0, d, s)
d, s = adif_expect(4, "1.0E-6", "1.0E-3", 125, [125, 0, 0, 130])
add("adif_edge", 5833, adif(4, "1.0E-6", "1.0E-3", 125, [125, 0, 0, 130]), 0, d, s)
# The lowest position a file can give: its distance from the centre is taken without overflow.
d, s = adif_expect(3, "1.0E-6", "1.0E-3", -2**31, [1, 2, 3])
add("adif_lowest_position", 5833, adif(3, "1.0E-6", "1.0E-3", -2**31, [1, 2, 3]), 0, d, s)
add("adif_all_zero", 5833, adif(3, "1.0E-6", "1.0E-3", 125, [0, 0, 0]), 0,
    *adif_expect(3, "1.0E-6", "1.0E-3", 125, [0, 0, 0]))
good = adif(100, "1.0E-6", "1.0E-3", 125, [1] * 100)
add("adif_no_dimx", 5833, good.replace(b"DIM=X", b"DIM=Q"), 7)
add("adif_no_dimy", 5833, good.replace(b"DIM=Y", b"DIM=Q"), 7)
add("adif_no_hash", 5833, good.replace(b"#", b"$"), 7)
add("adif_short_samples", 5833, adif(100, "1.0E-6", "1.0E-3", 125, [1] * 100, tail=b"")[:-10], 7)
add("adif_zero_points", 5833, adif(0, "1.0E-6", "1.0E-3", 125, []), 7)
add("adif_too_many", 5833, adif(50001, "1.0E-6", "1.0E-3", 125, [1] * 50001), 7)
add("adif_bad_scale", 5833, good.replace(b"SCALE 1.0E-6", b"SCALE x"), 7)
add("adif_cut_header", 5833, good[:good.index(b"DIM=Y") + 10], 7)


# ---------------------------------------------------------------- KT6333
def kt6333(n, offset_word, inv, tindex, divisor, vindex, factor, probe, imant, iexp, omant, oexp, pattern,
           data, lead=b"#41200", length=None):
    h = bytearray(1054)
    h[0:10] = b"KT6333_TRC"
    struct.pack_into(">h", h, 18, offset_word)
    struct.pack_into(">H", h, 20, inv)
    struct.pack_into(">H", h, 22, tindex)
    struct.pack_into(">h", h, 24, divisor)
    struct.pack_into(">H", h, 26, n)
    struct.pack_into(">H", h, 28, vindex)
    struct.pack_into(">h", h, 30, factor)
    struct.pack_into(">I", h, 32, 0x01020304)
    struct.pack_into(">h", h, 38, probe)
    struct.pack_into(">H", h, 42, imant)
    struct.pack_into(">H", h, 44, iexp)
    struct.pack_into(">H", h, 46, omant)
    struct.pack_into(">H", h, 48, oexp)
    struct.pack_into(">H", h, 52, len(pattern) if length is None else length)
    for i, w in enumerate(pattern[:500]):
        struct.pack_into(">H", h, 54 + 2 * i, w)
    return lead + bytes(h) + bytes(data)


def kt6333_expect(n, offset_word, inv, tindex, divisor, vindex, factor, probe, imant, iexp, omant, oexp,
                  pattern, data):
    out, valid = [], 0
    for i in range(n):
        if pattern[i % len(pattern)] != 0xFFFF:
            v = (data[i] / 255 * 200 - 100) * (1 - 2 * inv)
            out.append(int(math.trunc(v)))
            valid += 1
        else:
            out.append(0 if i == 0 else out[i - 1])
    mult = 10 ** probe
    upd = VOLTS[vindex] * factor / 80 * mult
    return dict(pointCount=valid, position=125 - int(offset_word / 2), kindFlag=0,
                secondsPerPoint=64 / divisor * imant * 10.0 ** (iexp - 15),
                secondsPerDivision=TIMES[tindex], gain=upd / 25,
                offset=-offset_word * omant * 10.0 ** (oexp - 15),
                unitsPerDivision=upd, multiplier=mult, unit="V"), out[:valid]


def kt6333_case(name, **kw):
    args = dict(n=1200, offset_word=rng.randrange(-300, 300), inv=0, tindex=rng.randrange(35), divisor=128,
                vindex=rng.randrange(17), factor=80, probe=rng.randrange(3), imant=4000, iexp=8, omant=2000,
                oexp=9, pattern=[0] * 8)
    args.update(kw)
    data = kw.get("data") or [rng.randrange(256) for _ in range(args["n"])]
    args.pop("data", None)
    d, s = kt6333_expect(data=data, **args)
    add(name, 6333, kt6333(data=data, **args), 0, d, s)


kt6333_case("kt6333_plain")
kt6333_case("kt6333_inverted", inv=1, n=4, data=[255, 0, 128, 1], offset_word=-7)
kt6333_case("kt6333_pattern", pattern=[0xFFFF, 0], n=101, divisor=-64, factor=-40)
kt6333_case("kt6333_sparse", pattern=[0, 0xFFFF, 0xFFFF, 0, 0xFFFF], n=333, imant=1000, iexp=3)
kt6333_case("kt6333_no_lead", n=10, pattern=[0], offset_word=0)
base = dict(n=10, offset_word=0, inv=0, tindex=3, divisor=128, vindex=3, factor=80, probe=0, imant=4000, iexp=8,
            omant=2000, oexp=9, pattern=[0], data=[1] * 10)
for name, change in (("kt6333_length0", dict(length=0)), ("kt6333_length501", dict(length=501)),
                     ("kt6333_divisor0", dict(divisor=0)), ("kt6333_time35", dict(tindex=35)),
                     ("kt6333_volts17", dict(vindex=17)), ("kt6333_short", dict(n=11)),
                     ("kt6333_probe_neg", dict(probe=-1)), ("kt6333_probe10", dict(probe=10)),
                     ("kt6333_late_signature", dict(lead=b"x" * 18))):
    a = dict(base)
    a.update(change)
    add(name, 6333, kt6333(**a), 7)
add("kt6333_header_cut", 6333, kt6333(**base)[:1000], 7)


# ---------------------------------------------------------------- KT7833
def kt7833(n, v, p, t, data):
    return ("KT7833*%d*%d*%d*%d#" % (n, v, p, t)).encode() + bytes(data)


def kt7833_expect(n, v, p, t, data):
    upd = 0 if v == 1000 else KT7833_VOLTS[v]
    assert t == 1000 or 0 <= t + 2 < len(TIMES)
    spd = 1000.0 if t == 1000 else TIMES[t + 2]
    g = upd / 25
    pos = 312 - p
    return dict(pointCount=n, position=pos, kindFlag=0, secondsPerPoint=spd / 100, secondsPerDivision=spd,
                gain=g, offset=g * (pos - 125), unitsPerDivision=upd, multiplier=0,
                unit="V"), [b - 127 for b in data]


for name, n, v, p, t in (("kt7833_plain", 1000, 11, 200, 13), ("kt7833_unknown", 7, 1000, 187, 1000),
                         ("kt7833_edges", 1, 0, 0, 0), ("kt7833_top", 500, 17, 374, 27),
                         ("kt7833_time_first", 2, 9, 200, -2), ("kt7833_time_neg", 3, 4, 187, -1)):
    data = [rng.randrange(256) for _ in range(n)]
    d, s = kt7833_expect(n, v, p, t, data)
    add(name, 7833, kt7833(n, v, p, t, data), 0, d, s)
for name, blob in (("kt7833_volts18", kt7833(5, 18, 187, 3, [1] * 5)),
                   ("kt7833_time33", kt7833(5, 3, 187, 33, [1] * 5)),
                   ("kt7833_time_below", kt7833(5, 3, 187, -3, [1] * 5)),
                   ("kt7833_time_largest", kt7833(5, 3, 187, 2**63 - 1, [1] * 5)),
                   ("kt7833_zero", kt7833(0, 3, 187, 3, [])),
                   ("kt7833_short", kt7833(6, 3, 187, 3, [1] * 5)),
                   ("kt7833_too_many", kt7833(50001, 3, 187, 3, [1] * 50001)),
                   ("kt7833_missing_field", b"KT7833*5*3*187#" + bytes(5)),
                   ("kt7833_no_hash", b"KT7833*5*3*187*3" + bytes(5))):
    add(name, 7833, blob, 7)


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    names = []
    for name, family, data, error, desc, samples in cases:
        (out / f"{name}.bin").write_bytes(data)
        lines = [f"family {family}", f"error {error}"] + [f"{k} {v!r}" if isinstance(v, float) else f"{k} {v}"
                                                         for k, v in desc.items()]
        (out / f"{name}.expect").write_text("\n".join(lines) + "\n")
        (out / f"{name}.samples").write_bytes(struct.pack(f"<{len(samples)}h", *samples))
        names.append(name)
    (out / "cases.txt").write_text("\n".join(names) + "\n")


if __name__ == "__main__":
    main()
