#!/usr/bin/python3
"""Independent producer of recorder, persistence, trace group and function result files.

Writes into OUTDIR, for every case NAME:
  NAME.bin       the file
  NAME.expect    "key value" lines: what reading the file must give
  NAME.tK        expected samples of trace slot K (little-endian doubles), recorder cases
  NAME.map       expected merged intensity map, persistence stacks (NAME.bin0 .. NAME.bin3 the layers)
and cases.txt listing "TYPE NAME" lines; bad.txt lists "TYPE NAME" of files that must be refused.
The values are worked out here from the file layouts alone.
"""
import math
import random
import struct
import sys
from pathlib import Path

out = Path(sys.argv[1])
out.mkdir(parents=True, exist_ok=True)
rng = random.Random(17)
cases = []
bad = []

FRAME_RANGE = [0.8, 8, 80, 800]
DURATION = [2, 10, 30, 60, 600, 1800, 3600, 43200, 86400, 172800, 604800, 2678400]
BLOCK_RANGE = [0.0025, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50, 100]
TIME_BASE = [float(f"{m}e{e}") for e in range(-9, 3) for m in (1, 2, 5)][:35]
for i, v in {4: 2.5e-8, 6: 1.25e-7, 7: 2.5e-7, 10: 2.5e-6, 13: 2.5e-5}.items():
    TIME_BASE[i] = v
GAP = struct.pack("<I", 0x7FC00000)


def f32(v):
    return struct.unpack("<f", struct.pack("<f", v))[0]


def write_case(kind, name, data, expect, traces=None, extra=None):
    (out / f"{name}.bin").write_bytes(data)
    with open(out / f"{name}.expect", "w") as f:
        for k, v in expect.items():
            f.write(f"{k} {v}\n")
    for k, values in (traces or {}).items():
        (out / f"{name}.t{k}").write_bytes(struct.pack(f"<{len(values)}d", *values))
    for suffix, blob in (extra or {}).items():
        (out / f"{name}.{suffix}").write_bytes(blob)
    cases.append(f"{kind} {name}")


def write_bad(kind, name, data):
    (out / f"{name}.bin").write_bytes(data)
    bad.append(f"{kind} {name}")


# ---- recorder, kind 3 ----------------------------------------------------------------------
def kt_rec(mask_word, channels, frames, extra_bytes=0, gaps=(), comment=b"bench run", date=b"2026-03-04_10-20-30"):
    """channels: list of (range, factor, coupling, unit) for the present slots."""
    head = bytearray(192)
    head[0:20] = b".rec KT2xxx record  "
    head[42:42 + len(date)] = date
    head[62:62 + len(comment)] = comment
    struct.pack_into("<h", head, 128, mask_word)
    for (rng_i, factor, coupling, unit) in channels:
        h = bytearray(64)
        h[4] = rng_i
        struct.pack_into("<h", h, 6, coupling)
        h[8:8 + len(unit)] = unit
        struct.pack_into("<f", h, 12, factor)
        head += h
    values = [[f32(rng.uniform(-50, 50)) for _ in range(frames)] for _ in channels]
    body = bytearray()
    for j in range(frames):
        for c in range(len(channels)):
            body += GAP if (c, j) in gaps else struct.pack("<f", values[c][j])
    body += bytes(extra_bytes)
    return bytes(head + body), values


def kt_expect(name, mask_word, channels, frames, gaps=(), extra=0, comment="bench run", limit=100000):
    data, values = kt_rec(mask_word, channels, frames, extra, gaps, comment.encode())
    mask = mask_word if mask_word <= 0x2000 else (mask_word & 0xF) + 16
    slots = [t for t in range(5) if mask & (1 << t)]
    n = min(frames, limit)
    exp = {"kind": 3, "startFields": "2026 3 4 10 20 30", "frames": n, "blockLength": 100000}
    traces = {}
    for c, t in enumerate(slots):
        rng_i, factor, coupling, unit = channels[c]
        upd = f32(factor) * (FRAME_RANGE[rng_i] / 4)
        gain = upd / 25
        gap = [(c, j) in gaps for j in range(n)]
        s = [0.0 if gap[j] else values[c][j] / gain for j in range(n)]  # a trace of gaps only stays at 0
        if n and gap[0]:
            k = next((k for k in range(1, n) if not gap[k]), None)
            if k is not None:
                s[0] = s[k]
        for j in range(1, n):
            if gap[j]:
                s[j] = s[j - 1]
        traces[t] = s
        exp[f"s{t}"] = f"{repr(upd)} {coupling} {unit.decode()}"
    exp["present"] = " ".join(str(t) for t in slots)
    exp["comment"] = comment
    write_case("rec", name, data, exp, traces)


ch = lambda: (rng.randrange(4), rng.choice([1.0, 10.0, 0.5, 100.0]), rng.randrange(3), b"V")
kt_expect("kt_one", 0x01, [ch()], 1000)
kt_expect("kt_all", 0x1F, [ch() for _ in range(5)], 2000, gaps={(1, 0), (1, 1), (1, 2), (2, 500), (2, 501), (4, 1999)})
kt_expect("kt_mask2003", 0x2003, [ch(), ch(), (1, 2.0, 1, b"A")], 300, extra=7)  # partial last frame
kt_expect("kt_all_gaps", 0x04, [ch()], 50, gaps={(0, j) for j in range(50)})
kt_expect("kt_cut", 0x02, [ch()], 100003, limit=100000)

# ---- recorder, kinds 1 and 2 ---------------------------------------------------------------
def drl_rec(kind, header, block_length, durations, ranges, factors, offsets):
    R, L = (100, 200000) if kind == 1 else (10, 10000)
    data = bytearray()
    times = []
    for i in range(R):
        t = (1700000000 + i * 100, 1700000099 + i * 100, 1700000050 + i * 100, 0,
             rng.uniform(0, 1e6), block_length if i == 0 else rng.randrange(1, 60000),
             rng.randrange(-5, 5), rng.randrange(65536), rng.randrange(65536), rng.randrange(-9, 9))
        times.append(t)
        data += struct.pack(">iiiidiiHHi", *t)
    traces = {}
    exp = {"kind": kind, "records": R, "blockLength": block_length}
    for i, t in enumerate(times[:3] + times[-1:]):
        idx = i if i < 3 else R - 1
        exp[f"time{idx}"] = " ".join(repr(v) for v in (t[0], t[1], t[2], t[4], t[5], t[6], t[7], t[8], t[9]))
    for c in range(4):
        words = [rng.randrange(1 << 32) for _ in range(L // 4)]
        hdr = struct.pack(">hhfIdhh", 0, durations[c], factors[c], 0, offsets[c], 0, ranges[c])
        hdr = hdr.ljust(30, b"\0") + b"mV\0\0"
        assert len(hdr) == 34
        data += hdr + struct.pack(f">{L // 4}I", *words)
        if durations[c] < 12:
            spd = DURATION[durations[c]]
            spp = spd / (L // 4) * (100 if block_length == 500 else 10 if block_length == 250 else 1)
            upd = BLOCK_RANGE[ranges[c]] * f32(factors[c])
            pos = int(125 + 25 * offsets[c] / 22)
            exp[f"s{c}"] = f"{repr(spd)} {repr(spp)} {repr(upd)} {pos} {repr(offsets[c] / 22 * upd)} mV"
            traces[c] = [((w & 0xFFFFF) - 0x80000) / 1310.72 for w in words]
        else:
            exp[f"s{c}"] = "none"
    exp["points"] = L // 4
    prefix = header.encode() if header else b""
    return prefix + bytes(data), exp, traces


for name, kind, header, bl, durs in [
    ("drl_short", 2, None, 2500, [0, 3, 11, 5]),
    ("drl_short_hdr", 2, "#540536", 500, [1, 12, 2, 4]),
    ("drl_long", 1, None, 50000, [6, 7, 8, 9]),
    ("drl_long_hdr", 1, "#6804136", 250, [10, 4, 30, 0]),
]:
    data, exp, traces = drl_rec(kind, header, bl, durs, [rng.randrange(15) for _ in range(4)],
                                [rng.choice([1.0, 10.0, 0.1]) for _ in range(4)],
                                [rng.uniform(-100, 100) for _ in range(4)])
    write_case("rec", name, data, exp, traces)

short, _, _ = drl_rec(2, None, 2500, [0, 0, 0, 0], [0] * 4, [1.0] * 4, [0.0] * 4)
write_bad("rec", "bad_short_rec", short[:-1])
write_bad("rec", "bad_tiny", b".rec" + bytes(40))
bad_range = bytearray(short)
struct.pack_into(">h", bad_range, 10 * 40 + 22, 15)
write_bad("rec", "bad_range", bytes(bad_range))
bad_gain = bytearray(short)
struct.pack_into(">f", bad_gain, 10 * 40 + 4, 0.0)
write_bad("rec", "bad_gain", bytes(bad_gain))
kt_bad, _ = kt_rec(0x03, [(4, 1.0, 0, b"V"), (0, 1.0, 0, b"V")], 10)
write_bad("rec", "bad_kt_range", kt_bad)
kt_bad, _ = kt_rec(0x01, [(1, 0.0, 0, b"V")], 10)
write_bad("rec", "bad_kt_gain", kt_bad)
kt_bad, _ = kt_rec(0x1F, [ch() for _ in range(5)], 0)
write_bad("rec", "bad_kt_headers", kt_bad[:192 + 64 * 4 + 10])
kt_bad, _ = kt_rec(0x00, [], 5)
write_bad("rec", "bad_kt_nomask", kt_bad)

# ---- persistence -------------------------------------------------------------------------
def per_file(tb, factor, offset, rng_i, coupling, bw, unit, mode, cells):
    h = bytearray(44)
    h[3] = tb
    struct.pack_into(">f", h, 4, factor)
    struct.pack_into(">d", h, 12, offset)
    h[23] = rng_i
    h[25] = coupling
    h[29] = bw
    h[30:30 + len(unit)] = unit
    h[34] = mode
    return bytes(h) + bytes(cells)


def prepare(cells, mode, slot):
    res = []
    for c in cells:
        if c == mode:
            c = 16
        if mode != 48 and c > 16:
            c = (c + slot * 8 - mode + 16) % 256
        res.append(c)
    return res


for layers in range(1, 5):
    name = f"per_stack{layers}"
    merged = None
    extra = {}
    exp = {"layers": layers}
    for slot in range(layers):
        mode = rng.choice([48, 50, 60])
        cells = [rng.choice([mode, mode, 16, rng.randrange(256)]) for _ in range(44000)]
        tb, rng_i = rng.randrange(35), rng.randrange(15)
        factor, offset = rng.choice([1.0, 10.0]), rng.uniform(-80, 80)
        data = per_file(tb, factor, offset, rng_i, 1 + slot, slot, b"V", mode, cells)
        extra[f"bin{slot}"] = data
        layer = prepare(cells, mode, slot)
        if merged is not None:
            if mode == 48:
                layer = [b if a == 16 else a for a, b in zip(layer, merged)]
            else:
                layer = [max(a, b) for a, b in zip(layer, merged)]
        merged = layer
        upd = BLOCK_RANGE[rng_i] * f32(factor)
        exp[f"l{slot}"] = (f"{repr(TIME_BASE[tb])} {repr(10 * TIME_BASE[tb] / 44000)} {repr(upd)} "
                           f"{int(125 + 25 * offset / 22)} {repr(offset / 22 * upd)} {mode} {1 + slot} {slot}")
    extra["map"] = bytes(merged)
    write_case("per", name, extra["bin0"], exp, extra=extra)

good_per = per_file(3, 1.0, 0.0, 8, 0, 0, b"V", 48, [16] * 44000)
write_bad("per", "bad_per_short", good_per[:44043])
write_bad("per", "bad_per_tb", per_file(35, 1.0, 0.0, 8, 0, 0, b"V", 48, [16] * 44000))
write_bad("per", "bad_per_range", per_file(3, 1.0, 0.0, 15, 0, 0, b"V", 48, [16] * 44000))
write_bad("per", "bad_per_gain", per_file(3, 0.0, 0.0, 8, 0, 0, b"V", 48, [16] * 44000))

# ---- trace group ------------------------------------------------------------------------
parts = [bytes(rng.randrange(256) for _ in range(n)) for n in (10034, 0, 44044, 10036, 777)]
texts = [(0, 0.0, 0.0, ""), (7, 12.5, -3.25, "peak here"), (3, 1000.0, 99.0, "second\tnote")]
head = "Window 3 : run\n"
for h, x, y, t in texts:
    head += "%i %f %f %s\n" % (h, x, y, t)
head += "".join("%i " % len(p) for p in parts) + "\n*#*#*\n"
grf = head.encode("cp1252") + b"".join(parts)
grf += bytes(2004000 - len(grf))
exp = {"title": "Window 3 : run", "sizes": " ".join(str(len(p)) for p in parts)}
for i, (h, x, y, t) in enumerate(texts):
    exp[f"text{i}"] = f"{h}|{x:g}|{y:g}|{t}"
write_case("grf", "grf_five", grf, exp, extra={f"part{k}": p for k, p in enumerate(parts)})
write_bad("grf", "bad_grf_beyond", grf[: len(head) + 10034 + 44044])
write_bad("grf", "bad_grf_nosep", grf.replace(b"*#*#*", b"*#*#-", 1))
write_bad("grf", "bad_grf_negative", grf.replace(b"10034 ", b"-10034 ", 1))
write_bad("grf", "bad_grf_longtitle", b"x" * 5000 + b"\n" + grf)

# ---- function result --------------------------------------------------------------------
def sfc(kind, slot, mapping, count, values=None):
    values = values if values is not None else [rng.uniform(-1, 1) for _ in range(count)]
    s = "FFT 2\n%i %i %i\n" % (kind, slot, mapping)
    s += "%i %f %f %f %i %f %i %f %i %i %i %s\n" % (130, 0.5, 1000.0, 0.25, 888, 6.25, count, 12.5, 0, 1, 2, "dBV")
    s += "0 0.000000 0.000000 \n5 10.000000 20.000000 hello world\n0 0.000000 0.000000 \n*#*#*\n"
    return s.encode() + struct.pack(f"<{len(values)}d", *values), values


data, values = sfc(20, 2, 1, 2500)
write_case("sfc", "sfc_fft", data, {"kind": 20, "slot": 2, "mapping": 1, "count": 2500, "unit": "dBV",
                                    "text1": "5|10|20|hello world"}, traces={2: values})
write_bad("sfc", "bad_sfc_slot", sfc(20, 5, 0, 10)[0])
write_bad("sfc", "bad_sfc_kind", sfc(19, 0, 0, 10)[0])
write_bad("sfc", "bad_sfc_count", sfc(20, 0, 0, 10)[0][:-8])
write_bad("sfc", "bad_sfc_zero", sfc(20, 0, 0, 0)[0])

(out / "cases.txt").write_text("\n".join(cases) + "\n")
(out / "bad.txt").write_text("\n".join(bad) + "\n")
