#!/usr/bin/python3
"""Simulator of a current-family oscilloscope (and, with --family older, of an older one) for the
link and session tests.

Serial:  instrument_sim.py --serial PTY --peer PTY [--baud 38400] ...
         PTY is the simulator's end of a socat pair, PEER the program's end: the simulator only
         reads the program end's settings (speed, flow control) and hears bytes only while the
         program's speed equals its own, as a real instrument would.
TCP:     instrument_sim.py --tcp  (listens on 127.0.0.1, prints "READY <port>")

It prints "READY <port>" (0 for serial) once listening, and appends one line per command heard
to --log: "<baud> <command>" (control characters written as \\r, \\n, \\xNN; baud 0 over TCP).
Bytes heard at a wrong speed are logged as "<baud> DROP <bytes>".

--idn-later TEXT answers every "*IDN?" after the first with TEXT (a liveness reply that differs);
--late COMMAND=SECONDS (repeatable) answers COMMAND that late, hearing nothing meanwhile, as a
busy instrument does.
"""
import argparse
import datetime
import os
import select
import socket
import sys
import termios
import time
import tty

SPEEDS = {getattr(termios, "B%d" % b): b for b in
          (1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600)}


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

    def note(self, baud, text):
        if self.log:
            self.log.write("%d %s\n" % (baud, text))

    def forget(self):
        self.buffer = b""

    def hear(self, data, baud, send):
        self.buffer += data
        ends = {"cr": b"\r", "lf": b"\n", "any": b"\r\n"}[self.line_end]
        while True:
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
        return None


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
    p.add_argument("--idn-later")
    p.add_argument("--late", action="append", default=[])
    p.add_argument("--family", choices=("current", "older"), default="current")
    p.add_argument("--line-end", choices=("cr", "lf", "any"))
    p.add_argument("--reply-end")
    p.add_argument("--run-state", type=int, default=0)
    p.add_argument("--cal-config", default="80")
    p.add_argument("--mode", default="SCOP")
    p.add_argument("--clock-offset", type=int, default=0)
    p.add_argument("--log")
    args = p.parse_args()
    instrument = Instrument(args)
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
