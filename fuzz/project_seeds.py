#!/usr/bin/python3
"""Seed inputs for the fuzz targets of fuzz/, written into ROOT/<target>/.

Trace files come from the decoders' test producer (tests/files/current_family_oracle.py); the
other seeds are the small texts the programs and instruments exchange. Each target reads its own
control bytes first (see the target's file), so the seeds carry them in front.

Usage: project_seeds.py ROOT
"""
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
SOURCE = HERE.parent


def write(root, target, name, data):
    folder = root / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data if isinstance(data, bytes) else data.encode("latin-1"))


def trace_files():
    """The producer's trace files (every current-family format) plus a text trace."""
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run(["/usr/bin/python3", str(SOURCE / "tests/files/current_family_oracle.py"), tmp], check=True)
        files = {p.stem: p.read_bytes() for p in Path(tmp).glob("*.bin")}
    rows = "".join(f"{i},0e-6\t{i % 200},25\t-0,5\r\n" for i in range(64))
    files["text"] = ("Trigger\r\n2\r\n3\r\n4\r\n5\r\n6\r\nTime\tU1\tI1\r\ns\tV\tA\r\n" + rows).encode()
    return files


def config_text():
    lines = ["1 1", "/home/user/excel"] + [str(0x10000 * i + 0x203) for i in range(10)]
    lines += ["0 1", "2", "GPIB::1", "ASRL1::INSTR", "TCPIP0::192.168.0.10::23::SOCKET",
              "USB0::0x1234::0x5678::SN1::RAW", "30", "10", "400", "610", "0", "0 1"]
    lines += [str(i * 0x010101) for i in range(252)] + ["***"]
    lines += [f"__{i} /home/user/trace{i}.trc" for i in range(1, 5)] + [""] * 4
    return "\r\n".join(lines) + "\r\n"


def main():
    root = Path(sys.argv[1])
    traces = trace_files()
    for name, data in traces.items():
        write(root, "trace_decoders_fuzz", name, b"\x01\x01" + data)
        write(root, "current_family_fuzz", name, bytes([0x27 if name.startswith("multi") else 0x25]) + data)
        write(root, "decoder_choice_fuzz", name, struct.pack("<Q", len(data)) + data[:250])
    for marker in (b"#62000", b"#5100", b"x.TRC", b"KT7833", b"KT6333", b"Trigger"):
        write(root, "decoder_choice_fuzz", marker.decode().strip("#.") + "_marker",
              struct.pack("<Q", 4096) + b"\xee" * 8 + marker + b"\xee" * 32)
    write(root, "text_trace_fuzz", "text", b"\x01" + traces["text"])

    write(root, "config_ini_fuzz", "vkdoran.ini", config_text())
    write(root, "config_ini_fuzz", "short.ini", "1 0\n/tmp\n")
    write(root, "loader_ini_fuzz", "loader.ini", "3\r\n1\r\n2\r\n")
    write(root, "loader_ini_fuzz", "partial.ini", "12\n7\n")

    for i, reply in enumerate(["DRL2672,V1.12,SN1\r\n", "KT0802 C,22/07/04\n", "2581683 ,V4.20\r\n",
                               "KORVAL,SCOPE,OX 12 34G\r\n", "KT4362 C,V2.01", "\0DRL5502,V2.10\n",
                               "1,2,3\n"]):
        write(root, "identification_fuzz", f"reply{i}", reply)
    write(root, "catalogue_reply_fuzz", "current", b"\x00" + b'1234,5678,"A.TRC,BIN,10","b.cfg,BIN,3"')
    write(root, "catalogue_reply_fuzz", "kt6333", b"\x80" + b'100,200,"TRACE001.TRC",3,"SETUP001.CFG"')
    write(root, "catalogue_reply_fuzz", "tree", b"\x06" + b'4,60,"x.png,BIN,2"')
    write(root, "catalogue_reply_fuzz", "kt5833_setup", b"\x00" + b"KORVAL,5363,0,V1.0\r#" + bytes(56))
    write(root, "binary_block_fuzz", "block", b"\x01\x00\x00#210" + bytes(range(10)) + b"\r\n")
    write(root, "binary_block_fuzz", "split_serial", b"\x00\x20\x03#3016" + b"\x80\x00\x00\x00" * 4 + b"\n\n")

    k23 = ("1.07 1000 1001 2.11 1002 1003 2.24 1004 1005 3.05 1006 1.09 1007 3.24 1008 4.24 1009 "
           "2.24 1010 1.05 1011 5.26 1012")
    write(root, "vers_dv_fuzz", "header", k23 + " \r")
    write(root, "hex_lines_fuzz", "image.hex",
          ":10010000214601360121470136007EFE09D2190140\r\n:100110002146017E17C20001FF5F16002148011928\n"
          ":00000001FF")
    for i, text in enumerate(["BOOTLOADER V2.1\r", "START OK\rFILE OK\r", "ERROR\r", "ERASING...\rPROGRAMMING\r",
                              "OK\r.hex\r"]):
        write(root, "bootloader_text_fuzz", f"text{i}", bytes([i]) + text.encode())

    write(root, "text_scan_fuzz", "numbers", b"\x05\x00\xff\x00\x03\x02\x05\x07" + b" -12 3.5e-2 FF word 42\r\n")
    write(root, "cp1252_fuzz", "micro", "\x05 5 \xb5V \xb2 \xaf \x81\x80")
    for i, name in enumerate(["ASRL5::INSTR", "ASRL/dev/ttyUSB0::INSTR", "TCPIP0::192.168.0.10::23::SOCKET",
                              "UDP::scope.local::5025::SOCKET", "GPIB0::7::2::INSTR",
                              "USB0::0x1234::0x5678::SN1::0::RAW"]):
        write(root, "resource_name_fuzz", f"name{i}", name)


if __name__ == "__main__":
    main()
