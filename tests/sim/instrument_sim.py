#!/usr/bin/python3
"""Simulator of a current-family oscilloscope (and, with --family older, of an older one) for the
link and session tests.

Serial:  instrument_sim.py --serial PTY --peer PTY [--baud 38400] ...
         PTY is the simulator's end of a socat pair, PEER the program's end: the simulator only
         reads the program end's settings (speed, flow control) and hears bytes only while the
         program's speed equals its own, as a real instrument would.
TCP:     instrument_sim.py --tcp  (listens on 127.0.0.1, prints "READY <port>")
Older families: --family kt5833, kt6333 or kt7833 (tests/sim/older_families.py, which also lists
their faults: --garbage-reply, --length-digits, --memory-file, --preamble, --bitmap-cut).

It prints "READY <port>" (0 for serial) once listening, and appends one line per command heard
to --log: "<baud> <command>" (control characters written as \\r, \\n, \\xNN; baud 0 over TCP).
Bytes heard at a wrong speed are logged as "<baud> DROP <bytes>". A command that carries a binary
block is logged as its head and "<L bytes>".

Memory and data (current family):
  --memory DIR        the instrument's file memory: DIR's files at start; every file stored, sent
                      or deleted is mirrored there under its base name
  --settings FILE     the settings record that "SYST:SET?" sends as a block; a record received by
                      "SYST:SET" is written to FILE.received
  --archive FILE      the web file that "ZC:HTTP? \"/<name>\"" sends
  --trace-points N    points of a "TRAC? INT<n>" block (4 bytes each)
  --folders           the memory has folders (a Pavona IV): DIR's sub-folders, entered with
                      "MMEM:CDIR \"/<folder>\""; listings and files are those of the current folder
  --channels-on LIST  the channels displayed ("DISP:TRAC:STAT<n>?" answers 1), e.g. 1,3
  --fail-file NAME    "MMEM:DATA? \"NAME\"" answers with a malformed block header
Faults:
  --error N           "SYST:SET?" and "SYST:SET" fail: an empty line comes in place of the record
                      and "SYST:ERR?" reports N
  --block-fault F     the first block reply only: "oversize:L" sends L filler bytes instead,
                      "truncate" stops halfway through the data, "silence:N" stops after N bytes,
                      "announce:L:N" announces L bytes and sends N

Live view (--live): "TRAC? INT<n>" sends moving synthetic screen codes, "TRAC:BITMAP?" a map,
"ZC:CAL:HTTP?" / "ZC:HTTP?" a combined body, ":VOLT<n>:RANG:OFFS?" an offset of 0.1 V x n.
--live-model N picks the frames' layout (model number; 805, the Pavona IV 7932, ...).
--udp also serves "/indicScope", "/indicsScope", "/tracesScope", "/cumul" on a UDP port (printed
as "UDP <port>"); --http serves "GET /courbe" frames on a TCP port ("HTTP <port>").
Live faults: --live-fault lose:N drops every Nth UDP traces reply; stray sends, before each UDP
reply, a datagram from another port; garbage answers every UDP traces request with a datagram
that is not a frame; close:N closes the HTTP connection after N frames;
short-header sends an HTTP header cut short; oversize sends a header announcing too many samples.

--idn-later TEXT answers every "*IDN?" after the first with TEXT (a liveness reply that differs);
--late COMMAND=SECONDS (repeatable) answers COMMAND that late, hearing nothing meanwhile, as a
busy instrument does.
"""
import argparse
import datetime
import os
import re
import struct
import select
import socket
import sys
import termios
import time
import tty

import threading

import live_frames
import older_families
from older_families import escape

SPEEDS = {getattr(termios, "B%d" % b): b for b in
          (1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600)}


def unescape(text):
    return text.encode("latin-1").decode("unicode_escape").encode("latin-1")


class Instrument:
    def __init__(self, args):
        self.args = args
        self.baud = args.baud
        self.run_state = args.run_state
        self.buffer = b""
        self.log = open(args.log, "a", buffering=1) if args.log else None
        self.identified = False
        self.late = {}
        for item in args.late:
            command, _, seconds = item.rpartition("=")
            self.late[command] = float(seconds)
        older = args.family == "older"
        self.line_end = args.line_end or ("lf" if older else "cr")
        self.reply_end = unescape(args.reply_end) if args.reply_end is not None else (
            b"\r\n" if older else b"\n\r")
        self.memory = {}
        self.folder = ""
        if args.memory:
            for name in sorted(os.listdir(args.memory)):
                path = os.path.join(args.memory, name)
                if os.path.isdir(path):
                    if args.folders:
                        for inner in sorted(os.listdir(path)):
                            with open(os.path.join(path, inner), "rb") as f:
                                self.memory[name + "/" + inner] = f.read()
                    continue
                with open(path, "rb") as f:
                    self.memory[name] = f.read()
        self.errors = []
        self.block_fault = args.block_fault
        self.hardcopy_dest = None
        self.stored_trace = None

    # The instrument's memory, mirrored into --memory.
    def key(self, name):
        return self.folder + "/" + name if self.folder else name

    def store(self, name, data):
        key = self.key(name)
        self.memory[key] = data
        if self.args.memory:
            folder = os.path.join(self.args.memory, self.folder) if self.folder else self.args.memory
            os.makedirs(folder, exist_ok=True)
            with open(os.path.join(folder, os.path.basename(name)), "wb") as f:
                f.write(data)

    def delete(self, name):
        key = self.find(name)
        if key is None:
            return
        del self.memory[key]
        if self.args.memory:
            rel = key.lstrip("/") if self.args.folders else os.path.basename(key)
            path = os.path.join(self.args.memory, rel)
            if os.path.exists(path):
                os.remove(path)

    def find(self, name):
        wanted = self.key(name).lower()
        for key in self.memory:
            if key.lower() == wanted:
                return key
        return None

    def listing(self):
        prefix = self.folder + "/" if self.folder else ""
        here = {k[len(prefix):]: d for k, d in self.memory.items()
                if k.startswith(prefix) and "/" not in k[len(prefix):]}
        used = sum(len(d) for d in self.memory.values())
        items = ",".join('"%s,BIN,%d"' % (k, len(d)) for k, d in sorted(here.items()))
        return "%d,%d%s" % (used, 64 * 1024 * 1024 - used, "," + items if items else "")

    def block(self, data):
        """A definite-length block with its two trailing bytes, faults applied to the first one."""
        fault, self.block_fault = self.block_fault, None
        if fault and fault.startswith("oversize:"):
            data = b"\xAA" * int(fault.split(":")[1])
        length = b"%d" % len(data)
        whole = b"#" + (b"%d" % len(length)) + length + data + self.reply_end
        if fault == "truncate":
            return whole[:2 + len(length) + len(data) // 2]
        if fault and fault.startswith("silence:"):
            return whole[:int(fault.split(":")[1])]
        if fault and fault.startswith("announce:"):
            announced, sent = (int(v) for v in fault.split(":")[1:3])
            length = b"%d" % announced
            return b"#" + (b"%d" % len(length)) + length + b"\xAA" * sent
        return whole

    def note(self, baud, text):
        if self.log:
            self.log.write("%d %s\n" % (baud, text))

    def forget(self):
        self.buffer = b""

    BINARY = re.compile(rb'(MMEM:DATA "([^"]*)",|SYST:SET )#([0-9])')

    def binary_command(self, baud, send):
        """A command that carries a block: (done, consumed). Not done while bytes are missing."""
        m = self.BINARY.match(self.buffer)
        if not m:
            return False, 0
        n = int(m.group(3))
        start = m.end()
        if len(self.buffer) < start + n:
            return True, 0
        length = int(self.buffer[start:start + n] or b"0")
        if len(self.buffer) < start + n + length:
            return True, 0
        data = self.buffer[start + n:start + n + length]
        head = m.group(1).decode("latin-1")
        self.note(baud, "%s <%d bytes>" % (escape(m.group(1)), length))
        if head.startswith("MMEM:DATA"):
            self.store(m.group(2).decode("latin-1"), data)
        elif self.args.error:
            self.errors.append(self.args.error)
        elif self.args.settings:
            with open(self.args.settings + ".received", "wb") as f:
                f.write(data)
        return True, start + n + length

    def hear(self, data, baud, send):
        self.buffer += data
        ends = {"cr": b"\r", "lf": b"\n", "any": b"\r\n"}[self.line_end]
        while True:
            if self.args.family != "older":
                self.buffer = self.buffer.lstrip(b"\r\n")
                binary, used = self.binary_command(baud, send)
                if binary:
                    if not used:
                        return
                    self.buffer = self.buffer[used:]
                    continue
            cut = min((i for i in (self.buffer.find(bytes([e])) for e in ends) if i >= 0), default=-1)
            if cut < 0:
                return
            line = self.buffer[:cut]
            self.buffer = self.buffer[cut + 1:]
            line = line.replace(b"\r", b"").replace(b"\n", b"").strip()
            if not line:
                continue
            self.note(baud, escape(line))
            command = line.decode("latin-1")
            if self.args.family != "older":
                command = command.lstrip(":")
            reply = self.answer(command)
            if reply is not None and command in self.late:
                time.sleep(self.late[command])
            if reply is not None:
                send(reply if isinstance(reply, bytes) else reply.encode("latin-1") + self.reply_end)

    def clock(self):
        return datetime.datetime.now() + datetime.timedelta(seconds=self.args.clock_offset)

    def answer(self, command):
        a = self.args
        if command == "*IDN?":
            later = self.identified and a.idn_later is not None
            self.identified = True
            return a.idn_later if later else a.idn
        if a.family == "older":
            return None
        if command == "DEV:MOD?":
            return a.mode
        if command == "CALC:TRAN:FREQ?":
            return "0"
        if command == "TRIG:RUN:STAT?":
            return str(self.run_state)
        if command.startswith("TRIG:RUN:STAT "):
            self.run_state = int(command.split()[1])
            return None
        if command == "ZC:CAL:CONFIG?":
            return "#H" + a.cal_config + "000000"
        if command == "SYST:DATE?":
            t = self.clock()
            return "%d,%d,%d" % (t.year, t.month, t.day)
        if command == "SYST:TIME?":
            t = self.clock()
            return "%d,%d,%d" % (t.hour, t.minute, t.second)
        if command == "DISP:TRAC:PERS:COLOR?":
            data = bytes(b for i in range(252) for b in (i, 255 - i, (3 * i) % 256))
            return b"#3756" + data + self.reply_end
        if command.startswith("SYST:COMM:SER:BAUD "):
            self.baud = int(command.split()[1])
            return None
        return self.answer_memory(command)

    def answer_memory(self, command):
        a = self.args
        quoted = re.search(r'"([^"]*)"', command)
        name = quoted.group(1) if quoted else ""
        if command == "*OPC?":
            return "1"
        if command == "*CLS":
            self.errors = []
            return None
        if command == "*ESR?":
            return "0"
        if command == "SYST:ERR?":
            if self.errors:
                return '%d,"Simulated error"' % self.errors.pop(0)
            return '0,"No error"'
        if command == "SYST:SET?":
            if a.error:  # an empty answer in place of the record
                self.errors.append(a.error)
                return ""
            with open(a.settings, "rb") as f:
                return self.block(f.read())
        if command == "DISP:PERS?":
            return "0"
        if command == "MMEM:CAT?" or command in ("MMEM:CAT? LOCAL", "MMEM:CAT? SDCARD"):
            return self.listing()
        m = re.match(r"DISP:TRAC:STAT(\d)\?", command)
        if m:
            return "1" if m.group(1) in a.channels_on.split(",") else "0"
        if command.startswith("MMEM:DATA?"):
            if a.fail_file and name.lower() == a.fail_file.lower():
                return b"X" + self.reply_end
            key = self.find(name)
            if key is None:
                self.errors.append(-256)
                return None
            return self.block(self.memory[key])
        if command.startswith("MMEM:DEL "):
            self.delete(name)
            return None
        if command.startswith("MMEM:CDIR "):
            if a.folders:
                self.folder = name.strip("/")
            return None
        if command.startswith("MMEM:MSIS "):
            return None
        if command.startswith("MMEM:STOR:TRAC?"):
            return self.stored_trace or ""
        m = re.match(r'MMEM:STOR:TRAC (?:INT(\d),)?"([^"]*)"', command)
        if m:
            channel = int(m.group(1) or 1)
            target = m.group(2)
            if target == "TRC":  # a handheld names the trace itself
                target = self.stored_trace = "TR_%04d.TRC" % channel
            self.store(target, trace_file(channel))
            return None
        live = self.answer_live(command)
        if live is not None:
            return live
        m = re.match(r"TRAC\? INT(\d)", command)
        if m:
            channel = int(m.group(1))
            return self.block(b"".join(struct.pack(">i", (i * 37 + channel) % 65536 - 32768)
                                       for i in range(a.trace_points)))
        if command.startswith("HCOP:DEST "):
            self.hardcopy_dest = name
            return None
        if command.startswith("HCOP:DEV:LANG"):
            return None
        if command == "HCOP:SDUMP":
            if self.hardcopy_dest:
                self.store(self.hardcopy_dest, bitmap())
            return None
        if command.startswith("HCOP:SDUMP \""):
            self.store(name, bitmap())
            return None
        if command.startswith("ZC:HTTP? "):
            if not a.archive or name.lstrip("/") != os.path.basename(a.archive):
                return None
            with open(a.archive, "rb") as f:
                return self.block(f.read())
        return None


    def phase(self):
        self.live_cycle = getattr(self, "live_cycle", 0) + 1
        return self.live_cycle * 0.3

    def answer_live(self, command):
        a = self.args
        if not a.live:
            return None
        little = a.live_model in (7932, 4362)
        m = re.match(r"TRAC\? INT(\d)", command)
        if m:
            channel = int(m.group(1)) - 1
            points = 2500 if a.live_model == 7932 else 500
            codes = live_frames.signal(channel, points, self.phase())
            self.note(0, "LIVE TRAC %d %s" % (channel + 1, ",".join(str(c) for c in codes)))
            return self.block(live_frames.words(codes, little))
        if command == "TRAC:BITMAP?":
            return self.block(bytes((i // 250 + self.phase_int()) % 252 for i in range(44000)))
        if command in ("ZC:CAL:HTTP?", "ZC:HTTP?"):
            model805 = a.live_model == 805
            body, exp = live_frames.combined_body(self.live_on, model805, little, self.phase())
            self.note(0, "LIVE ZC %s" % ";".join("%s:%s" % (k, ",".join(str(c) for c in v))
                                                 for k, v in sorted(exp.items())))
            return self.block(body)
        m = re.match(r":?VOLT(\d):RANG:OFFS\?", command)
        if m:
            return "%g" % (0.1 * int(m.group(1)))
        return None

    def phase_int(self):
        return int(self.phase() * 10)


def serve_udp(instrument, sock):
    """The live frames over UDP: one reply datagram per request."""
    a = instrument.args
    pavona = a.live_model == 7932
    stray = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    count = 0
    while True:
        data, peer = sock.recvfrom(65536)
        request = data.decode("latin-1")
        instrument.note(0, "UDP " + escape(data))
        if a.live_fault == "stray":
            stray.sendto(b"1,2,1," + b"\x00" * 100, peer)
        if request in ("/indicScope", "/indicsScope"):
            fields = ["1"] * (20 if pavona else 10)
            for k, i in enumerate((10, 13, 16, 19) if pavona else (4, 6, 8, 10)):
                fields[i - 1] = str(500 - 25 * (k + 1))
            sock.sendto(",".join(fields).encode(), peer)
        elif request.startswith("/tracesScope"):
            count += 1
            if a.live_fault and a.live_fault.startswith("lose:") and count % int(a.live_fault[5:]) == 0:
                continue
            if a.live_fault == "garbage":
                sock.sendto(b"not a frame", peer)
                continue
            frame, exp = live_frames.udp_traces(a.live_mask, 2500 if pavona else 500, pavona, pavona,
                                                phase=count * 0.3)
            instrument.note(0, "LIVE UDP %s" % ";".join("%s:%s" % (k, ",".join(str(c) for c in v))
                                                        for k, v in sorted(exp["codes"].items())))
            sock.sendto(frame, peer)
        elif request == "/cumul":
            sock.sendto(b"\0" * 8 + bytes(i % 16 for i in range(44427)), peer)


def serve_http(instrument, server):
    """The live frames over HTTP keep-alive: one frame per "GET /courbe" request."""
    a = instrument.args
    layout = live_frames.layout_for(a.live_model)
    model805 = a.live_model == 805
    little = a.live_model in (7932, 4362)
    count = 0
    while True:
        conn, _ = server.accept()
        instrument.note(0, "HTTP OPEN")
        buffer = b""
        with conn:
            while True:
                data = conn.recv(4096)
                if not data:
                    break
                buffer += data
                while b"\r\n\r\n" in buffer:
                    request, buffer = buffer.split(b"\r\n\r\n", 1)
                    instrument.note(0, "HTTP " + escape(request))
                    count += 1
                    mask = a.live_mask & (3 if model805 else 15)
                    samples = 2500 if (model805 or a.live_model == 7932) else 500
                    frame, exp = live_frames.http_frame(layout, mask, samples, model805, little, phase=count * 0.3)
                    if a.live_fault == "short-header":
                        frame = b"0,1,"
                    elif a.live_fault == "oversize":
                        frame = frame.replace(b",%d," % samples, b",9999,", 1)
                    instrument.note(0, "LIVE HTTP %s" % ";".join("%s:%s" % (k, ",".join(str(c) for c in v))
                                                                 for k, v in sorted(exp["codes"].items())))
                    conn.sendall(frame)
                    if a.live_fault and a.live_fault.startswith("close:") and count % int(a.live_fault[6:]) == 0:
                        buffer = None
                        break
                if buffer is None:
                    break


def trace_file(channel):
    """The bytes of a stored trace: a recognisable header and a ramp."""
    return b"SIMTRC%d" % channel + bytes((i * channel) % 256 for i in range(1000))


def bitmap():
    """A 2 x 2 24-bit BMP: what a screen copy stores."""
    pixels = b"\x00\x00\xff\xff\xff\xff\x00\x00" * 2
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, 2, 2, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def run_serial(instrument, path, peer):
    fd = os.open(path, os.O_RDWR | os.O_NOCTTY)
    tty.setraw(fd)
    peer_fd = os.open(peer, os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
    print("READY 0", flush=True)

    def send(data):
        os.write(fd, data)

    while True:
        select.select([fd], [], [])
        data = os.read(fd, 4096)
        if not data:
            continue
        speed = SPEEDS.get(termios.tcgetattr(peer_fd)[5], 0)
        if speed != instrument.baud:
            instrument.note(speed, "DROP " + escape(data))
            instrument.forget()
            continue
        instrument.hear(data, speed, send)


def run_tcp(instrument):
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(4)
    print("READY %d" % server.getsockname()[1], flush=True)
    while True:
        conn, _ = server.accept()
        conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        instrument.forget()
        with conn:
            while True:
                data = conn.recv(4096)
                if not data:
                    break
                instrument.hear(data, 0, conn.sendall)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--serial")
    p.add_argument("--peer")
    p.add_argument("--tcp", action="store_true")
    p.add_argument("--baud", type=int, default=115200)
    p.add_argument("--idn", default="DRL2672,V1.12,SIM")
    p.add_argument("--family", choices=("current", "older", "kt5833", "kt6333", "kt7833"), default="current")
    p.add_argument("--fault", choices=("none", "wrong-length", "bad-checksum", "silence", "garbage-xoff",
                                       "busy-xoff"), default="none")
    p.add_argument("--points", type=int, default=500)
    p.add_argument("--learn-length", type=int, default=57)
    p.add_argument("--idn-later")
    p.add_argument("--late", action="append", default=[])
    p.add_argument("--line-end", choices=("cr", "lf", "any"))
    p.add_argument("--reply-end")
    p.add_argument("--run-state", type=int, default=0)
    p.add_argument("--cal-config", default="80")
    p.add_argument("--mode", default="SCOP")
    p.add_argument("--clock-offset", type=int, default=0)
    p.add_argument("--log")
    p.add_argument("--memory")
    p.add_argument("--settings")
    p.add_argument("--archive")
    p.add_argument("--trace-points", type=int, default=500)
    p.add_argument("--error", type=int)
    p.add_argument("--block-fault")
    p.add_argument("--live", action="store_true")
    p.add_argument("--live-model", type=int, default=2672)
    p.add_argument("--live-mask", type=int, default=3)
    p.add_argument("--live-fault")
    p.add_argument("--udp", action="store_true")
    p.add_argument("--http", action="store_true")
    p.add_argument("--folders", action="store_true")
    p.add_argument("--channels-on", default="1,2")
    p.add_argument("--fail-file")
    p.add_argument("--garbage-reply")
    p.add_argument("--length-digits", type=int)
    p.add_argument("--memory-file", action="append", default=[])
    p.add_argument("--preamble", type=int, default=0)
    p.add_argument("--bitmap-cut", type=int)
    p.add_argument("--bitmap-out")
    args = p.parse_args()
    instrument = older_families.make(args) if args.family.startswith("kt") else Instrument(args)
    instrument.live_on = [bool(args.live_mask >> c & 1) for c in range(4)]
    if args.udp:
        sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        sock.bind(("127.0.0.1", 0))
        print("UDP %d" % sock.getsockname()[1], flush=True)
        threading.Thread(target=serve_udp, args=(instrument, sock), daemon=True).start()
    if args.http:
        server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        server.bind(("127.0.0.1", 0))
        server.listen(4)
        print("HTTP %d" % server.getsockname()[1], flush=True)
        threading.Thread(target=serve_http, args=(instrument, server), daemon=True).start()
    if args.tcp:
        run_tcp(instrument)
    elif args.serial and args.peer:
        run_serial(instrument, args.serial, args.peer)
    else:
        p.error("give --tcp or --serial and --peer")


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        sys.exit(0)
