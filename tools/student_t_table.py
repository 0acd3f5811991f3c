#!/usr/bin/python3
"""Writes src/maths/student_t_table.h: the 0.975 quantile of Student's t for 1 to 1000 degrees of
freedom, each the double nearest the value mpmath finds at 50 digits (the root of the regularised
incomplete beta function that gives the t distribution's upper tail of 0.025).

    /usr/bin/python3 tools/student_t_table.py > src/maths/student_t_table.h

Run once; the table is data, kept as written. Needs mpmath (Debian's python3-mpmath).
"""

import mpmath

MOST_DEGREES = 1000
mpmath.mp.dps = 50


def upper_tail(degrees, t):
    """P(T > t) for t > 0."""
    nu = mpmath.mpf(degrees)
    return mpmath.betainc(nu / 2, mpmath.mpf(1) / 2, 0, nu / (nu + t * t), regularized=True) / 2


def quantile_975(degrees):
    """Every such quantile lies between 1.95 and 12.8: found within that bracket."""
    return mpmath.findroot(lambda t: upper_tail(degrees, t) - mpmath.mpf("0.025"),
                           (mpmath.mpf("1.95"), mpmath.mpf("12.8")), solver="anderson")


def main():
    values = [float(quantile_975(degrees)) for degrees in range(1, MOST_DEGREES + 1)]
    print("// The 0.975 quantile of Student's t for 1 to 1000 degrees of freedom (element n - 1 for n),")
    print("// each the nearest double to the value found at 50 digits. Written by")
    print("// tools/student_t_table.py; data, not to be edited by hand.")
    print("#pragma once")
    print()
    print("namespace waitline {")
    print()
    print(f"constexpr int STUDENT_T_975_DEGREES = {MOST_DEGREES};")
    print(f"constexpr double STUDENT_T_975[STUDENT_T_975_DEGREES] = {{")
    for i in range(0, len(values), 4):
        print("    " + " ".join(f"{v.hex()}," for v in values[i:i + 4]))
    print("};")
    print()
    print("}  // namespace waitline")


main()
