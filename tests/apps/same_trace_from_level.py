#!/usr/bin/env python3
"""Compares two view traces from the level screen's presentation on ("present" of the screen named
by the third argument, "Bubbleshooter" by default), frames and times counted from it. The trace
rounds its times to milliseconds, so a time counted from another start may differ by one in the
last place; everything else must be the same line for line. Exits with the first difference.

    same_trace_from_level.py FIRST.jsonl SECOND.jsonl [SCREEN]
"""
import json
import sys


def from_level(path, screen):
    start = None
    entries = []
    for line in open(path):
        entry = json.loads(line)
        if start is None and entry.get("kind") == "present" and entry.get("name") == screen:
            start = (entry["frame"], entry["t"])
        if start is not None:
            entry["frame"] -= start[0]
            entry["t"] -= start[1]
            entries.append(entry)
    return entries


def main():
    screen = sys.argv[3] if len(sys.argv) > 3 else "Bubbleshooter"
    first, second = (from_level(path, screen) for path in sys.argv[1:3])
    if not first:
        sys.exit("FAIL: the level screen was never presented")
    if len(first) != len(second):
        sys.exit(f"FAIL: the second run traced {len(second)} lines from the level on, the first {len(first)}")
    for number, (a, b) in enumerate(zip(first, second), 1):
        ta, tb = a.pop("t"), b.pop("t")
        if a != b or abs(ta - tb) > 0.0015:
            sys.exit(f"FAIL: the second run traced otherwise at line {number} from the level on:\n"
                     f"  {json.dumps(a, sort_keys=True)} t={ta:.3f}\n  {json.dumps(b, sort_keys=True)} t={tb:.3f}")


if __name__ == "__main__":
    main()
