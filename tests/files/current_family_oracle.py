#!/usr/bin/python3
"""Independent oracle for the current family's trace decoders.

Writes trace files with random headers and sample words (markers, invalid codes, stray upper bits
included) into OUTDIR, and beside each the descriptor and samples that decoding must give,
worked out here from the file layouts alone:
  NAME.bin      the file
  NAME.expect   "key value" lines (kind, memo, choose, then the descriptor fields)
  NAME.samples  the expected samples, little-endian doubles
and cases.txt listing the names.
"""
import random
import struct
import sys
from pathlib import Path

RANGE = [0.0025, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50, 100, 200]
TIME_BASE = [float(f"{m}e{e}") for e in range(-9, 3) for m in (1, 2, 5)][:35]
REPLACE = {
    "plain": {},
    "bit5": {4: 2.5e-8, 11: 4e-6},
    "bit6": {4: 2.5e-8, 6: 1.25e-7, 7: 2.5e-7, 10: 2.5e-6},
    "bit7": {4: 2.5e-8, 6: 1.25e-7, 7: 2.5e-7, 10: 2.5e-6, 13: 2.5e-5},
    "multi": {4: 2.5e-8, 11: 4e-6, 23: 0.04},
}
MARKER = 0x80000000
FIRST_VALID_CODE = 356516  # (356516 - 0x80000) / 1310.72 is just above -128

rng = random.Random(20240611)


def time_base(index, variant):
    return REPLACE[variant].get(index, TIME_BASE[index])


def scpi_variant(flags, size):
    if flags & 0x20:
        return "bit5"
    if flags & 0xC0 and size != 100034:
        return "bit7" if flags & 0x80 else "bit6"
    return "plain"


def random_words32(n):
    words = []
    for _ in range(n):
        roll = rng.random()
        if roll < 0.05:
            words.append(MARKER)
            continue
        if roll < 0.15:
            code = rng.choice([0, FIRST_VALID_CODE - 1, rng.randrange(0, FIRST_VALID_CODE)])
        else:
            code = rng.choice([FIRST_VALID_CODE, 0xFFFFF, 0x80000, rng.randrange(FIRST_VALID_CODE, 0x100000)])
        upper = rng.randrange(0, 0x1000)
        word = (upper << 20) | code
        words.append(word if word != MARKER else code)
    if n:
        words[0] = MARKER  # exercise the first-sample rule
    return words


def decode32(word, seconds_per_division):
    if word == MARKER and seconds_per_division > 0.02:
        return 0.0
    return ((word & 0xFFFFF) - 0x80000) / 1310.72


def repair(samples):
    if samples and samples[0] < -128:
        for v in samples[1:]:
            if v >= -128:
                samples[0] = v
                break
    for k in range(1, len(samples)):
        if samples[k] < -128:
            samples[k] = samples[k - 1]
    return samples


def descriptor(n, seconds, rng_index, factor, stored, units, unit, coupling, bandwidth):
    upd = RANGE[rng_index] * factor
    return {
        "pointCount": n,
        "secondsPerDivision": seconds,
        "secondsPerPoint": 10 * seconds / n,
        "unitsPerDivision": upd,
        "gain": upd / 25,
        "position": int(125 + 25 * stored / units),
        "offset": stored / units * upd,
        "unit": unit,
        "coupling": coupling,
        "bandwidthLimit": bandwidth,
        "kindFlag": 888,
    }


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def scpi(name, size, flags, tb):
    words16 = size == 100034
    n = (size - 34) // (2 if words16 else 4)
    factor = f32(rng.uniform(0.1, 3))
    stored = rng.uniform(-2000, 2000)
    rng_index = rng.randrange(16)
    coupling, bandwidth = rng.randrange(3), rng.randrange(4)
    head = struct.pack(">B2sBf4sd3sBBB3sB4s", flags, b"\xee\xee", tb, factor, b"\xee" * 4, stored, b"\xee" * 3,
                       rng_index, 0xEE, coupling, b"\xee" * 3, bandwidth, b"mV\0\0")
    seconds = time_base(tb, scpi_variant(flags, size))
    if words16:
        words = [rng.randrange(0x10000) for _ in range(n)]
        body = struct.pack(f">{n}H", *words)
        samples = repair([((w & 0xFFF) - 2048) / 2.56 for w in words])
    else:
        words = random_words32(n)
        body = struct.pack(f">{n}I", *words)
        samples = repair([decode32(w, seconds) for w in words])
    d = descriptor(n, seconds, rng_index, factor, stored, 22, "mV", coupling, bandwidth)
    return name, head + body, {"kind": 1 if size != 10034 else 2}, d, samples


def handheld(name, tb):
    factor = f32(rng.uniform(0.1, 3))
    stored = rng.uniform(-500, 500)
    rng_index = rng.randrange(16)
    coupling, bandwidth = rng.randrange(3), rng.randrange(4)
    head = struct.pack("<4sB1sf4sd2sB1sB1sB3s4s", b"\xee" * 4, tb, b"\xee", factor, b"\xee" * 4, stored, b"\xee" * 2,
                       rng_index, b"\xee", coupling, b"\xee", bandwidth, b"\xee" * 3, b"A\0\0\0")
    seconds = time_base(tb, "bit6")
    words = random_words32(2500)
    samples = repair([decode32(w, seconds) for w in words])
    d = descriptor(2500, seconds, rng_index, factor, stored, 24, "A", coupling, bandwidth)
    return name, head + struct.pack("<2500I", *words), {"kind": 2}, d, samples


def channel_record(tb, random_samples):
    factor = f32(rng.uniform(0.1, 3))
    stored = rng.uniform(-1000, 1000)
    rng_index = rng.randrange(16)
    coupling, bandwidth = rng.randrange(-1, 3), rng.randrange(4)
    unit = b"Volts-per-metre"
    head = struct.pack("<2sB1sf4sdB1shh2s36s", b"\xee\xee", tb, b"\xee", factor, b"\xee" * 4, stored, rng_index,
                       b"\xee", coupling, bandwidth, b"\xee\xee", unit)
    seconds = time_base(tb, "multi")
    words = random_words32(100000) if random_samples else [0x80000] * 100000
    samples = repair([decode32(w, seconds) for w in words])
    d = descriptor(100000, seconds, rng_index, factor, stored, 125, unit[:9].decode(), coupling, bandwidth)
    return head + struct.pack("<100000I", *words), d, samples


def multi(name, mask, memo, choose, tbs, comment):
    present = [k for k in range(4) if mask & (1 << k)]
    ordinal = sum(1 for k in present if k < memo - 1) if memo else choose
    records = [channel_record(tb, i == ordinal) for i, tb in enumerate(tbs)]
    head = b"\xee" * 62 + comment.ljust(64, b"\0")[:64] + b"\xee\xee" + struct.pack("<H", mask)
    _, d, samples = records[ordinal]
    d = dict(d)
    d["comment"] = "" if comment.startswith(b".") else comment.split(b"\0")[0][:63].decode()
    d["channel"] = ordinal
    data = head + b"".join(r[0] for r in records)
    return name, data, {"kind": 3, "memo": memo, "choose": choose}, d, samples


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    cases = [
        scpi("scpi_short", 10034, rng.choice([0x00, 0x20, 0x40, 0x80, 0xC0]), rng.randrange(35)),
        scpi("scpi_short_fast", 10034, 0x00, 22),
        scpi("scpi_long", 200034, 0x80, 13),
        scpi("scpi_12bit", 100034, 0x40, 10),
        handheld("handheld", 7),
        multi("multi_memo", 0b1101, 3, 0, [21, 23, 11], b"field test, probe x10"),
        multi("multi_chosen", 0b0110, 0, 1, [9, 30], b".not shown"),
    ]
    names = []
    for name, data, how, d, samples in cases:
        (out / f"{name}.bin").write_bytes(data)
        lines = [f"{k} {v}" for k, v in how.items()]
        lines += [f"{k} {v!r}" if isinstance(v, float) else f"{k} {v}" for k, v in d.items()]
        (out / f"{name}.expect").write_text("\n".join(lines) + "\n")
        (out / f"{name}.samples").write_bytes(struct.pack(f"<{len(samples)}d", *samples))
        names.append(name)
    (out / "cases.txt").write_text("\n".join(names) + "\n")


if __name__ == "__main__":
    main()
