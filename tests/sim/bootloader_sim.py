#!/usr/bin/python3
"""A boot-loader simulator for the loader's tests, run on one side of a socat pty pair.

It plays the two kinds of boot loader the loader talks to:
  hex  an Intel-hex boot loader: the image arrives as text lines ended by LF;
  elf  the handheld's boot loader: "START" -> "START OK", then 16 hexadecimal digits (size and
       checksum), then the image bytes -> "FILE OK", "ERASE OK", "WRITE OK"; a refused size or
       checksum is answered with "ERROR: header".

It speaks only when told: commands come on standard input, one per line:
  banner [TEXT]   send the banner (TEXT with Python escapes; default for the kind)
  send TEXT       send TEXT (Python escapes)
  startok         answer a held "START" (see --hold-start-ok)
  quit            print the summary and end
Events go to standard output, one per line ("READY", "START", "HEADER <size> <checksum>",
"LINES <n>", "DATA_DONE ok|bad", "SUMMARY <json>").
"""
import argparse
import codecs
import json
import os
import select
import sys
import time
import tty

XOFF = b"\x13"


def log(event):
    sys.stdout.write(event + "\n")
    sys.stdout.flush()


class Sim:
    def __init__(self, args):
        self.args = args
        self.fd = os.open(args.device, os.O_RDWR | os.O_NOCTTY)
        tty.setraw(self.fd)
        self.received = bytearray()
        self.lines = 0
        self.partial = bytearray()
        self.dead = False  # stopped reading (stall) or answered ERROR
        self.stalled = False
        self.slow = False  # read with a pause after each chunk
        # elf state
        self.state = "wait_start"
        self.buffer = bytearray()
        self.size = None
        self.checksum = None
        self.data = bytearray()
        self.start_held = False
        self.data_ok = None
        self.chatter_sent = False
        self.logfile = open(args.log, "wb") if args.log else None

    def send(self, data):
        if self.args.silent:
            return
        os.write(self.fd, data)

    def banner(self, text=None):
        if text is None:
            text = "Please send '.hex' file\r\n" if self.args.kind == "hex" else "Quillaven Bootloader v1.0\r\n"
        self.send(text.encode("latin-1"))

    def on_bytes(self, data):
        if self.stalled:
            return
        self.received += data
        if self.logfile:
            self.logfile.write(data)
            self.logfile.flush()
        if self.args.kind == "hex":
            self.on_hex(data)
        else:
            self.on_elf(data)

    # Intel-hex boot loader
    def on_hex(self, data):
        self.partial += data
        while b"\n" in self.partial:
            line, _, rest = self.partial.partition(b"\n")
            self.partial = bytearray(rest)
            self.lines += 1
            if self.dead:
                continue
            if self.args.chatter and not self.chatter_sent:
                self.chatter_sent = True
                self.send(b"Flash erasing ... ERROR-free\r\n")
            if self.args.error_after_lines and self.lines == self.args.error_after_lines:
                # Hold the sender back first, as the real boot loader does, then complain.
                self.send(XOFF)
                self.send(b"ERROR: bad record\r\n")
                self.dead = True
            elif self.args.stall_after_lines and self.lines == self.args.stall_after_lines:
                self.send(XOFF)
                self.stalled = True
                log("STALLED")
                return
            elif line.rstrip(b"\r") == b":00000001FF":
                if self.args.late_error:
                    self.send(b"ERROR: checksum\r\n")
                else:
                    self.send(b"Programming done\r\n")
                log("LINES %d" % self.lines)

    # handheld (.elf) boot loader
    def on_elf(self, data):
        self.buffer += data
        progress = True
        while progress:
            progress = False
            if self.state == "wait_start":
                at = self.buffer.find(b"START")
                if at >= 0:
                    self.buffer = self.buffer[at + 5:]
                    log("START")
                    if self.args.hold_start_ok:
                        self.start_held = True
                    else:
                        self.send(b"START OK\r\n")
                    self.state = "header"
                    progress = True
            elif self.state == "header" and len(self.buffer) >= 16:
                head = bytes(self.buffer[:16])
                self.buffer = self.buffer[16:]
                try:
                    self.size = int(head[:8], 16)
                    self.checksum = int(head[8:], 16)
                except ValueError:
                    self.size = None
                log("HEADER %s %s" % (self.size, self.checksum))
                if self.size is None or self.args.refuse_header:
                    self.send(b"ERROR: header\r\n")
                    self.state = "dead"
                else:
                    self.state = "data"
                progress = True
            elif self.state == "data" and self.buffer:
                take = min(len(self.buffer), self.size - len(self.data))
                self.data += self.buffer[:take]
                self.buffer = self.buffer[take:]
                limit = self.args.elf_error_after_bytes
                if limit and len(self.data) >= limit:
                    # Complain, then read on slowly (discarding): the line stays busy while
                    # the answer travels back.
                    self.send(b"ERROR: flash\r\n")
                    self.state = "dead"
                    self.slow = True
                    return
                elif len(self.data) == self.size:
                    self.finish_elf()
                progress = True

    def finish_elf(self):
        self.state = "done"
        ok = ((~sum(self.data)) & 0xFFFFFFFF) == self.checksum
        self.data_ok = ok
        log("DATA_DONE %s" % ("ok" if ok else "bad"))
        if not ok or self.args.late_error:
            self.send(b"ERROR: checksum\r\n")
            return
        if self.args.silent_after_data:
            return
        for answer in (b"FILE OK\r\n", b"ERASE OK\r\n", b"WRITE OK\r\n"):
            self.send(answer)
            time.sleep(0.02)

    def command(self, line):
        word, _, rest = line.strip().partition(" ")
        if word == "banner":
            self.banner(codecs.decode(rest, "unicode_escape") if rest else None)
        elif word == "send":
            self.send(codecs.decode(rest, "unicode_escape").encode("latin-1"))
        elif word == "startok":
            if self.start_held:
                self.start_held = False
                self.send(b"START OK\r\n")
        elif word == "quit":
            return False
        log("OK " + word)
        return True

    def summary(self):
        return {
            "received": len(self.received),
            "lines": self.lines,
            "size": self.size,
            "checksum": self.checksum,
            "data": len(self.data),
            "data_ok": self.data_ok,
        }

    def run(self):
        log("READY")
        port_open = True
        while True:
            watch = [sys.stdin] + ([self.fd] if port_open and not self.stalled else [])
            ready, _, _ = select.select(watch, [], [], 0.5)
            if self.fd in ready:
                if self.slow:
                    time.sleep(0.01)
                try:
                    data = os.read(self.fd, 4096)
                except OSError:
                    data = b""
                if data:
                    self.on_bytes(data)
                else:
                    port_open = False  # the other side went away; wait for quit
            if sys.stdin in ready:
                line = sys.stdin.readline()
                if not line or not self.command(line):
                    break
        log("SUMMARY " + json.dumps(self.summary()))
        if self.logfile:
            self.logfile.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--device", required=True)
    parser.add_argument("--kind", choices=["hex", "elf"], default="hex")
    parser.add_argument("--log")
    parser.add_argument("--silent", action="store_true", help="never send anything")
    parser.add_argument("--chatter", action="store_true", help="hex: an 'erasing' text after the first line")
    parser.add_argument("--error-after-lines", type=int, default=0)
    parser.add_argument("--stall-after-lines", type=int, default=0)
    parser.add_argument("--late-error", action="store_true", help="ERROR once the whole image arrived")
    parser.add_argument("--elf-error-after-bytes", type=int, default=0)
    parser.add_argument("--hold-start-ok", action="store_true")
    parser.add_argument("--refuse-header", action="store_true", help="elf: answer the size and checksum with ERROR")
    parser.add_argument("--silent-after-data", action="store_true")
    Sim(parser.parse_args()).run()


if __name__ == "__main__":
    main()
