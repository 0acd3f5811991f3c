#!/usr/bin/env python3
"""Writes the fuzzer's seed corpus: readable key scripts turned into the byte map of key_bytes.h.

Script syntax as in the in-memory console: a character types itself ("\\r" is Enter); names in
braces are other keys ({Enter} {Esc} {Up} {Down} {Left} {Right} {PgUp} {PgDn} {Home} {End}
{Ins} {Del} {Bksp} {Tab} {Space} {F1}..{F12} {Pause} {PrtSc} {Ctrl-PrtSc} {Ctrl-X} {Alt-X}).
Usage: make_corpus.py [output directory]   (default: corpus/ beside this script)
       make_corpus.py --show FILE...         (prints the script of corpus files)
"""
import os
import sys

EXTENDED = ["Up", "Down", "Left", "Right", "PgUp", "PgDn", "Home", "End", "Ins", "Del",
            "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
            "Pause", "PrtSc", "Ctrl-PrtSc"]
NAMED = {"Enter": 0x0D, "Esc": 0x1B, "Bksp": 0x08, "Tab": 0x09, "Space": 0x20}
NAMED.update({name: 0x80 + i for i, name in enumerate(EXTENDED)})


def key_bytes(script):
    out = bytearray()
    i = 0
    while i < len(script):
        c = script[i]
        if c == "{" and script.startswith("{{", i):
            out.append(ord("{"))
            i += 2
            continue
        if c == "{":
            close = script.index("}", i)
            name = script[i + 1:close]
            if name in NAMED:
                out.append(NAMED[name])
            elif name.startswith("Ctrl-") and len(name) == 6 and name[5].isalpha():
                out.append(ord(name[5].upper()) & 0x1F)
            elif name.startswith("Alt-") and len(name) == 5 and name[4].isalpha():
                out.append(0xA0 + ord(name[4].upper()) - ord("A"))
            else:
                raise ValueError("unknown key {%s}" % name)
            i = close + 1
            continue
        out.append(0x0D if c == "\n" else ord(c))
        i += 1
    return bytes(out)


# Menu lines from the highlight on PICK SERVICE MODEL; the highlight stays on the item chosen
# by a small action and goes back to the first item after a restart of the main screen.
def down(n):
    return "{Down}" * n


MODEL = "\r%d"                    # PICK SERVICE MODEL: Enter, then the model's key
SPEED0 = down(5) + "\r0\r" + "{Up}" * 5   # SET ANIMATION SPEED 0, highlight back on line 12
BEGIN = down(6) + "\r"            # BEGIN SIMULATION from line 12
REPORT_FROM_BEGIN = "x" + "{Down}\r"  # end of the run, then GRAPHS & REPORTS
SOLVER = down(9) + "\r"           # SOLVE OTHER MODELS from line 12
QUIT = "{Down}" * 10 + "\r"       # Quit from line 12


def demo(model, report_keys):
    return (MODEL % model) + SPEED0 + BEGIN + REPORT_FROM_BEGIN + report_keys


SCRIPTS = {
    "title_quit": QUIT,
    "menu_walk_bell": down(12) + "{Up}" * 12 + "HPHP{Left}{Right}{Esc}{F1}q" + QUIT,
    "refresh_screen": down(8) + "\r" + down(8) + "\r",
    "instructions": down(4) + "\r" + " " * 6 + "{Esc}",
    "instructions_esc": down(4) + "\r{Esc}" + down(4) + "\r {Esc}",
    "model_prompt": "\r9x\r1\r{F1} \r3\r2",
    "population_prompt": "{Down}\r-1\r \r31\rx\r99999\r \r0\r{Down}\r5\r",
    "population_zero_every_item": "{Down}\r0\r" + "{Down}\r \r  {Down}\r  " + "{Down}\r" + " " * 4,
    "speed_prompt": down(5) + "\r-5\r\r32767\r\rabc\r",
    "arrival_entry": "{Down}\r3\r{Down}\r5\r10\r20\r",
    "arrival_entry_decreasing": "{Down}\r3\r{Down}\r20\r10\r5\r7\r30\r",
    "arrival_entry_zero": "{Down}\r3\r{Down}\r0\r0\r0\r",
    "service_entry_model1": "\r1{Down}\r3\r{Down}{Down}\r4\r0\r32767\r",
    "service_entry_model2": "{Down}\r3\r{Down}{Down}\r4\r5\r6\r7\r8\r9\r",
    "service_entry_model3": "\r3{Down}\r3\r{Down}{Down}\r4\r-5\r6\r7\r8\r9\r",
    "demo_model1_speed0": demo(1, ""),
    "demo_model2_speed0": demo(2, ""),
    "demo_model3_speed0": demo(3, ""),
    "report_model1": demo(1, "sn" + " " * 12 + "\r" * 4),
    "report_model1_transactions": demo(1, "  " + " " * 40 + "n" + " " * 10),
    "report_model1_help": demo(1, "{F1} h {Esc}"),
    "report_model2": demo(2, "Sn" + " " * 12 + "\r" * 4),
    "report_model2_transactions": demo(2, " {Ctrl-PrtSc} " + " " * 60 + "y" + " " * 10),
    "report_model3": demo(3, "sn" + " " * 12 + "1\r2\r" + " " * 6),
    "report_model3_transactions": demo(3, "  " + " " * 60 + "n" + " " * 8 + "-1\r0\r5\r3\r "),
    "report_pgup_esc": demo(2, "{PgUp} {PgUp}{Esc}"),
    "run_twice": demo(2, "") + "{Up}\r x{Down}\r{Down}\r",
    "simulate_without_arrivals": "{Down}\r4\r" + down(5) + "\rx{Down}\r  ",
    "solver_mm1": SOLVER + "1\ra3\rb4\rZ  n",
    "solver_mm2": SOLVER + "2\ra5\rb2\rZ ",
    "solver_servers_bad": SOLVER + "78\r77.5\r0\r-3\rx\r77\r{Esc}",
    "solver_huge": SOLVER + "1\ra1e308\rb1e308\rZ   ",
    "solver_fraction": SOLVER + "2.5\ra-3\rb4\rc-0.5\rg1.2\rh0.5\rZ ",
    "solver_rho": SOLVER + "1\ra9\rb4\rc0.5\ra3\rc0\rZ",
    "solver_economic": SOLVER + "2\ra3\rb4\rZ y10\r20\r  ",
    "solver_economic_bad_costs": SOLVER + "2\ra3\rb4\rZ y-1\r0\r5\r0\r  ",
    "solver_letters": SOLVER + "1\rqM1{F5}{Alt-A} ",
    "solver_again": SOLVER + "1\ra3\rb4\rZ Sy2\ra3\rb4\rZ {PgUp}",
    "print_screen": "{F12}{PrtSc}{Ctrl-P}" + down(8) + "\r{Ctrl-P}{Ctrl-PrtSc}{Ctrl-PrtSc}",
    "pause_resume": "{Pause}x{Ctrl-S}{Ctrl-Q}" + demo(1, "{Pause} "),
    "huge_speed_long_durations": "\r1{Down}\r2\r{Down}\r1\r2\r{Down}\r32767\r32767\r"
                                 + down(2) + "\r32767\r{Down}\r x{Down}\r  n" + " " * 8,
    "long_run_model2": "{Down}\r1\r{Down}\r1\r{Down}\r16000\r16000\r{Up}{Up}{Up}" + BEGIN + "x",
    "long_run_model3": "\r3{Down}\r2\r{Down}\r1\r2\r{Down}\r16000\r9\r16000\r9\r{Up}{Up}{Up}" + BEGIN + "x",
    "speed_huge_demo": down(5) + "\r32767\r\r x",
    "alt_ctrl_keys": "{Alt-X}{Ctrl-A}{Ctrl-Z}{Home}{End}{Ins}{Del}{Tab}{F10}{F11}{PgDn}" + QUIT,
}


def script_of(data):
    """The readable script of a corpus file (for looking at what the fuzzer found)."""
    names = {v: k for k, v in NAMED.items() if k != "Space"}
    out = []
    i = 0
    while i < len(data):
        b = data[i]
        if b in names:
            out.append("{%s}" % names[b])
        elif 0xA0 <= b < 0xA0 + 26:
            out.append("{Alt-%s}" % chr(ord("A") + b - 0xA0))
        elif 0 < b < 0x1B:
            out.append("{Ctrl-%s}" % chr(ord("A") + b - 1))
        elif b == 0xFE and i + 2 < len(data):
            out.append("{Raw-%02X-%02X}" % (data[i + 1], data[i + 2]))
            i += 2
        elif 0x20 <= b < 0x7F:
            out.append("{{" if b == ord("{") else chr(b))
        else:
            out.append("{Byte-%02X}" % b)
        i += 1
    return "".join(out)


def main():
    if len(sys.argv) > 2 and sys.argv[1] == "--show":
        for path in sys.argv[2:]:
            with open(path, "rb") as f:
                print("%s: %s" % (path, script_of(f.read())))
        return
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "corpus")
    os.makedirs(target, exist_ok=True)
    for name, script in SCRIPTS.items():
        with open(os.path.join(target, name), "wb") as f:
            f.write(key_bytes(script))
    print("%d corpus files in %s" % (len(SCRIPTS), target))


if __name__ == "__main__":
    main()
