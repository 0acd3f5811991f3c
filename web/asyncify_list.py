"""The functions the program's key waits and pace sleeps may pass through, for Asyncify.

Usage: asyncify_list.py NM OUTPUT LIBRARY...

Writes OUTPUT, one name a line (emcc's -sASYNCIFY_ONLY=@OUTPUT): main (and __original_main, as
the compiler names a main without parameters), and every function of
namespace waitline defined in the LIBRARYs (the layers the interactive program runs on), each as
its name up to its parameters followed by "*", so that its overloads and lambdas match (the list
can hold no comma). The layers only the page's calls use (the batch forms and the pure layers
below them that the menu does not use) are not named, so they are not instrumented.
"""
import subprocess
import sys


ANONYMOUS = "(anonymous namespace)"


def pattern(name):
    """The name up to its parameters or template arguments, then "*" (the list holds no comma
    and only whole brackets)."""
    bare = name.replace(ANONYMOUS, "@")
    cut = len(bare)
    for mark in ("(", ",", "<"):
        at = bare.find(mark)
        if at >= 0:
            cut = min(cut, at)
    return bare[:cut].replace("@", ANONYMOUS) + "*"


def main():
    nm, output, libraries = sys.argv[1], sys.argv[2], sys.argv[3:]
    patterns = {"main", "__original_main"}
    for library in libraries:
        listing = subprocess.run([nm, "--demangle", "--defined-only", "--format=posix", library],
                                 check=True, capture_output=True, text=True).stdout
        for line in listing.splitlines():
            # "name type value size"; the name holds blanks, the three fields after it do not
            parts = line.rsplit(" ", 3)
            if len(parts) < 2:
                continue
            name, kind = parts[0], parts[1]
            if kind in ("T", "t", "W", "w") and name.startswith("waitline::"):
                patterns.add(pattern(name))
    with open(output, "w", encoding="utf-8") as out:
        out.write("\n".join(sorted(patterns)) + "\n")


if __name__ == "__main__":
    main()
