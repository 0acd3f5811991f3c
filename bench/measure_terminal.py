#!/usr/bin/env python3
"""Waitline in a real pseudo-terminal: what the terminal receives and what the program costs.

Runs the program at 80 x 25 with TERM=xterm-256color, types the keys a user would, follows
the screen with a small terminal emulator and prints:
  1. the bytes sent to the terminal by the series demonstration at speed 5 (from the Enter on
     BEGIN SIMULATION until the bar of full blocks fills row 24), against the bytes the program
     asked to write (read from the benchmark build's in-memory run when given), and the ratio;
  2. the CPU share (user + sys over wall) of the paced single-server demonstration at speed 1
     (or --speed N), with its write calls and its waits (voluntary context switches: sleeps,
     polls) a second, read from /proc without slowing the program;
  3. the peak resident memory through the demonstration and its GRAPHS & REPORTS;
  4. the bytes (and the bells among them) sent for a paste of 100 KB into the population prompt,
     where every key beyond the line's 127 characters is refused with the bell.

Usage: bench/measure_terminal.py [path/to/waitline] [--requested BYTES] [--single-only]
                                 [--speed N]
(the asked-for bytes are read from bench_animation beside the program when not given).
Standard library only.
"""

import argparse
import fcntl
import json
import os
import re
import select
import signal
import struct
import subprocess
import sys
import termios
import time

ROWS, COLS = 25, 80
FULL_BLOCK = "\u2588"
DOWN, ENTER, CTRL_C = b"\033[B", b"\r", b"\x03"


class Screen:
    """The part of an xterm that curses uses with TERM=xterm-256color."""

    CSI = re.compile(rb"\[([<=>?]?)([0-9;]*)([ -/]*)([@-~])")

    def __init__(self):
        self.cells = [[" "] * COLS for _ in range(ROWS)]
        self.row = self.col = 0
        self.wrap_pending = False
        self.top, self.bottom = 0, ROWS - 1
        self.last = " "
        self.saved = (0, 0)
        self.pending = b""

    def row_text(self, row):  # 1-based
        return "".join(self.cells[row - 1])

    def contains(self, text):
        return any(text in "".join(r) for r in self.cells)

    def scroll_up(self, n=1):
        for _ in range(n):
            del self.cells[self.top]
            self.cells.insert(self.bottom, [" "] * COLS)

    def scroll_down(self, n=1):
        for _ in range(n):
            del self.cells[self.bottom]
            self.cells.insert(self.top, [" "] * COLS)

    def line_feed(self):
        self.wrap_pending = False
        if self.row == self.bottom:
            self.scroll_up()
        elif self.row < ROWS - 1:
            self.row += 1

    def put(self, ch):
        if self.wrap_pending:
            self.col = 0
            self.line_feed()
        self.cells[self.row][self.col] = ch
        self.last = ch
        if self.col == COLS - 1:
            self.wrap_pending = True
        else:
            self.col += 1

    def move(self, row, col):
        self.row = min(max(row, 0), ROWS - 1)
        self.col = min(max(col, 0), COLS - 1)
        self.wrap_pending = False

    def erase(self, row, first, last):
        for c in range(first, last + 1):
            self.cells[row][c] = " "

    def csi(self, marker, params, final):
        p = [int(x) if x else 0 for x in params.split(";")] if params else []
        n = p[0] if p and p[0] > 0 else 1
        if marker:  # private modes: alternate screen, cursor visibility, ...
            return
        if final in "Hf":
            self.move((p[0] if p and p[0] else 1) - 1, (p[1] if len(p) > 1 and p[1] else 1) - 1)
        elif final == "A":
            self.move(self.row - n, self.col)
        elif final == "B":
            self.move(self.row + n, self.col)
        elif final == "C":
            self.move(self.row, self.col + n)
        elif final == "D":
            self.move(self.row, self.col - n)
        elif final == "G":
            self.move(self.row, n - 1)
        elif final == "d":
            self.move(n - 1, self.col)
        elif final == "K":
            mode = p[0] if p else 0
            first, last = {0: (self.col, COLS - 1), 1: (0, self.col), 2: (0, COLS - 1)}.get(mode, (0, -1))
            self.erase(self.row, first, last)
        elif final == "J":
            mode = p[0] if p else 0
            if mode == 0:
                self.erase(self.row, self.col, COLS - 1)
                for r in range(self.row + 1, ROWS):
                    self.erase(r, 0, COLS - 1)
            elif mode == 1:
                for r in range(self.row):
                    self.erase(r, 0, COLS - 1)
                self.erase(self.row, 0, self.col)
            else:
                for r in range(ROWS):
                    self.erase(r, 0, COLS - 1)
        elif final == "X":
            self.erase(self.row, self.col, min(self.col + n, COLS) - 1)
        elif final == "@":
            line = self.cells[self.row]
            line[self.col:] = ([" "] * n + line[self.col:])[: COLS - self.col]
        elif final == "P":
            line = self.cells[self.row]
            line[self.col:] = (line[self.col + n:] + [" "] * n)[: COLS - self.col]
        elif final in "LM" and self.top <= self.row <= self.bottom:
            top = self.top
            self.top = self.row
            (self.scroll_down if final == "L" else self.scroll_up)(n)
            self.top = top
            self.col = 0
        elif final == "S":
            self.scroll_up(n)
        elif final == "T":
            self.scroll_down(n)
        elif final == "r":
            self.top = (p[0] if p and p[0] else 1) - 1
            self.bottom = (p[1] if len(p) > 1 and p[1] else ROWS) - 1
            self.move(0, 0)
        elif final == "b":
            for _ in range(n):
                self.put(self.last)
        # "m" (attributes), "t" (window), "h"/"l" and the rest change no cell.

    def feed(self, data):
        data = self.pending + data
        self.pending = b""
        i = 0
        while i < len(data):
            b = data[i]
            if b == 0x1B:
                if i + 1 >= len(data):
                    self.pending = data[i:]
                    return
                nxt = data[i + 1]
                if nxt == ord("["):
                    m = self.CSI.match(data, i + 1)
                    if not m:
                        if len(data) - i < 32:
                            self.pending = data[i:]
                            return
                        i += 2
                        continue
                    self.csi(m.group(1).decode(), m.group(2).decode(), m.group(4).decode())
                    i = m.end()
                    continue
                if nxt in b"()*+":  # character set designation
                    if i + 2 >= len(data):
                        self.pending = data[i:]
                        return
                    i += 3
                    continue
                if nxt == ord("M"):
                    self.wrap_pending = False
                    if self.row == self.top:
                        self.scroll_down()
                    elif self.row > 0:
                        self.row -= 1
                elif nxt == ord("E"):
                    self.col = 0
                    self.line_feed()
                elif nxt == ord("7"):
                    self.saved = (self.row, self.col)
                elif nxt == ord("8"):
                    self.move(*self.saved)
                elif nxt == ord("]"):  # operating system command, to BEL or ST
                    end = data.find(b"\x07", i)
                    if end < 0:
                        self.pending = data[i:]
                        return
                    i = end + 1
                    continue
                i += 2
                continue
            if b < 0x20:
                if b == 0x0D:
                    self.move(self.row, 0)
                elif b == 0x0A:
                    self.line_feed()
                elif b == 0x08:
                    self.move(self.row, self.col - 1)
                elif b == 0x09:
                    self.move(self.row, (self.col // 8 + 1) * 8)
                i += 1
                continue
            # One UTF-8 character.
            length = 1 if b < 0x80 else 2 if b < 0xE0 else 3 if b < 0xF0 else 4
            if i + length > len(data):
                self.pending = data[i:]
                return
            self.put(data[i:i + length].decode("utf-8", "replace"))
            i += length


class Program:
    """The program on the slave side of a pseudo-terminal of ROWS x COLS."""

    def __init__(self, binary):
        self.master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
        env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        env.pop("COLUMNS", None)
        env.pop("LINES", None)
        self.proc = subprocess.Popen([binary], stdin=slave, stdout=slave, stderr=slave, env=env,
                                     start_new_session=True, cwd="/tmp",
                                     preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        os.close(slave)
        self.screen = Screen()
        self.bytes_read = 0
        self.bells = 0
        self.last_output = time.monotonic()

    def pump(self, timeout):
        ready, _, _ = select.select([self.master], [], [], timeout)
        if not ready:
            return False
        try:
            data = os.read(self.master, 65536)
        except OSError:
            data = b""
        if not data:
            raise RuntimeError("the program ended unexpectedly")
        self.bytes_read += len(data)
        self.bells += data.count(b"\x07")
        self.last_output = time.monotonic()
        self.screen.feed(data)
        return True

    def wait_for(self, condition, timeout, what):
        end = time.monotonic() + timeout
        while not condition():
            if time.monotonic() > end:
                raise RuntimeError("timed out waiting for " + what + "; screen:\n" +
                                   "\n".join(self.screen.row_text(r) for r in range(1, ROWS + 1)))
            self.pump(0.05)

    def settle(self, quiet=0.3, timeout=30):
        """Reads until the program has written nothing for `quiet` seconds."""
        end = time.monotonic() + timeout
        while time.monotonic() - self.last_output < quiet and time.monotonic() < end:
            self.pump(0.05)

    def paste(self, text, chunk=4096):
        """Writes a long text as a terminal passes a paste, reading the output meanwhile."""
        for at in range(0, len(text), chunk):
            os.write(self.master, text[at:at + chunk])
            while self.pump(0):
                pass
        self.last_output = time.monotonic()
        self.settle(quiet=0.5)

    def send(self, keys, settle=True):
        os.write(self.master, keys)
        self.last_output = time.monotonic()  # the quiet is counted from the keys on
        if settle:
            self.settle()

    def cpu_seconds(self):
        """User + system time of the program so far, from /proc (clock ticks)."""
        fields = open(f"/proc/{self.proc.pid}/stat").read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def cpu_ns(self):
        """The same, to the nanosecond, from the scheduler's account (None if unavailable)."""
        try:
            return int(open(f"/proc/{self.proc.pid}/schedstat").read().split()[0])
        except (OSError, ValueError, IndexError):
            return None

    def counters(self):
        """(write calls, voluntary context switches) so far, from /proc (None if unavailable)."""
        writes = waits = None
        try:
            for line in open(f"/proc/{self.proc.pid}/io"):
                if line.startswith("syscw:"):
                    writes = int(line.split()[1])
            for line in open(f"/proc/{self.proc.pid}/status"):
                if line.startswith("voluntary_ctxt_switches:"):
                    waits = int(line.split()[1])
        except OSError:
            pass
        return writes, waits

    def peak_rss_kib(self):
        for line in open(f"/proc/{self.proc.pid}/status"):
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
        return None

    def quit(self):
        try:
            os.write(self.master, CTRL_C)
            self.proc.wait(timeout=5)
        except (OSError, subprocess.TimeoutExpired):
            self.proc.send_signal(signal.SIGTERM)
            self.proc.wait(timeout=5)
        finally:
            os.close(self.master)

    def at_main_menu(self):
        return self.screen.contains("***BEGIN SIMULATION")

    def bar_on_row_24(self):
        return self.screen.row_text(24) == FULL_BLOCK * COLS


def start(binary):
    program = Program(binary)
    program.wait_for(program.at_main_menu, 10, "the main menu")
    program.settle()
    return program


class Run:
    """What one paced run cost: bytes sent, wall and CPU seconds, write calls and waits."""

    def __init__(self, sent, wall, cpu, ns, writes, waits):
        self.sent, self.wall, self.cpu, self.ns = sent, wall, cpu, ns
        self.writes, self.waits = writes, waits


def begin_simulation(program, timeout):
    """Enter on BEGIN SIMULATION, then until the bar of full blocks on row 24."""
    bytes_before = program.bytes_read
    cpu_before, ns_before = program.cpu_seconds(), program.cpu_ns()
    writes_before, waits_before = program.counters()
    wall_before = time.monotonic()
    program.send(ENTER, settle=False)
    program.wait_for(program.bar_on_row_24, timeout, "the bar of full blocks on row 24")
    wall = time.monotonic() - wall_before
    cpu, ns = program.cpu_seconds() - cpu_before, program.cpu_ns()
    writes, waits = program.counters()
    ns = ns - ns_before if ns is not None and ns_before is not None else None
    writes = writes - writes_before if writes is not None and writes_before is not None else None
    waits = waits - waits_before if waits is not None and waits_before is not None else None
    return Run(program.bytes_read - bytes_before, wall, cpu, ns, writes, waits)


REPORT_LANDMARKS = ("Transaction Report completed", "Postsimulation Report")


def walk_report(program, max_keys=200):
    """GRAPHS & REPORTS, answered as a reader would (space bar; no printing of the graphs),
    until the main menu shows again. Returns the keys pressed and the landmarks seen."""
    program.send(ENTER)
    seen = set()
    for keys in range(max_keys):
        seen.update(m for m in REPORT_LANDMARKS if program.screen.contains(m))
        if program.at_main_menu():
            return keys, seen
        if program.screen.contains("Type y for yes or n for no"):
            program.send(b"n")
        else:
            program.send(b" ")
    return None, seen


def requested_bytes(bench):
    """The bytes the program asks to write for the same animation, from the in-memory run of
    bench_animation (its demonstration_from_menu benchmark), or None."""
    if not os.access(bench, os.X_OK):
        return None
    out = subprocess.run([bench, "--benchmark_filter=demonstration_from_menu/series",
                          "--benchmark_format=json", "--benchmark_min_time=0.01"],
                         capture_output=True, text=True, check=False).stdout
    try:
        return int(json.loads(out)["benchmarks"][0]["bytes_requested"])
    except (ValueError, KeyError, IndexError):
        return None


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary", nargs="?", default=os.path.join(here, "..", "build", "waitline"))
    parser.add_argument("--requested", type=int, default=None,
                        help="bytes the program asks to write for the same animation (default: "
                             "from bench_animation beside the program)")
    parser.add_argument("--single-only", action="store_true",
                        help="measure only the paced single-server demonstration")
    parser.add_argument("--speed", type=int, default=1,
                        help="the animation speed of the single-server demonstration (default 1)")
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    if not os.access(binary, os.X_OK):
        sys.exit(f"measure_terminal: no program at {binary} (build it first: make build)")
    if args.requested is None:
        args.requested = requested_bytes(os.path.join(os.path.dirname(binary), "bench_animation"))

    if not args.single_only:
        measure_series(binary, args.requested)
    measure_single(binary, args.speed)
    if not args.single_only:
        measure_paste(binary)


def measure_series(binary, requested):
    """1 and 3: the series demonstration at speed 5 (the defaults), then its report."""
    program = start(binary)
    try:
        for _ in range(6):
            program.send(DOWN)
        series = begin_simulation(program, timeout=300)
        program.send(b" ")      # the key pause after the bar
        program.send(DOWN)      # GRAPHS & REPORTS
        report_keys, landmarks = walk_report(program)
        peak = program.peak_rss_kib()
    finally:
        program.quit()
    print("Series demonstration at speed 5, from Enter on BEGIN SIMULATION to the bar:")
    sent = series.sent
    print(f"  bytes sent to the terminal        {sent}")
    if requested:
        print(f"  bytes asked of the console        {requested}")
        print(f"  ratio (sent / asked)              {sent / requested:.4f}"
              f"  (1 : {requested / sent:.1f})")
    print(f"  wall {series.wall:.2f} s, CPU {series.cpu:.2f} s "
          f"({100 * series.cpu / series.wall:.2f} %)")
    print(f"Peak resident memory through the demonstration and its report: {peak} KiB")
    if report_keys is None or len(landmarks) < len(REPORT_LANDMARKS):
        print(f"  (the report was not walked to its end: seen {sorted(landmarks)})")
    else:
        print(f"  (the report walked to the main menu again with {report_keys} keys)")


def measure_single(binary, speed):
    """2: the single-server demonstration, paced (at speed 1 unless told otherwise)."""
    program = start(binary)
    try:
        program.send(ENTER)       # PICK SERVICE MODEL
        program.send(b"1")
        for _ in range(5):
            program.send(DOWN)    # SET ANIMATION SPEED
        program.send(ENTER)
        program.send(b"%d\r" % speed)
        program.send(DOWN)        # BEGIN SIMULATION
        single = begin_simulation(program, timeout=120)
    finally:
        program.quit()
    wall1 = single.wall
    print(f"Single-server demonstration at speed {speed}, paced:")
    print(f"  wall {wall1:.2f} s, user + sys {single.cpu:.2f} s: "
          f"CPU share {100 * single.cpu / wall1:.2f} %")
    if single.ns is not None:
        print(f"  (scheduler account: {single.ns / 1e9:.3f} s, "
              f"{100 * single.ns / 1e9 / wall1:.2f} %)")
    print(f"  bytes sent to the terminal        {single.sent}")
    if single.writes is not None:
        print(f"  write calls {single.writes} ({single.writes / wall1:.1f} a second)")
    if single.waits is not None:
        print(f"  waits (sleeps and polls that blocked) {single.waits} "
              f"({single.waits / wall1:.1f} a second)")


def measure_paste(binary):
    """4: a paste of 100 KB of digits into the population prompt."""
    program = start(binary)
    try:
        program.send(DOWN)
        program.send(ENTER)       # # IN POPULATION
        bytes_before, bells_before = program.bytes_read, program.bells
        wall_before = time.monotonic()
        program.paste(b"1" * 102400)
        wall = time.monotonic() - wall_before
        sent, bells = program.bytes_read - bytes_before, program.bells - bells_before
    finally:
        program.quit()
    print("A paste of 100 KB into the population prompt:")
    print(f"  bytes sent to the terminal        {sent}")
    print(f"  bells among them                  {bells}  (in {wall:.2f} s, the last 0.5 s quiet)")


if __name__ == "__main__":
    main()
