#!/usr/bin/python3
"""Independent producer of the current family's settings records for the read-back tests.

Writes into OUTDIR, for each case NAME: NAME.bin (the record as the instrument sends it),
NAME.expect ("key value" lines: what the program must hold afterwards, or "refused 1") and
cases.txt ("NAME model mask quillaven middle pavona upper" per line). The record layouts and the
read-back rules are worked out here from their descriptions alone, with struct.
"""
import struct
import sys
from pathlib import Path

out = Path(sys.argv[1])
out.mkdir(parents=True, exist_ok=True)

CMD_VOLT = [0.0025, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50, 100, 200, 500]
CMD_TIME = [f * 10.0 ** e for e in range(-9, 3) for f in (1, 2, 5)][:35]
INDEX_VOLT = [0.001, 0.0025, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50, 100, 200]
COLOURS = [0x000000, 0x0000FF, 0x00C000, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFCC00, 0x00FFFF]
P = 22.0
RECORD_LENGTH = 2500
cases = []


def index_volt(v):
    return INDEX_VOLT.index(v) if v in INDEX_VOLT else 10


def full_record(f):
    """The 1640-byte record, big-endian, from a dict of fields."""
    b = bytearray(1640)
    struct.pack_into(">H", b, 6, f.get("accumulation", 1))
    struct.pack_into(">H", b, 8, f["stopped"])
    struct.pack_into(">H", b, 10, f["timebase"])
    struct.pack_into(">i", b, 12, f["delay"])
    struct.pack_into(">H", b, 18, f["mode"])
    for k in range(4):
        struct.pack_into(">h", b, 22 + 2 * k, f["position"][k])
        struct.pack_into(">i", b, 40 + 8 * k, f["on"][k])
        struct.pack_into(">H", b, 44 + 8 * k, f["coupling"][k])
        b[166 + 4 * k:170 + 4 * k] = f["unit"][k].encode("latin-1").ljust(4, b"\0")
        struct.pack_into(">f", b, 200 + 4 * k, f["factor"][k])
        struct.pack_into(">H", b, 220 + 2 * k, f["volts"][k])
        struct.pack_into(">h", b, 862 + 2 * k, f["level"][k])
        struct.pack_into(">i", b, 976 + 4 * k, f["bandwidth"][k])
        struct.pack_into(">H", b, 1300 + 2 * k, f["colour"][k])
        struct.pack_into(">H", b, 1352 + 2 * k, f["tcoupling"][k])
        struct.pack_into(">H", b, 1360 + 2 * k, f["slope"][k])
        struct.pack_into(">H", b, 1368 + 2 * k, f["noise"][k])
    struct.pack_into(">H", b, 152, f["minmax"])
    struct.pack_into(">H", b, 154, f.get("modeword", 0))
    struct.pack_into(">H", b, 860, f["source"])
    struct.pack_into(">6H", b, 1464, f["lineSlope"], f["extSlope"], f["lineCoupling"], f["extCoupling"],
                     f["lineNoise"], f["extNoise"])
    struct.pack_into(">I", b, 1628, f.get("palette", 0))
    struct.pack_into(">H", b, 1632, f.get("ptime", 0))
    return bytes(b)


def expect_full(f, mask, middle):
    e = {}
    on = list(f["on"])
    if mask == 3:
        on[2] = on[3] = 0
    if mask == 9:
        on[1] = on[2] = 0
    slopes = [1 if f["slope"][k] == 0 else 0 for k in range(4)] + [1 if f["lineSlope"] == 0 else 0] + \
        [1 if f["extSlope"] == 0 else 0] * 2
    tcouplings = list(f["tcoupling"]) + [f["lineCoupling"], f["extCoupling"], f["extCoupling"]]
    noises = list(f["noise"]) + [f["lineNoise"], f["extNoise"], f["extNoise"]]
    for k in range(4):
        vpd = CMD_VOLT[f["volts"][k]]
        e["channelOn.%d" % k] = on[k]
        e["switch.%d" % k] = on[k]
        e["dimmed.%d" % k] = 0 if on[k] else 1
        e["vpd.%d" % k] = vpd
        e["offset.%d" % k] = vpd * f["position"][k] / P
        e["offsetMv.%d" % k] = vpd * f["position"][k] / P * 1000
        e["range.%d" % k] = index_volt(vpd)
        e["coupling.%d" % k] = f["coupling"][k]
        e["bandwidth.%d" % k] = f["bandwidth"][k]
        e["unit.%d" % k] = f["unit"][k].replace("\xb5", "µ") or "-"
        e["offsetFactor.%d" % k] = f["factor"][k] if f["factor"][k] != 0 else 1.0
        e["triggerLevel.%d" % k] = f["level"][k] / P * vpd
        e["colour.%d" % k] = COLOURS[f["colour"][k]]
    tpd = CMD_TIME[f["timebase"]]
    source = 5 if middle and mask == 3 and f["source"] == 3 else f["source"]
    e["timePerDivision"] = tpd
    e["timeBase"] = f["timebase"]
    e["triggerSource"] = source
    e["slopeRing"] = slopes[source]
    e["tcouplingRing"] = tcouplings[source]
    e["noiseRing"] = 1 if noises[source] else 0
    e["lineSlope"] = slopes[4]
    e["extSlope"] = slopes[5]
    e["mode"] = f["mode"]
    e["runState"] = 1 if f["stopped"] == 0 else 0
    e["runLabel"] = "ARM" if f["mode"] == 2 else ["STOP", "RUN"][e["runState"]]
    e["triggerDelay"] = f["delay"] * 10 / RECORD_LENGTH * tpd
    e["minMax"] = f["minmax"]
    if middle:
        e["persistenceOn"] = 1 if f.get("modeword", 0) & 0x10 else 0
        e["persistenceRing"] = 1 if e["persistenceOn"] else 0
        e["palette"] = f.get("palette", 0)
        e["ptime"] = f.get("ptime", 0)
    return e


def case(name, model, mask, record, expect, quillaven=0, middle=0, pavona=0, upper=0):
    (out / (name + ".bin")).write_bytes(record)
    with open(out / (name + ".expect"), "w", encoding="utf-8") as fh:
        for k, v in expect.items():
            fh.write("%s %s\n" % (k, repr(v) if isinstance(v, float) else v))
    cases.append("%s %d %d %d %d %d %d" % (name, model, mask, quillaven, middle, pavona, upper))


BASE = dict(stopped=0, timebase=18, delay=250, mode=0, position=[44, -22, 0, 10], on=[1, 1, 1, 1],
            coupling=[1, 0, 2, 1], unit=["V", "A", "\xb5V", "W\x07"], factor=[2.5, 0.0, 1.0, 10.0],
            volts=[3, 5, 7, 16], level=[22, -11, 0, 5], bandwidth=[0, 1, 2, 3], colour=[1, 2, 3, 4],
            tcoupling=[0, 1, 2, 3], slope=[0, 1, 0, 1], noise=[0, 1, 0, 1], minmax=1, source=1,
            lineSlope=1, extSlope=0, lineCoupling=2, extCoupling=3, lineNoise=1, extNoise=0)

f = dict(BASE)
e = expect_full(f, 3, 0)
e["unit.3"] = "W"  # a control character is not kept
case("full9676", 2672, 3, full_record(f), e)

f = dict(BASE, source=3)
e = expect_full(f, 9, 0)
e["unit.3"] = "W"
case("mask9", 5504, 9, full_record(f), e)

f = dict(BASE, mode=2, stopped=1, source=4, unit=["V", "V", "V", "V"])
case("singleLine", 2674, 15, full_record(f), expect_full(f, 15, 0))

f = dict(BASE, source=3, modeword=0x10, palette=1, ptime=4, unit=["V", "V", "V", "V"])
case("middleExt", 3502, 3, full_record(f), expect_full(f, 3, 1), middle=1)

f = dict(BASE, volts=[3, 17, 0, 0])
case("badVolts", 2674, 15, full_record(f), {"refused": 1})
f = dict(BASE, timebase=35)
case("badTimeBase", 2674, 15, full_record(f), {"refused": 1})
f = dict(BASE, colour=[1, 2, 3, 8])
case("badColour", 2674, 15, full_record(f), {"refused": 1})
case("short", 2674, 15, full_record(BASE)[:1000], {"refused": 1})

# Quillaven: 1208 bytes, little-endian; channel entries from byte 34 (displayed byte, coupling
# word 2 bytes on), 4 bytes apart.
q = bytearray(1208)
q[34] = 1
struct.pack_into("<H", q, 36, 1)
q[38] = 0
struct.pack_into("<H", q, 40, 2)
case("quillaven", 4362, 3, bytes(q),
     {"channelOn.0": 1, "channelOn.1": 0, "switch.0": 1, "switch.1": 0, "coupling.0": 1, "coupling.1": 2,
      "offsetFactor.0": 1.0, "offsetFactor.1": 1.0, "offsetFactor.2": 1.0, "offsetFactor.3": 1.0,
      "lineSlope": 1, "lineCoupling": 0, "lineNoise": 0, "switchColour.0": 0, "switchColour.1": 0},
     quillaven=1)

(out / "cases.txt").write_text("\n".join(cases) + "\n")
