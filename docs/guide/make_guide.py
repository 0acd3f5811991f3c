#!/usr/bin/env python3
"""Makes the Waitline User's Guide: every output in it is the program's own.

The guide's chapters are the Markdown files of this folder, in the order of their names. Three
kinds of block in them are written by this script, never by hand:

- A code block of class `run` ("```{.console .run}"): each line that begins with "$ " is a
  shell command (a line ending in a backslash goes on on the next one); the lines after it, up
  to the next command, are what it printed. The commands of one chapter run in turn in one
  scratch folder holding the examples of docs/ (example.toml and the network files), with the
  built waitline first on PATH, so a chapter can generate a data set and then report on it.
  Standard error is shown with standard output, as a terminal shows both.
- A chart: a command may write an SVG into the folder charts/ of the scratch folder
  (`--svg charts/NAME.svg`); the SVG is kept as docs/guide/charts/NAME.svg and the HTML shows
  it rendered to a PNG, charts/NAME.png, which the chapter names in an image.
- A screen: a comment "<!-- screen NAME: ARGS" whose next lines are steps "KEYS => TEXT" (the
  keys as the in-memory console's scripts write them, "{Enter}", "{Down}", "1"; "(start)" for
  none; TEXT a fixed string the screen shows once the keys are taken, or "N|ROW" for the whole
  of row N), closed by "-->". The
  program runs in tmux at 80 x 25 with ARGS; after the last step the 25 rows are the code block
  of class `screen` that follows the comment, and the HTML shows them drawn as a picture,
  screens/NAME.png, which the chapter names in an image.

- A picture of the web edition: a comment "<!-- page NAME:" with steps as a screen's, closed by
  "-->". With the built web edition (`--web DIR`) the page runs in headless chromium, takes the
  steps and is drawn into pages/NAME.png, which the chapter names in an image; without it the
  image is left out of the HTML.

`--write` brings every such block up to date in place; `--check` changes nothing and fails,
showing the difference, when any block differs from what the program prints now (the guide's
test); `--html DIR` then makes DIR/index.html with pandoc, with the pictures beside it.
"""

import argparse
import difflib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

GUIDE = os.path.dirname(os.path.abspath(__file__))
DOCS = os.path.dirname(GUIDE)
EXAMPLES = ["example.toml", "clinic.toml", "terminals.toml"]
WAIT_LIMIT = 120  # seconds a screen may take to show its text: only a hang reaches it

RUN_FENCE = re.compile(r"^```\{[^}]*\.run[^}]*\}\s*$")
SCREEN_FENCE = re.compile(r"^```\{[^}]*\.screen[^}]*\}\s*$")
SCREEN_OPEN = re.compile(r"^<!-- screen ([a-z0-9-]+):(.*)$")
PAGE_OPEN = re.compile(r"^<!-- page ([a-z0-9-]+):\s*$")
STEP = re.compile(r"^\s*(.*?)\s+=>\s+(.*?)\s*$")
TMUX_NAMES = {"Esc": "Escape", "PgUp": "PPage", "PgDn": "NPage", "Bksp": "BSpace",
              "Ins": "IC", "Del": "DC"}


def chapters():
    return sorted(f for f in os.listdir(GUIDE) if f.endswith(".md") and f[0].isdigit())


def scratch_folder():
    folder = tempfile.mkdtemp(prefix="waitline-guide.")
    os.mkdir(os.path.join(folder, "charts"))
    for name in EXAMPLES:
        source = os.path.join(DOCS, name)
        if os.path.exists(source):
            shutil.copy(source, folder)
    return folder


def run_command(command, folder, program):
    environment = dict(os.environ, LC_ALL="C.UTF-8", COLUMNS="80",
                       PATH=os.path.dirname(program) + os.pathsep + os.environ["PATH"])
    done = subprocess.run(["bash", "-c", command], cwd=folder, env=environment,
                          stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, timeout=600)
    text = done.stdout.decode("utf-8", "replace").replace("\r\n", "\n")
    return [line.rstrip() for line in text.rstrip("\n").split("\n")] if text.strip() else []


def refresh_run_block(body, folder, program):
    """The lines of a run block with every command's output made anew."""
    commands, current = [], None
    for line in body:
        if line.startswith("$ "):
            current = [line]
            commands.append(current)
        elif current is not None and current[-1].endswith("\\"):
            current.append(line)
    lines = []
    for command in commands:
        lines += command
        text = "\n".join(part[2:] if i == 0 else part for i, part in enumerate(command))
        lines += run_command(text, folder, program)
    return lines


def tmux_keys(keys):
    """The tmux send-keys arguments of a script's keys ("{Enter}1" -> Enter, -l 1)."""
    calls, i = [], 0
    while i < len(keys):
        if keys[i] == "{":
            name = keys[i + 1:keys.index("}", i)]
            i += len(name) + 2
            if name.startswith("Ctrl-"):
                calls.append(["C-" + name[5:].lower()])
            elif name.startswith("Alt-"):
                calls.append(["M-" + name[4:]])
            else:
                calls.append([TMUX_NAMES.get(name, name)])
        else:
            calls.append(["-l", keys[i]])
            i += 1
    return calls


def capture_screen(arguments, steps, folder, program, picture):
    """Plays the steps on the program in tmux at 80 x 25; the 25 rows at the end (and, with a
    picture's path, the screen drawn into it)."""
    folder_of_screen = tempfile.mkdtemp(dir=folder, prefix="screen.")
    socket = "waitline-guide-%d-%s" % (os.getpid(), os.path.basename(folder_of_screen))
    tmux = ["tmux", "-L", socket]
    config = os.path.join(folder_of_screen, "tmux.conf")
    with open(config, "w") as f:
        f.write("set -g status off\nset -g default-terminal tmux-256color\n")
    command = "cd '%s' && exec env LC_ALL=C.UTF-8 '%s' %s" % (folder, program, arguments)
    subprocess.run(tmux + ["-f", config, "new-session", "-d", "-s", "guide", "-x", "80",
                           "-y", "25", command], check=True)
    try:
        for keys, text in steps:
            if keys != "(start)":
                for call in tmux_keys(keys):
                    subprocess.run(tmux + ["send-keys", "-t", "guide"] + call, check=True)
            deadline = time.monotonic() + WAIT_LIMIT
            while not shows(pane(tmux), text):
                if time.monotonic() > deadline:
                    raise SystemExit("make_guide: the screen never showed %r after %r:\n%s"
                                     % (text, keys, pane(tmux)))
                time.sleep(0.05)
        rows = pane(tmux).split("\n")[:25]
        if picture:
            coloured = pane(tmux, "-e").split("\n")[:25]
            draw_screen(coloured, picture)
        return [row.rstrip() for row in rows]
    finally:
        subprocess.run(tmux + ["kill-server"], stderr=subprocess.DEVNULL)


def shows(screen, text):
    """Whether the screen shows the text: anywhere, or on row N for a text "N|...". """
    row = re.match(r"^(\d+)\|(.*)$", text)
    if row:
        rows = screen.split("\n")
        number = int(row.group(1))
        return number <= len(rows) and rows[number - 1].rstrip() == row.group(2).rstrip()
    return text in screen


def pane(tmux, *flags):
    return subprocess.run(tmux + ["capture-pane", "-p", *flags, "-t", "guide"],
                          stdout=subprocess.PIPE, check=True).stdout.decode("utf-8")


SGR = re.compile(r"\x1b\[([0-9;]*)m")


def draw_screen(rows, path):
    """Draws 25 rows read with their SGR attributes as the screen shows them: light grey on
    black, reverse video as black on grey."""
    from PIL import Image, ImageDraw, ImageFont
    font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", 15)
    width, height = 9, 18
    image = Image.new("RGB", (80 * width + 16, 25 * height + 16), (0, 0, 0))
    draw = ImageDraw.Draw(image)
    grey, black = (192, 192, 192), (0, 0, 0)
    for y, row in enumerate(rows):
        reverse, x, at = False, 0, 0
        while at < len(row) and x < 80:
            match = SGR.match(row, at)
            if match:
                for code in (match.group(1) or "0").split(";"):
                    if code in ("0", ""):
                        reverse = False
                    elif code == "7":
                        reverse = True
                    elif code == "27":
                        reverse = False
                at = match.end()
                continue
            left, top = 8 + x * width, 8 + y * height
            fore, back = (black, grey) if reverse else (grey, black)
            draw.rectangle([left, top, left + width - 1, top + height - 1], fill=back)
            draw.text((left, top), row[at], font=font, fill=fore)
            x, at = x + 1, at + 1
    image.save(path)


def refresh(name, program, pictures):
    """The chapter's lines with every generated block made anew, and the charts it wrote."""
    with open(os.path.join(GUIDE, name), encoding="utf-8") as f:
        lines = f.read().split("\n")
    folder = scratch_folder()
    out, i = [], 0
    try:
        while i < len(lines):
            line = lines[i]
            out.append(line)
            i += 1
            if RUN_FENCE.match(line):
                body = []
                while lines[i] != "```":
                    body.append(lines[i])
                    i += 1
                out += refresh_run_block(body, folder, program)
            elif SCREEN_OPEN.match(line):
                screen, arguments = SCREEN_OPEN.match(line).groups()
                steps = []
                while lines[i] != "-->":
                    out.append(lines[i])
                    steps.append(STEP.match(lines[i]).groups())
                    i += 1
                out.append(lines[i])
                i += 1
                while not SCREEN_FENCE.match(lines[i]):
                    out.append(lines[i])
                    i += 1
                out.append(lines[i])
                i += 1
                while lines[i] != "```":
                    i += 1
                picture = os.path.join(pictures, "screens", screen + ".png") if pictures else None
                out += capture_screen(arguments.strip(), steps, folder, program, picture)
        charts = {}
        for chart in sorted(os.listdir(os.path.join(folder, "charts"))):
            with open(os.path.join(folder, "charts", chart), encoding="utf-8") as f:
                charts[chart] = f.read()
        return out, charts
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def page_shots(web, target):
    """Draws the pictures of the web edition that the chapters ask for; their names."""
    shots = []
    for name in chapters():
        with open(os.path.join(GUIDE, name), encoding="utf-8") as f:
            lines = f.read().split("\n")
        for i, line in enumerate(lines):
            if PAGE_OPEN.match(line):
                steps, j = [], i + 1
                while lines[j] != "-->":
                    steps.append(list(STEP.match(lines[j]).groups()))
                    j += 1
                shots.append({"name": PAGE_OPEN.match(line).group(1), "steps": steps})
    if not shots or not web:
        return set()
    os.makedirs(os.path.join(target, "pages"), exist_ok=True)
    shot_list = os.path.join(target, "pages", "shots.json")
    with open(shot_list, "w") as f:
        json.dump(shots, f)
    # the browser's driver, as the browser test installs it (a fresh clone has none yet)
    subprocess.run(["bash", os.path.join(GUIDE, "..", "..", "tests", "web", "packages.sh")],
                   check=True)
    subprocess.run(["node", os.path.join(GUIDE, "page_shots.mjs"), web,
                    os.path.join(target, "pages"), shot_list], check=True, timeout=900)
    os.remove(shot_list)
    return {shot["name"] for shot in shots}


def build_html(target, web):
    os.makedirs(os.path.join(target, "charts"), exist_ok=True)
    drawn = page_shots(web, target)
    sources = tempfile.mkdtemp(prefix="waitline-guide-html.")
    for name in chapters():
        with open(os.path.join(GUIDE, name), encoding="utf-8") as f:
            text = f.read()
        # a picture of the page that was not drawn (no web edition) is left out
        text = re.sub(r"^!\[[^\n]*\]\(pages/([a-z0-9-]+)\.png\)\n",
                      lambda m: m.group(0) if m.group(1) in drawn else "", text, flags=re.M)
        with open(os.path.join(sources, name), "w", encoding="utf-8") as f:
            f.write(text)
    for chart in sorted(os.listdir(os.path.join(GUIDE, "charts"))):
        png = os.path.join(target, "charts", chart[:-4] + ".png")
        subprocess.run(["rsvg-convert", "-b", "white", "-o", png,
                        os.path.join(GUIDE, "charts", chart)], check=True)
    shutil.copy(os.path.join(GUIDE, "guide.css"), target)
    subprocess.run(["pandoc", "--standalone", "--toc", "--toc-depth=2", "--section-divs",
                    "--metadata", "title=Waitline User's Guide", "--metadata", "lang=en",
                    "--css", "guide.css", "--from", "markdown-smart",
                    "--output", os.path.join(target, "index.html")]
                   + [os.path.join(sources, name) for name in chapters()], check=True)
    shutil.rmtree(sources, ignore_errors=True)
    # A block of code, a screen or a table wider than the column scrolls within itself; the
    # keyboard reaches it to scroll it.
    page = os.path.join(target, "index.html")
    with open(page, encoding="utf-8") as f:
        text = f.read()
    text = re.sub(r"<(pre|table)\b", r'<\1 tabindex="0"', text)
    with open(page, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", required=True, help="the built waitline")
    parser.add_argument("--write", action="store_true", help="bring the outputs up to date")
    parser.add_argument("--check", action="store_true", help="fail where an output is stale")
    parser.add_argument("--html", metavar="DIR", help="make DIR/index.html")
    parser.add_argument("--web", metavar="DIR", help="the built web edition, for its pictures")
    options = parser.parse_args()
    program = os.path.abspath(options.program)
    pictures = os.path.abspath(options.html) if options.html else None
    if pictures:
        os.makedirs(os.path.join(pictures, "screens"), exist_ok=True)
    stale = []
    charts_dir = os.path.join(GUIDE, "charts")
    kept = set(os.listdir(charts_dir)) if os.path.isdir(charts_dir) else set()
    made = set()
    for name in chapters():
        with open(os.path.join(GUIDE, name), encoding="utf-8") as f:
            before = f.read()
        lines, charts = refresh(name, program, pictures)
        after = "\n".join(lines)
        if after != before:
            stale.append(name)
            if options.check:
                sys.stdout.writelines(difflib.unified_diff(
                    before.splitlines(True), after.splitlines(True), name, name + " (now)"))
            if options.write:
                with open(os.path.join(GUIDE, name), "w", encoding="utf-8") as f:
                    f.write(after)
        for chart, text in charts.items():
            made.add(chart)
            path = os.path.join(charts_dir, chart)
            old = open(path, encoding="utf-8").read() if chart in kept else None
            if old != text:
                stale.append("charts/" + chart)
                if options.write:
                    os.makedirs(charts_dir, exist_ok=True)
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(text)
    for chart in sorted(kept - made):
        stale.append("charts/" + chart + " (no command writes it)")
        if options.write:
            os.remove(os.path.join(charts_dir, chart))
    if options.check and stale:
        print("make_guide: outputs in the guide differ from what the program prints now: "
              + ", ".join(stale) + " (make guide brings them up to date)")
        return 1
    if options.html:
        web = options.web if options.web and os.path.exists(os.path.join(options.web, "index.html")) else None
        if options.web and not web:
            print("make_guide: no web edition in %s: the pictures of the page are left out" % options.web)
        build_html(pictures, web and os.path.abspath(web))
    return 0


if __name__ == "__main__":
    sys.exit(main())
