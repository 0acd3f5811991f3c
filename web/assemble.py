#!/usr/bin/env python3
"""Writes the two pages of the web edition from page.html, page.css and page.js:

  index.html     loads waitline.js (which loads waitline.wasm) and the font file beside it;
  waitline.html  one file with everything inlined: the program built with -sSINGLE_FILE and the
                 font as a data URL, for opening straight from disk.

Usage: assemble.py SOURCE_DIR OUT_DIR FONT.woff2 SINGLE_FILE_PROGRAM.js
"""
import base64
import os
import sys


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def inline_script(code):
    # Inside a <script> element only "</script" would end it early.
    return "<script>\n" + code.replace("</script", "<\\/script") + "\n</script>"


def page(source_dir, font_url, program_script):
    text = read(os.path.join(source_dir, "page.html"))
    pieces = {
        "@FONT_URL@": font_url,
        "@PAGE_STYLE@": read(os.path.join(source_dir, "page.css")),
        "@PAGE_SCRIPT@": read(os.path.join(source_dir, "page.js")),
        "@PROGRAM_SCRIPT@": program_script,
    }
    for placeholder, value in pieces.items():
        if placeholder not in text:
            sys.exit(f"page.html has no {placeholder}")
        text = text.replace(placeholder, value)
    return text


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    source_dir, out_dir, font_path, single_program = sys.argv[1:]
    font_name = os.path.basename(font_path)
    write(os.path.join(out_dir, "index.html"),
          page(source_dir, font_name, '<script src="waitline.js"></script>'))
    with open(font_path, "rb") as f:
        font_url = "data:font/woff2;base64," + base64.b64encode(f.read()).decode("ascii")
    write(os.path.join(out_dir, "waitline.html"),
          page(source_dir, font_url, inline_script(read(single_program))))


if __name__ == "__main__":
    main()
