#!/usr/bin/python3
"""Seeds of live_frame_fuzz: the live frames of tests/sim/live_frames.py (every HTTP layout, both
UDP lines), each behind the target's selector byte (layout in selector % 5, model 805 0x08,
little-endian 0x10, Pavona IV 0x20, 2500 points 0x40).

Usage: live_frame_seeds.py ROOT (writes ROOT/live_frame_fuzz/)
"""
import json
import subprocess
import sys
import tempfile
from pathlib import Path

SOURCE = Path(__file__).resolve().parent.parent
LAYOUTS = "ABCDE"


def main(root):
    folder = Path(root) / "live_frame_fuzz"
    folder.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run(["/usr/bin/python3", str(SOURCE / "tests/sim/live_frames.py"), tmp], check=True,
                       stdout=subprocess.DEVNULL)
        for meta_file in sorted(Path(tmp).glob("case_*.json")):
            meta = json.loads(meta_file.read_text())["meta"]
            data = meta_file.with_suffix(".bin").read_bytes()
            selector = 0
            if meta["kind"] == "http":
                selector = LAYOUTS.index(meta["layout"]) | (0x08 if meta["model805"] else 0)
            else:
                selector = (0x20 if meta["pavona"] else 0) | (0x40 if meta["points"] == 2500 else 0)
            selector |= 0x10 if meta["little"] else 0
            (folder / meta_file.stem).write_bytes(bytes([selector]) + data)


if __name__ == "__main__":
    main(sys.argv[1])
