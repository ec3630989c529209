#!/usr/bin/env python3
"""Writes the level runner's autoplay tasks into content/autoplay/ from the standard funnel's level
files: the smoke task (a few small levels of different modes, twice each) and the funnel task (one
job per funnel level, in play order, cycling the seven character powers over the levels). A task
carries its levels inline, so the runner plays exactly the levels the task was made from. Run it
after changing the funnel and commit its output.

    python3 tools/content/make_autoplay_tasks.py
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LEVELS_DIR = os.path.join(ROOT, "content", "commons_levels")
OUT_DIR = os.path.join(ROOT, "content", "autoplay")

NORMAL_SKILL = 1
MEDIUM = 1
POWERS = [1, 2, 3, 4, 5, 6, 7]  # Fairy .. Linker
COLORS = [1, 2, 3, 4, 5, 6]     # the power's bubble colour, cycled beside the powers
# Plays of each funnel job: enough that every level both wins and loses at the win rates the funnel
# aims for, few enough that the balance test stays a few minutes in the sanitizer build.
FUNNEL_PLAYS = 8
SMOKE_LEVELS = ["level_001", "level_004", "level_006", "level_010"]  # PopAll, CritterRescue, TimeAttack, Escort


def level(level_id):
    with open(os.path.join(LEVELS_DIR, level_id + ".json"), encoding="utf-8") as f:
        return json.load(f)


def board_seed(model):
    """The first seed the level gives its Medium difficulty."""
    for entry in model.get("DifficultyModels", []):
        if entry.get("LevelDifficulty") == MEDIUM and entry.get("Seeds"):
            return entry["Seeds"][0]
    return model.get("SeedModel", {}).get("seeds", [1])[0]


def job(model, index, times, with_power):
    power = POWERS[index % len(POWERS)] if with_power else 0
    return {
        "LevelId": model["Id"],
        "AutoplaySkillLevel": NORMAL_SKILL,
        "LevelDifficulty": MEDIUM,
        "Seed": board_seed(model),
        "TimesToPlay": times,
        "GrulkPowerColor": COLORS[index % len(COLORS)] if with_power else 0,
        "GrulkPowerType": power,
        "GrulkPowerBubblesToCharge": 12 if with_power else 0,
    }


def write(name, models, jobs):
    os.makedirs(OUT_DIR, exist_ok=True)
    with open(os.path.join(OUT_DIR, name), "w", encoding="utf-8") as f:
        json.dump({"LevelModels": models, "Jobs": jobs}, f, indent=1)
        f.write("\n")


def main():
    with open(os.path.join(LEVELS_DIR, "main.json"), encoding="utf-8") as f:
        funnel = json.load(f)["Levels"]
    smoke = [level(i) for i in SMOKE_LEVELS]
    write("smoke.json", smoke, [job(m, i, 2, i % 2 == 1) for i, m in enumerate(smoke)])
    models = [level(i) for i in funnel]
    write("funnel.json", models, [job(m, i, FUNNEL_PLAYS, True) for i, m in enumerate(models)])


if __name__ == "__main__":
    main()
