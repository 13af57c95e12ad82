#!/usr/bin/python3
"""Seed inputs for the fuzz targets of the older families, the program's window files, the settings
records, the register frames and the file server, written into ROOT/<target>/.

Every seed comes from a producer the tests already use: the file oracles of tests/files, the record
producers of tests/instrument and tests/control, the register-frame oracle, and the older families'
simulator (tests/sim/older_families.py) asked the questions the drivers ask. Refused files are kept
beside the good ones: they reach the decoders' later checks too.

Usage: producer_seeds.py ROOT
"""
import subprocess
import sys
import tempfile
from pathlib import Path
from types import SimpleNamespace

SOURCE = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(SOURCE / "tests/sim"))
import older_families  # noqa: E402

# libFuzzer loads no input longer than this (its largest -max_len guess).
MAX_SEED = 1 << 20


class Seeds:
    def __init__(self, root):
        self.root = Path(root)

    def write(self, target, name, data):
        if len(data) > MAX_SEED:
            return
        folder = self.root / f"{target}_fuzz"
        folder.mkdir(parents=True, exist_ok=True)
        (folder / name).write_bytes(data if isinstance(data, bytes) else data.encode("latin-1"))


def produce(script, folder):
    subprocess.run(["/usr/bin/python3", str(SOURCE / script), str(folder)], check=True,
                   stdout=subprocess.DEVNULL)
    return Path(folder)


def expect_of(path):
    out = {}
    for line in path.read_text().splitlines():
        key, _, value = line.partition(" ")
        out[key] = value
    return out


def older_traces(seeds, tmp):
    """The KT5833 ADIF files (also the instrument's trace replies), KT6333 records and KT7833 files."""
    folder = produce("tests/files/older_traces_oracle.py", tmp / "older")
    for name in (folder / "cases.txt").read_text().split():
        data = (folder / f"{name}.bin").read_bytes()
        family = expect_of(folder / f"{name}.expect").get("family")
        if family == "5833":
            seeds.write("kt5833_trace", name, data)
            seeds.write("adif_reply", name, data)
            seeds.write("block_header", name, data)  # the reply read in two parts
        elif family == "6333":
            seeds.write("kt6333_trace", name, data)
            seeds.write("kt6333_record", name, data)
            seeds.write("block_header", name, data)  # a stored file's block
        elif family == "7833":
            seeds.write("kt7833_trace", name, data)


def window_files(seeds, tmp):
    """Recorder, persistence, trace group and function result files, good and refused."""
    folder = produce("tests/files/window_files_producer.py", tmp / "window")
    targets = {"rec": "recorder_file", "per": "persistence_file", "grf": "group_file", "sfc": "group_file"}
    for listing in ("cases.txt", "bad.txt"):
        for line in (folder / listing).read_text().splitlines():
            if not line.strip():
                continue
            kind, name = line.split()
            data = (folder / f"{name}.bin").read_bytes()
            if kind == "grf":
                # The producer pads the group to its full size; the parts end earlier.
                head, sep, _ = data.partition(b"*#*#*\n")
                sizes = head.rstrip(b" \n").split(b"\n")[-1].split()
                try:
                    used = len(head) + len(sep) + sum(int(s) for s in sizes)
                    data = data[:used] if sep and used > 0 else data[:64 * 1024]
                except ValueError:
                    data = data[:64 * 1024]
            seeds.write(targets[kind], name, data)


def settings_records(seeds, tmp):
    """Settings records as instruments send them and setup files hold them."""
    for script, sub in (("tests/instrument/settings_record_oracle.py", "records"),
                        ("tests/control/readback_records.py", "readback")):
        folder = produce(script, tmp / sub)
        for path in sorted(folder.glob("*.bin")):
            data = path.read_bytes()
            seeds.write("settings_record", f"{sub}_{path.stem}", data)
            seeds.write("setup_restore", f"{sub}_{path.stem}", data)


def simulator(family, **kw):
    # Every option the simulator reads, at the default of its command line (tests/sim/instrument_sim.py).
    args = dict(baud=9600, log=None, idn="KORVAL,KT5833,0,V1.0", learn_length=57, run_state=0, points=500,
                fault="none", garbage_reply=None, length_digits=None, memory_file=[], preamble=0,
                bitmap_cut=None, bitmap_out=None)
    args.update(kw)
    return older_families.make(SimpleNamespace(family=family, **args))


def instrument_replies(seeds):
    """What the older families' simulator answers to the drivers' questions."""
    for learn_length, family_bits in ((57, 0), (61, 1)):
        kt = simulator("kt5833", learn_length=learn_length)
        idn = kt.answer(b"*IDN?")
        learn = kt.answer(b"*LRN?")
        status = kt.answer(b"*ESR?")
        text = idn + learn + status
        # First byte: family F when odd, a serial link when bit 1 is set; second: where the first
        # reply ends.
        for serial in (0, 2):
            seeds.write("learn_string", f"lrn{learn_length}_{serial}",
                        bytes([family_bits | serial, len(idn)]) + text)
        for name in ("CH1", "CH2"):
            reply = kt.answer(b":TRACE:DATA? " + name.encode())
            seeds.write("adif_reply", f"sim_{name}_{learn_length}", reply)
            seeds.write("block_header", f"sim_adif_{name}_{learn_length}", reply)
    big = simulator("kt5833", points=10000).answer(b":TRACE:DATA? CH1")
    seeds.write("adif_reply", "sim_CH1_10000", big)
    seeds.write("block_header", "sim_adif_10000", big)

    kt6 = simulator("kt6333", idn="KORVAL,KT6333,0,V1.0")
    trace = kt6.answer(b"TRAC? INT1")
    setup = kt6.answer(b"SYST:SET?")
    seeds.write("block_header", "sim_kt6333_trace", trace)
    seeds.write("block_header", "sim_kt6333_setup", setup)
    seeds.write("setup_restore", "sim_kt6333_setup", setup)
    seeds.write("block_header", "empty_block", b"#10\r\n")

    kt7 = simulator("kt7833")
    frames = [older_families.KT7833.frame(address, []) for address in (1, 5, 7, 21, 131)]
    frames += [older_families.KT7833.frame(300, [what]) for what in (1, 2, 5, 8)]
    for i, frame in enumerate(frames):
        seeds.write("register_frame", f"sim_request{i}", frame)
        reply = kt7.answer(frame)
        if reply:
            seeds.write("register_frame", f"sim_reply{i}", reply)


def register_frames(seeds):
    lines = subprocess.run(["/usr/bin/python3", str(SOURCE / "tests/instrument/register_frame_oracle.py")],
                           check=True, capture_output=True, text=True).stdout.splitlines()
    for i, line in enumerate(lines):
        kind, data, _ = line.split(" ", 2)
        if data != "-":
            seeds.write("register_frame", f"{kind}{i}", bytes.fromhex(data))


def ftp_lines(seeds):
    """The command lines the file-server tests' client sends, and the server's settings file."""
    sys.path.insert(0, str(SOURCE / "tests/instrument/ftp"))
    import ftp_client  # noqa: E402
    login = ftp_client.LOGIN
    for i, line in enumerate([f"USER {login}", f"PASS {login}", "TYPE I", "CWD /", "PWD", "SYST",
                              "PORT 127,0,0,1,195,80", "PORT 10,0,0,7,4,1", "NLST", "LIST", "RETR TRACE01.TRC",
                              "STOR setup.cfg", "DELE a.png", "SIZE x.bin", "MODE S", "STRU F", "NOOP",
                              "QUIT"]):
        seeds.write("ftp_command", f"command{i}", line + "\r\n")
    seeds.write("ftp_command", "settings", f"login={login}\nport=21\nstoreLimit=268435456\n")
    seeds.write("ftp_command", "settings_crlf", f"login={login}\r\nport=2121\r\nstoreLimit=1024\r\n")


def main(root):
    seeds = Seeds(root)
    with tempfile.TemporaryDirectory() as tmp:
        tmp = Path(tmp)
        older_traces(seeds, tmp)
        window_files(seeds, tmp)
        settings_records(seeds, tmp)
    instrument_replies(seeds)
    register_frames(seeds)
    ftp_lines(seeds)


if __name__ == "__main__":
    main(sys.argv[1])
