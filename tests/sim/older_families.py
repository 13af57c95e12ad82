"""The older instrument families for instrument_sim.py (--family kt5833, kt6333 or kt7833).

KT5833: SCPI ending in a line feed; learn string (*LRN?, :SYST:SET), trace catalogue and ADIF
        trace replies, acquisition state.
KT6333: SCPI ending in a line feed; memories "M:" and "K:" with 8.3 names, blocks ("#", d, L,
        data, CR LF) for traces, setups and memory files; the screen copy ("HCOP:SDUMP"): a
        640 x 480 16-colour bitmap of 153718 bytes.
Faults of the line families (KT5833, KT6333):
  --garbage-reply CMD  CMD is answered with 3000 bytes that are no reply, in two parts 50 ms apart
  --length-digits N    (KT5833) trace blocks announce N length digits ('0' + N as the digit), the
                       reply sent in two parts 50 ms apart
  --memory-file M:NAME=SIZE  (KT6333) memory M: holds NAME, SIZE bytes (repeatable)
  --preamble N         (KT6333) N bytes come before the screen copy's "BM"
  --bitmap-cut N       (KT6333) the screen copy stops after N bytes of the bitmap
  --bitmap-out FILE    (KT6333) the bitmap sent is written to FILE
KT7833: register frames (STX address count words checksum ETX), answered with ACK, a frame and
        0x05. --fault wrong-length (every reply a byte short), bad-checksum (the first reply to
        each request has a wrong checksum), silence (no reply at all), garbage-xoff (a trace is
        answered with 3016 bytes that are no reply, ending in 0x05, among them 27 flow-control
        bytes XOFF and XON in turn, the last an XOFF), busy-xoff (the instrument, busy after its
        first reply to a read of register 0005, sends XOFF 0.1 s after that reply and XON 2.0 s
        after it; the log notes "sent XOFF" and "sent XON" just before each goes out).

Each class has the interface instrument_sim.py drives: hear(data, baud, send), forget(), note.
Trace samples are a fixed pattern: sample i of a trace is 1 + (7 i + k) mod 250, k the trace's
number (the tests compute the same).
"""
import re
import struct
import threading
import time

STX, ETX, ACK, END = 0x02, 0x03, 0x06, 0x05


def escape(data):
    out = []
    for b in data:
        if b == 13:
            out.append("\\r")
        elif b == 10:
            out.append("\\n")
        elif b < 32 or b > 126:
            out.append("\\x%02X" % b)
        else:
            out.append(chr(b))
    return "".join(out)


def pattern(n, k):
    return bytes(1 + (7 * i + k) % 250 for i in range(n))


def screen_bitmap():
    """A 640 x 480 4-bit bitmap with a 16-colour palette: 153718 bytes."""
    width, height = 640, 480
    palette = b"".join(bytes([(17 * i) % 256, (53 * i) % 256, (97 * i) % 256, 0]) for i in range(16))
    pixels = bytes(((x // 40 + y // 30) % 16) << 4 | ((x // 40 + y // 30 + 1) % 16)
                   for y in range(height) for x in range(0, width, 2))
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(pixels), 2835, 2835, 16, 0)
    return header + info + palette + pixels


class Parts(list):
    """A reply sent in pieces, 50 ms apart (the line goes quiet for less than a drain waits)."""


def in_two(data):
    return Parts([data[:len(data) // 2], data[len(data) // 2:]])


GARBAGE = bytes(33 + (i * 11) % 90 for i in range(3000))
XON, XOFF = 0x11, 0x13


def garbage_with_flow_control():
    out = bytearray()
    for i in range(27):
        out += GARBAGE[i * 110:(i + 1) * 110]
        out.append(XOFF if i % 2 == 0 else XON)
    out += GARBAGE[27 * 110:27 * 110 + 3016 - 1 - 27 * 111]
    out.append(END)
    assert len(out) == 3016 and out.count(XOFF) == 14 and out.count(XON) == 13
    return bytes(out)



def block(data):
    size = str(len(data)).encode()
    return b"#" + str(len(size)).encode() + size + data


class Base:
    def __init__(self, args):
        self.args = args
        self.baud = args.baud
        self.buffer = b""
        self.log = open(args.log, "a", buffering=1) if args.log else None

    def note(self, baud, text):
        if self.log:
            self.log.write("%d %s\n" % (baud, text))

    def forget(self):
        self.buffer = b""


class LineInstrument(Base):
    """Commands end with a line feed; a command may carry binary bytes (a block) before it."""

    def __init__(self, args):
        super().__init__(args)
        self.esr = 0

    def hear(self, data, baud, send):
        self.buffer += data
        while True:
            line = self.take_command()
            if line is None:
                return
            self.note(baud, escape(line))
            if self.args.garbage_reply is not None and line.decode("latin-1") == self.args.garbage_reply:
                reply = in_two(GARBAGE)
            else:
                reply = self.answer(line)
            if isinstance(reply, Parts):
                for i, part in enumerate(reply):
                    if i:
                        time.sleep(0.05)
                    send(part)
            elif reply is not None:
                send(reply)

    def take_command(self):
        # A block inside the command ("#", d, L digits, L bytes) may hold line feeds.
        m = re.search(rb"#([1-9])", self.buffer)
        cut = self.buffer.find(b"\n")
        if cut < 0:
            return None
        if m and m.start() < cut:
            d = int(m.group(1))
            digits = self.buffer[m.end():m.end() + d]
            if len(digits) < d:
                return None
            if digits.isdigit():
                end = m.end() + d + int(digits)
                cut = self.buffer.find(b"\n", end)
                if cut < 0:
                    return None
        line = self.buffer[:cut]
        self.buffer = self.buffer[cut + 1:]
        if line.startswith(b"\r"):
            line = line[1:]
        return line

    def status(self):
        value, self.esr = self.esr, 0
        return b"%d\n" % value


class KT5833(LineInstrument):
    TRACES = ["CH1", "CH2", "S1", "S2"]

    def __init__(self, args):
        super().__init__(args)
        self.learn = b"#0" + bytes(range(33, 33 + args.learn_length - 3)) + b"\n"
        self.running = args.run_state
        self.single = False
        self.pdiv = 10

    def trace(self, name):
        n = self.args.points
        k = self.TRACES.index(name) if name in self.TRACES else 7
        digits = 4 if n < 10000 else 5  # the family's blocks: "#4" and 4 digits, or "#5" and 5
        if self.args.length_digits is not None:
            digits = self.args.length_digits
        reply = (("(ADIF=%s ( STD(VERSION 1992.0) DIM=X( TYPE IMPL SCALE 2.0E-7 SIZE %d) DIM=Y( TYPE EXPL "
                  "SCALE 3.9E-3 OFFSET 150 SIZE 255) DATA( CURVE( VAL#%s%0*d") %
                 (name, n, chr(ord("0") + digits), digits, n)).encode() + pattern(n, k) + b"\n)))\n"
        return in_two(reply) if self.args.length_digits is not None else reply

    def answer(self, line):
        text = line.decode("latin-1")
        if text == "*IDN?":
            return self.args.idn.encode() + b"\n"
        if text == "*LRN?":
            return self.learn + b"\n"
        if text.startswith(":SYST:SET "):
            learn = line[len(":SYST:SET "):] + b"\n"
            if len(learn) == len(self.learn) and learn.startswith(b"#"):
                self.learn = learn
            else:
                self.esr = 32
            return None
        if text == "*ESR?":
            return self.status()
        if text == ":INIT:CONT?":
            return b"ON\n" if self.running else b"OFF\n"
        if text == ":ACQ:MODE?":
            return b"SING\n" if self.single else b"REFR\n"
        if text == ":ABOR":
            self.running = 0
            return None
        if text in (":INIT:CONT ON", ":INIT"):
            self.running = 1
            return None
        if text == ":DISP:TRAC:X:PDIV?":
            return b"%d\n" % self.pdiv
        if text.startswith(":DISP:TRAC:X:PDIV "):
            self.pdiv = int(text.split()[1])
            return None
        if text == ":FORM:DATA INT;:FORM:DINT ON;:TRAC:CAT?":
            return (",".join(self.TRACES) + "\n").encode()
        if text.startswith(":TRACE:DATA? "):
            return self.trace(text.split()[1])
        if text == ":AUT;*OPC?":
            return b"1\n"
        return None


class KT6333(LineInstrument):
    def __init__(self, args):
        super().__init__(args)
        self.memories = {"M:": {}, "K:": {}}
        self.setup = block(b"KT6333_SET" + bytes(range(200)))
        self.channels_on = {1: 1, 2: 1, 3: 0, 4: 0}
        for item in args.memory_file:
            where, _, rest = item.partition(":")
            name, _, size = rest.partition("=")
            self.memories[where + ":"][name] = bytes(i % 251 for i in range(int(size)))

    def trace_record(self, k):
        return b"KT6333_TRC" + bytes(1044) + pattern(self.args.points, k)

    def answer(self, line):
        text = line.decode("latin-1")
        m = re.fullmatch(r'MMEM:CAT\? "(M:|K:)"', text)
        if m:
            return (",".join('"%s"' % n for n in sorted(self.memories[m.group(1)])) + "\n").encode()
        if text == "*ESR?":
            return self.status()
        if text == "*IDN?":
            return self.args.idn.encode() + b"\n"
        m = re.fullmatch(r"INP(\d):STAT\?", text)
        if m:
            return b"%d\n" % self.channels_on.get(int(m.group(1)), 0)
        m = re.fullmatch(r"INP(\d):SEL\?", text)
        if m:
            return b"CHAN\n"
        m = re.fullmatch(r"TRAC\? INT(\d)", text)
        if m:
            return block(self.trace_record(int(m.group(1)))) + b"\r\n"
        if text == "SYST:SET?":
            return self.setup + b"\r\n"
        if text == "HCOP:SDUMP":
            return self.screen_copy()
        if line.startswith(b"SYST:SET #"):
            self.setup = line[len(b"SYST:SET "):]
            return None
        m = re.fullmatch(r'MMEM:STOR:TRAC INT(\d),"([^"]+)","(M:|K:)"', text)
        if m:
            self.memories[m.group(3)][m.group(2)] = block(self.trace_record(int(m.group(1))))
            return None
        m = re.fullmatch(r'MMEM:DEL "([^"]+)","(M:|K:)"', text)
        if m:
            self.memories[m.group(2)].pop(m.group(1), None)
            return None
        m = re.fullmatch(r'MMEM:COPY "([^"]+)","(M:|K:)","(M:|K:)"', text)
        if m:
            self.memories[m.group(3)][m.group(1)] = self.memories[m.group(2)][m.group(1)]
            return None
        m = re.fullmatch(r'MMEM:DATA\? "([^"]+)","(M:|K:)"', text)
        if m:
            data = self.memories[m.group(2)].get(m.group(1))
            if data is None:
                self.esr = 16
                return b"#10\r\n"
            stored = data if data.startswith(b"#") else block(data)
            return stored + b"\r\n"
        m = re.match(rb'MMEM:DATA "([^"]+)","(M:|K:)",', line)
        if m:
            self.memories[m.group(2).decode()][m.group(1).decode()] = line[m.end():]
            return None
        return None


    def screen_copy(self):
        bitmap = screen_bitmap()
        if self.args.bitmap_out:
            with open(self.args.bitmap_out, "wb") as f:
                f.write(bitmap)
        preamble = (b"HCOPY " * (self.args.preamble // 6 + 1))[:self.args.preamble]
        if self.args.bitmap_cut is not None:
            bitmap = bitmap[:self.args.bitmap_cut]
        return preamble + bitmap


class KT7833(Base):
    def __init__(self, args):
        super().__init__(args)
        self.fault = args.fault
        self.registers = {1: 1, 3: 0, 5: 4, 7: 187, 11: 0, 13: 0, 15: 6, 17: 200, 21: 12, 23: 105, 28: 255,
                          31: 0, 33: 0, 35: 1, 37: 1, 39: 187, 131: 0, 133: 1, 151: 0}
        self.recalled = 0
        self.answered = set()
        self.busy = False

    @staticmethod
    def frame(address, words, checksum_delta=0):
        count = 4 * len(words)
        checksum = (address + count + sum(words) + checksum_delta) % 10000
        return bytes([STX]) + b"%04d%04d" % (address, count) + b"".join(b"%04d" % w for w in words) + \
            b"%04d" % checksum + bytes([ETX])

    def reply(self, address, words, key):
        delta = 0
        if self.fault == "bad-checksum" and key not in self.answered:
            self.answered.add(key)
            delta = 1
        r = bytes([ACK]) + self.frame(address, words, delta) + bytes([END])
        return r[:-2] + r[-1:] if self.fault == "wrong-length" else r

    def trace_reply(self, samples):
        body = b"%04d" % len(samples) + b"".join(b"%03d" % s for s in samples)
        return bytes([ACK, STX]) + b"0300" + body + b"0000" + bytes([ETX, END])

    def hear(self, data, baud, send):
        self.buffer += data
        while True:
            start = self.buffer.find(bytes([STX]))
            end = self.buffer.find(bytes([ETX]), start + 1)
            if start < 0 or end < 0:
                return
            frame = self.buffer[start:end + 1]
            self.buffer = self.buffer[end + 1:]
            self.note(baud, escape(frame))
            reply = self.answer(frame)
            if reply is not None and self.fault != "silence":
                send(reply)
                if self.fault == "busy-xoff" and frame == self.frame(5, []) and not self.busy:
                    self.busy = True
                    self.later(0.1, "XOFF", XOFF, baud, send)
                    self.later(2.0, "XON", XON, baud, send)

    def later(self, seconds, name, byte, baud, send):
        def go():
            self.note(baud, "sent " + name)
            send(bytes([byte]))
        timer = threading.Timer(seconds, go)
        timer.daemon = True
        timer.start()

    def answer(self, frame):
        body = frame[1:-1].decode("latin-1")
        if len(body) < 12 or not body.isdigit():
            return None
        address, count = int(body[0:4]), int(body[4:8])
        words = [int(body[8 + 4 * i:12 + 4 * i]) for i in range(count // 4)]
        if int(body[8 + count:12 + count]) != (address + count + sum(words)) % 10000:
            return None
        if count == 0:
            return self.reply(address, [self.registers.get(address, 0)], frame)
        if address == 300:
            what = words[0]
            if what in (1, 2):
                if self.fault == "garbage-xoff":
                    return garbage_with_flow_control()
                return self.trace_reply(pattern(self.args.points, what))
            if what == 8:
                return bytes([ACK]) + self.frame(300, [0, 3, 0, 9, 150, 1]) + bytes([END])
            if what == 5:
                return self.trace_reply(pattern(self.args.points, 10 + self.recalled))
        elif address in (164, 168):
            self.recalled = words[0] + (5 if address == 168 else 0)
        elif address == 400:
            pass
        elif address % 2 == 0:
            self.registers[address - 1] = words[0]
        return None


def make(args):
    return {"kt5833": KT5833, "kt6333": KT6333, "kt7833": KT7833}[args.family](args)
