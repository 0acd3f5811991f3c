#!/usr/bin/env python3
"""Writes the two pages of the web edition from page.html, page.css and the page's modules
(page/*.mjs):

  index.html        loads waitline.js, waitline.wasm.gz and the font file beside it;
  waitline.js       the program's script, copied;
  waitline.wasm.gz  the program's WebAssembly, gzip-compressed (the page unpacks it with the
                    browser's DecompressionStream: a third of the bytes to fetch);
  waitline.html     one file with everything inlined: the same script, the compressed
                    WebAssembly as base64 (#waitline-wasm) and the font as a data URL, for
                    opening straight from disk.

The modules are joined into the one script both pages inline, in the order of MODULES (each
uses only modules before it): each becomes a function of its own scope that returns what it
exports, and an import becomes a destructuring of an earlier module's exports. A module may
use only the forms `import { a, b } from "./name.mjs";`, `export function f`, `export const x`
and `export let x`; anything else is refused, so that what runs is what the modules say.

Usage: assemble.py SOURCE_DIR OUT_DIR FONT.woff2 PROGRAM.js (its PROGRAM.wasm beside it)
"""
import base64
import gzip
import os
import re
import sys

# The page's modules, each after those it imports.
MODULES = ["screen", "keys", "storage", "reader", "panels", "bridge"]

IMPORT = re.compile(r'^import\s*\{([^}]*)\}\s*from\s*"\./([a-z_]+)\.mjs";[ \t]*$', re.M)
EXPORT = re.compile(r"^export\s+(?:(function\*?|async\s+function)\s+|(const|let)\s+)([A-Za-z_$][\w$]*)", re.M)


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def joined_module(name, code, before):
    """One module as a scope of the joined script: `const module_NAME = (() => {...})();`."""
    def imported(match):
        names, source = match.group(1), match.group(2)
        if source not in before:
            sys.exit(f"page/{name}.mjs imports {source}, which is not a module before it")
        return "const {" + names + "} = module_" + source + ";"

    code = IMPORT.sub(imported, code)
    exported = []

    def export(match):
        exported.append(match.group(3))
        return (match.group(1) + " " if match.group(1) else match.group(2) + " ") + match.group(3)

    code = EXPORT.sub(export, code)
    left = re.search(r"^\s*(import|export)\b.*$", code, re.M)
    if left:
        sys.exit(f"page/{name}.mjs: a form of import or export the joining does not take: {left.group(0).strip()}")
    return (f"// ---- page/{name}.mjs ----\nconst module_{name} = (() => {{\n{code}\n"
            f"return {{ {', '.join(exported)} }};\n}})();\n")


def page_script(source_dir):
    parts = ['"use strict";', "(function () {"]
    for i, name in enumerate(MODULES):
        parts.append(joined_module(name, read(os.path.join(source_dir, "page", name + ".mjs")), MODULES[:i]))
    parts.append("})();")
    return "\n".join(parts)


def inline_script(code):
    # Inside a <script> element only "</script" would end it early.
    return '<script id="waitline-program">\n' + code.replace("</script", "<\\/script") + "\n</script>"


def page(source_dir, font_url, script, program_script):
    text = read(os.path.join(source_dir, "page.html"))
    pieces = {
        "@FONT_URL@": font_url,
        "@PAGE_STYLE@": read(os.path.join(source_dir, "page.css")),
        "@PAGE_SCRIPT@": script,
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
    source_dir, out_dir, font_path, program = sys.argv[1:]
    script = page_script(source_dir)
    program_script = read(program)
    with open(os.path.splitext(program)[0] + ".wasm", "rb") as f:
        # mtime 0: the same program gives the same bytes
        packed = gzip.compress(f.read(), compresslevel=9, mtime=0)
    write(os.path.join(out_dir, "waitline.js"), program_script)
    with open(os.path.join(out_dir, "waitline.wasm.gz"), "wb") as f:
        f.write(packed)
    font_name = os.path.basename(font_path)
    write(os.path.join(out_dir, "index.html"),
          page(source_dir, font_name, script, '<script id="waitline-program" src="waitline.js"></script>'))
    with open(font_path, "rb") as f:
        font_url = "data:font/woff2;base64," + base64.b64encode(f.read()).decode("ascii")
    wasm = ('<script id="waitline-wasm" type="application/gzip">'
            + base64.b64encode(packed).decode("ascii") + "</script>\n")
    write(os.path.join(out_dir, "waitline.html"),
          page(source_dir, font_url, script, wasm + inline_script(program_script)))


if __name__ == "__main__":
    main()
