#!/usr/bin/env python3
"""Plays the same key sessions on two builds of waitline side by side, each in a tmux pane of
80 x 25, and compares after every key the pane's text with its attributes (capture-pane -e),
the cursor (shown or hidden, row, column) and, once the program has ended, its exit status.

    tests/compare/compare.py OLD_BINARY NEW_BINARY [--sessions FILE] [--random N] [--seed S]
                             [--jobs J] [--only NAME] [--allow NAME ...]

A step is settled when both panes have stayed the same for a while; the two are then
compared. Where they differ, the comparison waits longer (a slower animation catches up), and
only a difference that lasts is reported. The sessions are the lines of sessions.txt (NAME:
KEYS, in the key notation of the end-to-end tests: {Enter}, {Down}, {Esc}, {Space}, {F1}, plain
characters typed as they are) and N random sessions drawn from the seed.
"""

import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
QUIET = 0.35  # seconds a pane must stay unchanged to count as settled
LIMIT = 60.0  # seconds a step may take to settle or to agree: only a hang reaches it

TMUX_NAMES = {
    "Enter": "Enter", "Up": "Up", "Down": "Down", "Left": "Left", "Right": "Right",
    "Home": "Home", "End": "End", "Tab": "Tab", "Space": "Space", "Esc": "Escape",
    "PgUp": "PPage", "PgDn": "NPage", "Bksp": "BSpace", "Ins": "IC", "Del": "DC",
}


def parse_keys(script):
    """The key script as a list of (literal?, tmux key)."""
    keys, i = [], 0
    while i < len(script):
        if script[i] == "{":
            end = script.index("}", i)
            name = script[i + 1:end]
            i = end + 1
            if name in TMUX_NAMES:
                keys.append((False, TMUX_NAMES[name]))
            elif name.startswith("F") and name[1:].isdigit():
                keys.append((False, name))
            elif name.startswith("Ctrl-"):
                keys.append((False, "C-" + name[5:].lower()))
            else:
                raise ValueError("no tmux name for {%s}" % name)
        else:
            keys.append((True, script[i]))
            i += 1
    return keys


class Pane:
    def __init__(self, binary, args, tag):
        self.dir = tempfile.mkdtemp(prefix="waitline-compare-")
        self.socket = "waitline-compare-%d-%s-%d" % (os.getpid(), tag, random.randrange(10**9))
        self.status_file = os.path.join(self.dir, "status")
        with open(os.path.join(self.dir, "tmux.conf"), "w") as f:
            f.write("set -g status off\nset -g default-terminal tmux-256color\n")
        quoted = " ".join("'%s'" % a for a in [binary] + args)
        with open(os.path.join(self.dir, "run.sh"), "w") as f:
            f.write("cd '%s' || exit 1\n%s\necho $? >status.tmp\nmv status.tmp '%s'\n"
                    "clear\nexec sleep 3600\n" % (self.dir, quoted, self.status_file))
        self.tmux("-f", os.path.join(self.dir, "tmux.conf"), "new-session", "-d", "-s", "main",
                  "-x", "80", "-y", "25",
                  "env LC_ALL=C.UTF-8 sh '%s'" % os.path.join(self.dir, "run.sh"))

    def tmux(self, *args):
        return subprocess.run(["tmux", "-L", self.socket] + list(args), capture_output=True,
                              text=True, errors="replace").stdout

    def send(self, key):
        literal, name = key
        if literal:
            self.tmux("send-keys", "-t", "main", "-l", name)
        else:
            self.tmux("send-keys", "-t", "main", name)

    def state(self):
        """Text with attributes, the cursor, and the exit status once there is one."""
        screen = self.tmux("capture-pane", "-p", "-e", "-N", "-t", "main")
        cursor = self.tmux("display-message", "-p", "-t", "main",
                           "#{cursor_flag} #{cursor_y} #{cursor_x}").strip()
        status = None
        if os.path.exists(self.status_file):
            with open(self.status_file) as f:
                status = f.read().strip()
            cursor = "(ended)"
        return (screen, cursor, status)

    def close(self):
        self.tmux("kill-server")
        shutil.rmtree(self.dir, ignore_errors=True)


def settle(panes):
    """Waits until every pane has stayed unchanged for QUIET seconds and, if they differ, until
    they agree or LIMIT passes; returns the last states."""
    start = time.monotonic()
    last = [p.state() for p in panes]
    since = time.monotonic()
    while True:
        time.sleep(0.05)
        now = [p.state() for p in panes]
        if now != last:
            last, since = now, time.monotonic()
            continue
        quiet = time.monotonic() - since
        if quiet >= QUIET and all(s == last[0] for s in last):
            return last
        if quiet >= 3.0 or time.monotonic() - start > LIMIT:
            return last


def play(old, new, name, script, args):
    """Plays one session; returns (name, screens compared, differences)."""
    keys = parse_keys(script)
    panes = [Pane(old, args, "old"), Pane(new, args, "new")]
    differences, screens = [], 0
    try:
        for step in range(len(keys) + 1):
            if step > 0:
                for p in panes:
                    p.send(keys[step - 1])
            a, b = settle(panes)
            screens += 1
            if a != b:
                differences.append((step, keys[step - 1] if step else None, a, b))
                break  # the rest of a session that went apart tells nothing more
            if a[2] is not None:
                break  # the program ended: its status was compared
    finally:
        for p in panes:
            p.close()
    return name, screens, differences


def random_script(rng, length, exclude=()):
    """A random session: mostly menu moves and Enter, with digits, letters the reports and the
    solver use, Space, Esc and a few other keys (less those excluded)."""
    pool = (["{Down}"] * 8 + ["{Up}"] * 3 + ["{Enter}"] * 6 + ["{Space}"] * 3 + ["{Esc}"] * 2 +
            list("0123456789") + list("12 3 ") + list("ynshHPZabcdefgq") +
            ["{F1}", "{Left}", "{Right}", "{PgDn}", "{PgUp}", "{Bksp}", "-", "."])
    pool = [k for k in pool if k not in exclude]
    return "".join(rng.choice(pool) for _ in range(length))


def load_sessions(path):
    sessions = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            name, _, script = line.partition(":")
            sessions.append((name.strip(), script.lstrip(" ")))
    return sessions


def show(state):
    screen, cursor, status = state
    return "cursor %s status %s\n%s" % (cursor, status, screen)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("old")
    ap.add_argument("new")
    ap.add_argument("--sessions", default=os.path.join(HERE, "sessions.txt"))
    ap.add_argument("--random", type=int, default=40)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--length", type=int, default=60)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--only", default=None)
    ap.add_argument("--exclude", action="append", default=[],
                    help="a key left out of the random sessions ({Esc}, .)")
    ap.add_argument("--no-scripted", action="store_true", help="the random sessions only")
    ap.add_argument("--allow", action="append", default=[],
                    help="a session whose difference is expected (listed, not counted)")
    opts = ap.parse_args()

    sessions = [] if opts.no_scripted else load_sessions(opts.sessions)
    rng = random.Random(opts.seed)
    for n in range(opts.random):
        sessions.append(("random-%d-%d" % (opts.seed, n),
                         random_script(rng, opts.length, opts.exclude)))
    if opts.only:
        sessions = [s for s in sessions if s[0] == opts.only]

    failed, total_screens, expected = 0, 0, 0
    with ThreadPoolExecutor(max_workers=opts.jobs) as pool:
        jobs = [pool.submit(play, opts.old, opts.new, name, script, [])
                for name, script in sessions]
        for job in jobs:
            name, screens, differences = job.result()
            total_screens += screens
            if not differences:
                print("same      %-28s %4d screens" % (name, screens))
                continue
            step, key, a, b = differences[0]
            if name in opts.allow:
                expected += 1
                print("expected  %-28s differs at step %d (key %s)" % (name, step, key))
                continue
            failed += 1
            print("DIFFERENT %-28s at step %d (key %s)" % (name, step, key))
            print("---- old ----\n" + show(a) + "---- new ----\n" + show(b))
    print("%d sessions, %d screens compared, %d different, %d expected differences" %
          (len(sessions), total_screens, failed, expected))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
