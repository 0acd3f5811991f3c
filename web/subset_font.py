#!/usr/bin/env python3
"""Writes the web page's font: DejaVu Sans Mono cut down to the glyphs of code page 437 (read from
the console's glyph table, so the two never differ) and the page's own few, as WOFF2.

Usage: subset_font.py FONT.ttf GLYPHS_HEADER OUT.woff2
"""
import logging
import re
import sys

try:
    from fontTools import subset
except ImportError:
    sys.exit("fontTools is missing: sudo apt-get install python3-fonttools python3-brotli")


def code_page_437(header_path):
    text = open(header_path, encoding="utf-8").read()
    start = text.index("CP437_UNICODE[256]")
    table = text[start:text.index("};", start)]
    codes = [int(h, 16) for h in re.findall(r"0x([0-9A-Fa-f]{4})\b", table)]
    if len(codes) != 256:
        sys.exit(f"{header_path}: expected 256 glyphs in CP437_UNICODE, found {len(codes)}")
    return codes


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    font_path, header_path, out_path = sys.argv[1:]
    codes = set(code_page_437(header_path)) | set(range(0x20, 0x7F))
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = []
    options.hinting = False
    options.name_IDs = ["*"]  # keep the names, copyright and licence notice
    options.notdef_outline = True
    logging.getLogger("fontTools").setLevel(logging.ERROR)  # "FFTM NOT subset": harmless
    font = subset.load_font(font_path, options)
    cmap = font.getBestCmap()
    missing = sorted(c for c in codes if c not in cmap)
    if missing:
        sys.exit(f"{font_path} lacks the glyphs {', '.join(f'U+{c:04X}' for c in missing)}")
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=codes)
    subsetter.subset(font)
    subset.save_font(font, out_path, options)


if __name__ == "__main__":
    main()
