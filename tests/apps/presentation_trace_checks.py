#!/usr/bin/env python3
"""Checks the view trace of the level runner's plays with the full presentation against its report.

    presentation_trace_checks.py TRACE.jsonl REPORT.json

Each play starts at a "present" line of the level screen; the report lists the plays' results in
the same order. For every play:
  - every shot (EntityViewShotSignal) is followed by exactly one BubbleHitRackSignal before the
    next shot or the play's end;
  - every replay group ("step" "group" "start") finishes before the next aim (ShotPredictionSignal)
    or shot;
  - a won play, after its last shot, runs the celebration's five states in order and finishes it;
    a play that was not won shows no celebration.
Exits with the first fault, naming the play and the trace line.
"""
import json
import sys

CELEBRATION = ["LevelCompleteLabelState", "GrulkAnimationState", "HopperScoringState", "CameraTransitionState",
               "LevelResultScreenState", "sequence"]


def plays_of(trace_path):
    plays = []
    for number, text in enumerate(open(trace_path), 1):
        entry = json.loads(text)
        if entry.get("kind") == "present" and entry.get("name") == "Bubbleshooter":
            plays.append([])
        if plays:
            plays[-1].append((number, entry))
    return plays


def results_of(report_path):
    report = json.load(open(report_path))
    return [result["result"] for job in report["jobs"] for result in job["results"]]


def check_play(index, play, won):
    where = "play %d" % index
    shots = hits_since_shot = 0
    open_group = None  # the line of a group that has started and not finished
    last_shot_line = 0
    celebration = []
    for number, entry in play:
        kind, name = entry.get("kind"), entry.get("name")
        if kind == "signal" and name in ("EntityViewShotSignal", "ShotPredictionSignal"):
            if open_group is not None:
                return "%s: the replay group of line %d had not finished at the %s of line %d" % (
                    where, open_group, "shot" if name == "EntityViewShotSignal" else "aim", number)
        if kind == "signal" and name == "EntityViewShotSignal":
            if shots > 0 and hits_since_shot != 1:
                return "%s: the shot before line %d hit the board %d times" % (where, number, hits_since_shot)
            shots += 1
            hits_since_shot = 0
            last_shot_line = number
            if celebration:
                return "%s: a shot at line %d after the celebration began" % (where, number)
        elif kind == "signal" and name == "BubbleHitRackSignal":
            hits_since_shot += 1
        elif kind == "step" and name == "group":
            if entry.get("event") == "start":
                open_group = number
            elif entry.get("event") == "finish":
                open_group = None
        elif kind == "celebration":
            celebration.append((number, name, entry.get("event")))
    if shots == 0:
        return "%s: no shot was traced" % where
    if hits_since_shot != 1:
        return "%s: its last shot (line %d) hit the board %d times" % (where, last_shot_line, hits_since_shot)
    names = [name for _, name, _ in celebration]
    if not won:
        if celebration:
            return "%s was not won, yet the celebration ran (line %d)" % (where, celebration[0][0])
        return None
    if names != CELEBRATION:
        return "%s was won; its celebration ran %s, not %s" % (where, names, CELEBRATION)
    if celebration[-1][2] != "finish" or any(event != "enter" for _, _, event in celebration[:-1]):
        return "%s: the celebration's lines are not five entries and a finish: %s" % (where, celebration)
    return None


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    plays = plays_of(sys.argv[1])
    results = results_of(sys.argv[2])
    if len(plays) != len(results):
        sys.exit("FAIL: the trace holds %d plays, the report %d" % (len(plays), len(results)))
    if "Won" not in results:
        sys.exit("FAIL: no play was won, so the celebration was not checked")
    for index, (play, result) in enumerate(zip(plays, results), 1):
        fault = check_play(index, play, result == "Won")
        if fault:
            sys.exit("FAIL: " + fault)
    print("PASS: %d plays, %d won, each checked" % (len(plays), results.count("Won")))


if __name__ == "__main__":
    main()
