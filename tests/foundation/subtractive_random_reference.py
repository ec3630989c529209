#!/usr/bin/env python3
"""Reference draws of the seeded subtractive generator, computed from the algorithm's
description (Knuth's subtractive method as in Numerical Recipes' ran3: 55-entry table, seed constant 161803398, modulus
2**31 - 1, second cursor 21 places ahead, table filled at positions 21*i mod 55, four warm-up
passes subtracting the entry 31 places on, a negative difference gaining one modulus). Prints the C++ table used by RandomTest.cpp.

Run: python3 tests/foundation/subtractive_random_reference.py
"""

MBIG = 2**31 - 1
MSEED = 161803398


def wrap32(x):
    """The generator works in 32-bit signed integers that wrap on overflow (large seeds)."""
    return (x + 2**31) % 2**32 - 2**31


class Subtractive:
    def __init__(self, seed):
        table = [0] * 56
        mj = MSEED - (MBIG if seed == -2**31 else abs(seed))
        table[55] = mj
        mk = 1
        for i in range(1, 55):
            ii = (21 * i) % 55
            table[ii] = mk
            mk = wrap32(mj - mk)
            if mk < 0:
                mk = wrap32(mk + MBIG)
            mj = table[ii]
        for _ in range(4):
            for i in range(1, 56):
                table[i] = wrap32(table[i] - table[1 + (i + 30) % 55])
                if table[i] < 0:
                    table[i] = wrap32(table[i] + MBIG)
        self.table, self.inext, self.inextp = table, 0, 21

    def sample(self):
        self.inext = self.inext % 55 + 1
        self.inextp = self.inextp % 55 + 1
        value = wrap32(self.table[self.inext] - self.table[self.inextp])
        if value == MBIG:
            value -= 1
        if value < 0:
            value += MBIG
        self.table[self.inext] = value
        return value

    def range(self, a, b):
        return a + int(self.sample() * (1.0 / MBIG) * (b - a))


SEEDS = [0, 1, 42, 12345, -7, 2**31 - 1, -2**31]
for seed in SEEDS:
    raw = Subtractive(seed)
    ranged = Subtractive(seed)
    nexts = ", ".join(str(raw.sample()) for _ in range(5))
    draws = ", ".join(str(ranged.range(0, 100)) for _ in range(5))
    print(f"        {{{seed}, {{{nexts}}}, {{{draws}}}}},")

# Fisher-Yates over 0..9: for n from 10 down to 2, swap n - 1 with a draw in [0, n).
for seed in (42, 7):
    r = Subtractive(seed)
    order = list(range(10))
    for n in range(len(order), 1, -1):
        k = r.range(0, n)
        order[k], order[n - 1] = order[n - 1], order[k]
    print(f"        {{{seed}, {{{', '.join(map(str, order))}}}}},")
