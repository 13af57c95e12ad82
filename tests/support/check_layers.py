#!/usr/bin/python3
"""Checks that every source under src/ includes only the libraries its own library may use.

The libraries are linked one way: platform <- files, instrument <- shell <- control, analysis
<- app; loader over platform only. files and instrument hold no UI: besides the other libraries
they may not include the platform's UI headers (platform/ui/) nor a header of Qt's UI modules
(Widgets, Gui, PrintSupport; Core and Network are not UI). No source
declares a weak symbol: an upper layer's entry is installed in a hook table, never chosen by
the linker.

Usage: check_layers.py SRC_DIR [QT_INCLUDE_DIR...]: the Qt include folders tell which bare Qt
class headers (<QWidget>) belong to a UI module. Prints each violation and exits 1 when there is one.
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
# Folders whose files include no UI: no platform/ui header, no header of a Qt UI module.
NO_UI = {"files", "instrument"}
QT_UI_MODULES = ("QtWidgets", "QtGui", "QtPrintSupport")


def is_qt_ui_header(name: str, qt_dirs) -> bool:
    if name.split("/", 1)[0] in QT_UI_MODULES:
        return True
    for d in qt_dirs:
        for module in QT_UI_MODULES:
            if (d / module / name).is_file() or (d.name == module and (d / name).is_file()):
                return True
    return False

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
WEAK = re.compile(r"__attribute__\s*\(\(\s*weak|\[\[\s*gnu::weak|^\s*#\s*pragma\s+weak")


def violations(src: pathlib.Path, qt_dirs=()):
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
            elif layer in NO_UI and is_qt_ui_header(name, qt_dirs):
                yield f"{where}: src/{layer} holds no UI code (Qt's UI stays behind the platform)"


def self_test() -> int:
    """The checker finds planted violations and passes a clean tree."""
    import tempfile

    planted = {
        "files/a.cpp": '#include "shell/x.h"\n',
        "files/b.cpp": '#include "platform/ui/panels.h"\n',
        "instrument/c.h": "#include <QtWidgets/QWidget>\n",
        "files/c2.cpp": "#include <QPainter>\n",
        "instrument/d.cpp": '#include "files/trace_model.h"\n',
        "shell/e.cpp": '#  include "control/y.h"\n',
        "loader/f.cpp": '#include "shell/z.h"\n',
        "shell/g.cpp": "__attribute__((weak)) void f() {}\n",
        "control/h.cpp": "#define PENDING [[gnu::weak]]\n",
        "files/ok.cpp": '#include "files/x.h"\n#include "platform/bytes/b.h"\n#include <vector>\n',
        "instrument/ok.cpp": "#include <QTcpSocket>\n#include <QTimer>\n",
        "shell/ok.cpp": '#include "platform/ui/panels.h"\n#include <QWidget>\n',
    }
    with tempfile.TemporaryDirectory() as tmp:
        src = pathlib.Path(tmp) / "src"
        for name, text in planted.items():
            (src / name).parent.mkdir(parents=True, exist_ok=True)
            (src / name).write_text(text)
        qt = pathlib.Path(tmp) / "qt6"
        for module, header in (("QtGui", "QPainter"), ("QtNetwork", "QTcpSocket"), ("QtCore", "QTimer")):
            (qt / module).mkdir(parents=True, exist_ok=True)
            (qt / module / header).write_text("")
        found = list(violations(src, [qt]))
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
    found = list(violations(src, [pathlib.Path(d) for d in sys.argv[2:]]))
    for v in found:
        print(v)
    print(f"{len(found)} layering violation(s)" if found else "include order respected, no weak symbol")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
