"""The manuals made by the build are PDF files of at least one page, one per language."""
import pathlib
import re
import sys

folder = pathlib.Path(sys.argv[1]) / "help"
for code in ("fr", "en", "de", "es", "it"):
    pdf = folder / f"VK-DORAN_{code}.pdf"
    data = pdf.read_bytes()
    assert data.startswith(b"%PDF-"), f"{pdf}: not a PDF"
    assert data.rstrip().endswith(b"%%EOF"), f"{pdf}: truncated"
    pages = len(re.findall(rb"/Type\s*/Page(?!s)", data))
    assert pages >= 1, f"{pdf}: no page"
    print(f"{pdf.name}: {pages} page(s)")
