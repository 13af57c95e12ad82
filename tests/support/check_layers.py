#!/usr/bin/python3
"""Checks that every source under src/ includes only the libraries its own library may use.

The libraries are linked one way: platform <- files, instrument <- shell <- control, analysis
<- app; loader over platform only. files and instrument hold no UI: besides the other libraries
they may not include the platform's UI headers (platform/ui/) nor a graphical Qt header. No source
declares a weak symbol: an upper layer's entry is installed in a hook table, never chosen by
the linker.

Usage: check_layers.py SRC_DIR. Prints each violation and exits 1 when there is one.
"""
import pathlib
import re
import sys

# Folder of src/ -> folders of src/ its files may include.
ALLOWED = {
    "platform": {"platform"},
    "files": {"files", "platform"},
    "instrument": {"instrument", "platform"},
    "shell": {"shell", "files", "instrument", "platform"},
    "control": {"control", "shell", "files", "instrument", "platform"},
    "analysis": {"analysis", "shell", "files", "instrument", "platform"},
    "loader": {"loader", "platform"},
    "app": {"app", "control", "analysis", "shell", "files", "instrument", "platform", "loader"},
}
# Folders whose files include no UI: no platform/ui header, and of Qt only the non-graphical
# headers below (the file server's sockets run on the event loop; no widget, no painting).
NO_UI = {"files", "instrument"}
QT_WITHOUT_UI = {
    "QAbstractSocket", "QByteArray", "QFile", "QHostAddress", "QHostInfo", "QSaveFile",
    "QSocketNotifier", "QString", "QTcpServer", "QTcpSocket", "QTimer",
}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
WEAK = re.compile(r"__attribute__\s*\(\(\s*weak|\[\[\s*gnu::weak|^\s*#\s*pragma\s+weak")


def violations(src: pathlib.Path):
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        layer = path.relative_to(src).parts[0]
        allowed = ALLOWED.get(layer)
        if allowed is None:
            yield f"{path}: folder src/{layer} has no place in the library order"
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for number, line in enumerate(text.splitlines(), 1):
            if WEAK.search(line):
                yield f"{path.relative_to(src.parent)}:{number}: {line.strip()}: weak symbol"
            m = INCLUDE.match(line)
            if not m:
                continue
            quote, name = m.groups()
            where = f"{path.relative_to(src.parent)}:{number}: {line.strip()}"
            if quote == '"':
                top = name.split("/", 1)[0]
                if "/" in name and top in ALLOWED and top not in allowed:
                    yield f"{where}: src/{layer} may not include src/{top}"
                elif layer in NO_UI and name.startswith("platform/ui/"):
                    yield f"{where}: src/{layer} holds no UI code"
            elif layer in NO_UI and re.match(r"Q[A-Za-z]", name) and name not in QT_WITHOUT_UI:
                yield f"{where}: src/{layer} holds no UI code (Qt stays behind the platform)"


def self_test() -> int:
    """The checker finds planted violations and passes a clean tree."""
    import tempfile

    planted = {
        "files/a.cpp": '#include "shell/x.h"\n',
        "files/b.cpp": '#include "platform/ui/panels.h"\n',
        "instrument/c.h": "#include <QWidget>\n",
        "instrument/d.cpp": '#include "files/trace_model.h"\n',
        "shell/e.cpp": '#  include "control/y.h"\n',
        "loader/f.cpp": '#include "shell/z.h"\n',
        "shell/g.cpp": "__attribute__((weak)) void f() {}\n",
        "control/h.cpp": "#define PENDING [[gnu::weak]]\n",
        "files/ok.cpp": '#include "files/x.h"\n#include "platform/bytes/b.h"\n#include <vector>\n',
        "shell/ok.cpp": '#include "platform/ui/panels.h"\n#include <QWidget>\n',
    }
    with tempfile.TemporaryDirectory() as tmp:
        src = pathlib.Path(tmp) / "src"
        for name, text in planted.items():
            (src / name).parent.mkdir(parents=True, exist_ok=True)
            (src / name).write_text(text)
        found = list(violations(src))
    bad = sorted(n for n in planted if "ok" not in n)
    hit = sorted({v.split(":", 1)[0].split("src/", 1)[1] for v in found})
    if hit != bad:
        print(f"self-test: expected violations in {bad}, found {hit}")
        return 1
    return 0


def main() -> int:
    if sys.argv[1] == "--self-test":
        return self_test()
    src = pathlib.Path(sys.argv[1]).resolve()
    found = list(violations(src))
    for v in found:
        print(v)
    print(f"{len(found)} layering violation(s)" if found else "include order respected, no weak symbol")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
