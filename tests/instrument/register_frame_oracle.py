#!/usr/bin/python3
"""Independent producer of KT7833 register frames.

Prints one case per line: "<kind> <hex bytes> <expected>", where kind is
  build   expected = address,word,word... the frame the program must build for those values
  parse   expected = address,word... or "bad" for a request frame the parser must refuse
  reply   expected = value or "bad" for a one-word reply (ACK frame 0x05)
"""
import random

STX, ETX, ACK, END = b"\x02", b"\x03", b"\x06", b"\x05"
rng = random.Random(7833)


def frame(address, words, checksum=None, count=None):
    count = 4 * len(words) if count is None else count
    if checksum is None:
        checksum = (address + count + sum(words)) % 10000
    body = b"%04d%04d" % (address, count) + b"".join(b"%04d" % w for w in words) + b"%04d" % checksum
    return STX + body + ETX


def emit(kind, data, expected):
    print(kind, data.hex() if data else "-", expected)


def values(address, words):
    return ",".join(str(v) for v in [address] + list(words))


# The two frames every reader of the protocol knows.
emit("build", frame(21, []), "21")
emit("build", frame(16, [3]), "16,3")
emit("build", frame(22, [5]), "22,5")
emit("build", frame(400, [3, 63]), "400,3,63")
for _ in range(40):
    address = rng.randrange(0, 401)
    words = [rng.randrange(0, 10000) for _ in range(rng.randrange(0, 3))]
    emit("build", frame(address, words), values(address, words))

for _ in range(30):
    address = rng.randrange(0, 401)
    words = [rng.randrange(0, 10000) for _ in range(rng.randrange(0, 3))]
    emit("parse", frame(address, words), values(address, words))
good = frame(22, [5])
emit("parse", frame(22, [5], checksum=32), "bad")                  # checksum off by one
emit("parse", good[:-1], "bad")                                    # no ETX
emit("parse", good[1:], "bad")                                     # no STX
emit("parse", good + b"\x03", "bad")                               # a byte too many
emit("parse", frame(22, [5], count=8), "bad")                      # count says two words
emit("parse", frame(22, [5], count=3), "bad")                      # count not whole words
emit("parse", frame(22, [5, 6, 7]), "bad")                         # three words
emit("parse", good.replace(b"0005", b"00a5"), "bad")               # a letter among the digits
emit("parse", good.replace(b"0022", b"-022"), "bad")               # a sign
emit("parse", b"", "bad")
emit("parse", STX + ETX, "bad")

for _ in range(20):
    address, value = rng.randrange(0, 401), rng.randrange(0, 10000)
    emit("reply", ACK + frame(address, [value]) + END, str(value))
emit("reply", ACK + frame(21, [7]) + END, "7")
emit("reply", ACK + frame(21, [7]), "bad")                         # 19 bytes
emit("reply", ACK + frame(21, [7]) + END + END, "bad")             # 21 bytes
emit("reply", ACK + frame(21, [7], checksum=29) + END, "bad")      # bad checksum
emit("reply", b"\x15" + frame(21, [7]) + END, "bad")               # NAK instead of ACK
emit("reply", ACK + frame(21, []) + END + b"1234", "bad")          # 20 bytes, no data word
emit("reply", ACK + frame(21, [7]) + b"\x04", "bad")               # wrong closing byte
