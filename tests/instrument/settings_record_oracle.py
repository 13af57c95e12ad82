#!/usr/bin/python3
"""Independent producer of settings records for the record readers' tests.

Writes into OUTDIR, for each case NAME:
  NAME.bin     the record as the instrument or a setup file holds it
  NAME.expect  "field value" lines: what reading it into the full layout must give
and cases.txt listing the names; besides, full.conv / handheld.conv hold a record whose every
converted field carries a distinct value, and full.le / handheld.le the same record with each of
those fields little-endian (what the in-place conversion must leave).
The layouts are worked out here from the record descriptions alone, with struct.
"""
import random
import struct
import sys
from pathlib import Path

rng = random.Random(20261217)
out = Path(sys.argv[1])
out.mkdir(parents=True, exist_ok=True)
cases = []

FULL_RUNS = [(0, 1, 4), (4, 4, 2), (12, 1, 4), (16, 7, 2), (32, 1, 4), (36, 1, 2), (40, 1, 4), (44, 1, 2),
             (48, 1, 4), (52, 1, 2), (56, 1, 4), (60, 1, 2), (64, 1, 4), (68, 1, 2), (76, 1, 2), (80, 2, 4),
             (92, 3, 2), (100, 1, 4), (104, 8, 2), (120, 2, 4), (128, 8, 2), (144, 2, 4), (152, 3, 2),
             (164, 1, 2), (184, 8, 4), (220, 8, 2), (238, 5, 2), (648, 4, 4), (680, 2, 4), (688, 2, 2),
             (692, 1, 4), (696, 1, 2), (732, 1, 2), (736, 4, 4), (752, 1, 2), (756, 2, 4), (764, 2, 2),
             (768, 2, 4), (776, 1, 2), (780, 4, 4), (796, 2, 2), (800, 3, 4), (816, 1, 4), (824, 1, 2),
             (828, 8, 4), (860, 10, 2), (884, 1, 4), (888, 4, 2), (896, 1, 4), (900, 5, 2), (912, 1, 4),
             (960, 10, 4), (1000, 1, 2), (1162, 4, 2), (1244, 2, 2), (1300, 4, 2), (1308, 4, 4),
             (1328, 2, 4), (1336, 1, 2), (1340, 1, 4), (1346, 15, 2), (1464, 8, 2), (1516, 1, 4),
             (1628, 1, 4), (1632, 1, 2)]
HANDHELD_RUNS = [(0, 1, 4), (4, 4, 2), (12, 1, 4), (16, 5, 2), (28, 1, 4), (32, 1, 2), (36, 1, 4), (40, 1, 2),
                 (44, 1, 4), (48, 1, 2), (56, 1, 2), (60, 2, 4), (72, 4, 2), (80, 2, 4), (88, 5, 2),
                 (100, 1, 4), (104, 3, 2), (120, 4, 4), (140, 4, 2), (150, 2, 2), (156, 2, 4), (164, 2, 2),
                 (168, 1, 4), (172, 1, 2), (192, 1, 2), (196, 3, 4), (208, 1, 2), (212, 2, 4), (220, 2, 2),
                 (224, 2, 4), (232, 1, 2), (236, 2, 4), (244, 2, 2), (248, 3, 4), (260, 1, 2), (264, 4, 4),
                 (280, 8, 2), (296, 1, 4), (300, 5, 2), (352, 4, 4), (368, 1, 2), (450, 2, 2), (480, 8, 2),
                 (498, 4, 2)]


def conversion_pair(size, runs, name):
    """A record with distinct random bytes everywhere, and its expected in-place conversion."""
    raw = bytearray(rng.randrange(256) for _ in range(size))
    conv = bytearray(raw)
    n = 0
    for off, count, width in runs:
        for i in range(count):
            a = off + i * width
            code = ">H" if width == 2 else ">I"
            value = struct.unpack_from(code, raw, a)[0]
            struct.pack_into("<" + code[1], conv, a, value)
            n += 1
    (out / (name + ".conv")).write_bytes(bytes(raw))
    (out / (name + ".le")).write_bytes(bytes(conv))
    return n


assert conversion_pair(1640, FULL_RUNS, "full") == 194
assert conversion_pair(572, HANDHELD_RUNS, "handheld") == 108


class Record:
    """A record being built: fields packed with an explicit byte order, expected values noted."""

    def __init__(self, size, order, fill=0):
        self.buf = bytearray([fill] * size)
        self.order = order
        self.expect = {}

    def put(self, fmt, off, value):
        struct.pack_into(self.order + fmt, self.buf, off, value)


counter = iter(range(1, 100000))


def distinct(limit=30000):
    return next(counter) % limit + 1


def expect_common(e, channels):
    for k in range(4):
        e.setdefault("position%d" % k, 0)
        e.setdefault("volt%d" % k, 0)


def full_record(order=">", size=1640, mode=None, cut=None):
    r = Record(size, order)
    e = r.expect
    fields = [("accumulation", "H", 6), ("stopped", "H", 8), ("timeBase", "H", 10), ("triggerDelay", "i", 12),
              ("triggerMode", "H", 18), ("config", "H", 20), ("minMax", "H", 152), ("modeWord", "H", 154),
              ("triggerSource", "H", 860), ("hardware", "H", 1244), ("delayTicks", "I", 1328),
              ("eventCount", "I", 1332), ("tvStandard", "H", 1336), ("pulseWidth", "I", 1340),
              ("pulseComparison", "H", 1346), ("tvLine", "H", 1348), ("triggerType", "H", 1350),
              ("lineSlope", "H", 1464), ("extSlope", "H", 1466), ("lineCoupling", "H", 1468),
              ("extCoupling", "H", 1470), ("lineNoise", "H", 1472), ("extNoise", "H", 1474),
              ("pulseWindow", "I", 1516), ("palette", "I", 1628), ("persistenceTime", "H", 1632)]
    for name, fmt, off in fields:
        v = -distinct() * 1000 if fmt == "i" else distinct() * (70000 if fmt == "I" else 1)
        if name == "modeWord" and mode is not None:
            v = mode
        r.put(fmt, off, v)
        e[name] = v
    for k in range(4):
        for name, fmt, off in [("position", "h", 22 + 2 * k), ("displayed", "i", 40 + 8 * k),
                               ("coupling", "H", 44 + 8 * k), ("volt", "H", 220 + 2 * k),
                               ("level", "h", 862 + 2 * k), ("bandwidth", "i", 976 + 4 * k),
                               ("colour", "H", 1300 + 2 * k), ("trigCoupling", "H", 1352 + 2 * k),
                               ("slope", "H", 1360 + 2 * k), ("noise", "H", 1368 + 2 * k)]:
            v = distinct() * (-1 if fmt in "hi" and k % 2 else 1)
            r.put(fmt, off, v)
            e["%s%d" % (name, k)] = v
        unit = ("V", "A", "mV", "dBm")[k]
        r.buf[166 + 4 * k:170 + 4 * k] = unit.encode().ljust(4, b"\0")
        e["unit%d" % k] = unit
        f = 0.5 + k * 1.25
        r.put("f", 200 + 4 * k, f)
        e["factor%d" % k] = repr(f)
    if cut:
        r.buf = r.buf[:cut]
        for key, off in list(OFFSETS.items()):
            if off >= cut:
                e[key] = 0
    return r


OFFSETS = {"tvStandard": 1336, "pulseWidth": 1340, "pulseComparison": 1346, "tvLine": 1348, "triggerType": 1350,
           "lineSlope": 1464, "extSlope": 1466, "lineCoupling": 1468, "extCoupling": 1470, "lineNoise": 1472,
           "extNoise": 1474, "pulseWindow": 1516, "palette": 1628, "persistenceTime": 1632,
           "delayTicks": 1328, "eventCount": 1332}
for k in range(4):
    OFFSETS["colour%d" % k] = 1300 + 2 * k
    OFFSETS["trigCoupling%d" % k] = 1352 + 2 * k
    OFFSETS["slope%d" % k] = 1360 + 2 * k
    OFFSETS["noise%d" % k] = 1368 + 2 * k


def save(name, data, expect, variant):
    (out / (name + ".bin")).write_bytes(bytes(data))
    lines = ["variant %s" % variant] + ["%s %s" % (k, v) for k, v in expect.items()]
    (out / (name + ".expect")).write_text("\n".join(lines) + "\n")
    cases.append(name)


r = full_record()
save("full1640", r.buf, r.expect, "full")
r = full_record(cut=1384)
save("cut1384", r.buf, r.expect, "cut")
r = full_record(mode=0x12)
save("extended1784", r.buf + bytes(rng.randrange(256) for _ in range(144)), r.expect, "extended")
r = full_record(mode=0x13)
save("extended1808", r.buf + bytes(rng.randrange(256) for _ in range(168)), r.expect, "extended")
r = full_record()
save("block", b"DRL2672 setup\r\n#41640" + bytes(r.buf) + b"\n\r", r.expect, "block")


def small_record(size, order, channels, src, fixed):
    """A smaller record: src maps each full-layout field name to (format, source offset)."""
    r = Record(size, order)
    e = r.expect
    for name, (fmt, off) in src.items():
        if fmt == "b":  # a displayed flag kept as one signed byte
            v = -1 if name.endswith("1") else 1
        elif fmt == "f":
            v = 0.25 + off / 1024
        elif fmt == "4s":
            v = ("mV", "A", "W", "V")[off % 4].encode()
        else:
            v = distinct() * (-1 if fmt in "hi" and off % 4 else 1)
        r.put(fmt, off, v)
        e[name] = v.decode() if isinstance(v, bytes) else (repr(v) if fmt == "f" else v)
    e.update(fixed)
    return r


def channel_fields(channels, positions, displayed, displayed_fmt, disp_stride, coupling, units, factors, volts,
                   levels, bandwidths, couplings=None, slopes=None, noises=None):
    f = {}
    for k in range(channels):
        f["position%d" % k] = ("h", positions + 2 * k)
        f["displayed%d" % k] = (displayed_fmt, displayed + disp_stride * k)
        f["coupling%d" % k] = ("H", coupling + disp_stride * k)
        f["unit%d" % k] = ("4s", units + 4 * k)
        f["factor%d" % k] = ("f", factors + 4 * k)
        f["volt%d" % k] = ("H", volts + 2 * k)
        f["level%d" % k] = ("h", levels + 2 * k)
        f["bandwidth%d" % k] = ("i", bandwidths + 4 * k)
        if couplings is not None:
            f["trigCoupling%d" % k] = ("H", couplings + 2 * k)
            f["slope%d" % k] = ("H", slopes + 2 * k)
        if noises is not None:
            f["noise%d" % k] = ("H", noises + 2 * k)
    return f


common = {"stopped": ("H", 8), "timeBase": ("H", 10), "triggerDelay": ("i", 12), "triggerMode": ("H", 18),
          "config": ("H", 20)}

# Pavona IV: 1232 bytes, little-endian, 4 channels, behind a 128-byte header in the 1360-byte file.
src = dict(common, accumulation=("H", 6), minMax=("H", 100), modeWord=("H", 102), triggerSource=("H", 740),
           pulseWidth=("I", 928), pulseComparison=("H", 934), triggerType=("H", 936), pulseWindow=("I", 964))
src.update(channel_fields(4, 22, 36, "b", 4, 38, 114, 148, 168, 742, 828, 938, 946, 954))
for k in range(4):
    src["colour%d" % k] = ("H", 892 + 2 * k)
r = small_record(1232, "<", 4, src, {"hardware": 15, "lineSlope": 0, "palette": 0, "persistenceTime": 0})
r.put("H", 102, 0x22)  # recorder with eye diagram, bit-coded
r.expect["modeWord"] = 0x22
save("pavona1360", bytes([0xA5] * 128) + bytes(r.buf), r.expect, "pavonafile")

# Quillaven: 1208 bytes, little-endian, 2 channels; noise values counted from 1.
src = dict(common, minMax=("H", 124), modeWord=("H", 126), triggerSource=("H", 664), pulseWidth=("I", 948),
           pulseComparison=("H", 952), triggerType=("H", 954), pulseWindow=("I", 988))
src.update(channel_fields(2, 22, 34, "b", 4, 36, 138, 164, 180, 666, 760, 956, 962))
r = small_record(1208, "<", 2, src, {"hardware": 3, "colour0": 6, "colour1": 7, "colour2": 1, "colour3": 5,
                                     "noise0": 0, "noise1": 1, "accumulation": 0, "position2": 0, "volt3": 0})
r.put("H", 968, 1)
r.put("H", 970, 2)
save("quillaven1208", r.buf, r.expect, "quillaven")
r.put("H", 968, 0)  # a stored 0 falls back to 0 rather than wrapping
r.expect["noise0"] = 0
save("quillavenZeroNoise", r.buf, r.expect, "quillaven")

# Handheld 805: 572 bytes, big-endian, 2 channels.
src = dict(common, minMax=("H", 104), modeWord=("H", 106), triggerSource=("H", 280), triggerType=("H", 482),
           lineSlope=("H", 498), lineCoupling=("H", 500), lineNoise=("H", 502))
src.update(channel_fields(2, 22, 36, "i", 8, 40, 110, 128, 140, 282, 360, 484, 488, 492))
r = small_record(572, ">", 2, src, {"hardware": 3, "colour0": 4, "colour1": 2, "colour2": 1, "colour3": 5,
                                    "pulseWidth": 0, "pulseWindow": 0, "extSlope": 0})
save("handheld572", r.buf, r.expect, "handheld")

(out / "cases.txt").write_text("\n".join(cases) + "\n")
