#!/usr/bin/env python3
"""Writes the standard funnel's level files, the funnel file, the entity defaults and the character
powers into content/. The content is authored here as data tables; run this script after changing
them and commit its output (the build packs content/ as it stands and never runs this script).

    python3 tools/content/make_levels.py
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LEVELS_DIR = os.path.join(ROOT, "content", "commons_levels")
CONFIG_DIR = os.path.join(ROOT, "content", "commons_config")

LIB = "KQ.Lib.Rack.Components."
TAGS = LIB + "Tags."
QB = "KQ.QB.Rack.Components."
SYSTEMS = "KQ.Lib.Rack.Systems."

COLUMNS = 11          # cells of an even row; odd rows have one fewer
ESCORT_ROWS = 12      # every escort level has this many rows ...
ESCORT_START = (5, 11)  # ... and leaves this cell free for the escort object
RANDOM = -1

PopAll, CritterRescue, EscortMode, TimeAttack = 1, 2, 3, 4
CW, CCW = 1, 2


def component(name, **data):
    return {"ComponentType": name, "ComponentData": json.dumps(data, separators=(",", ":"))}


def color(c=RANDOM):
    return component(LIB + "BubbleColorComponent", color=c)


def tag(name):
    return component(TAGS + name)


# Offsets of the blasts, in cube coordinates (x, y, z) with z the row.
def cube(x, y, z):
    return {"x": x, "y": y, "z": z}


def row_offsets(reach):
    return [cube(k, -k, 0) for k in range(-reach, reach + 1) if k != 0]


def column_offsets(reach):
    # Straight down and up the column: the cells zigzag between the shifted rows.
    result = []
    for d in range(-reach, reach + 1):
        if d == 0:
            continue
        x = -(d // 2)
        result.append(cube(x, -x - d, d))
    return result


def diamond_offsets():
    return [cube(x, y, -x - y) for x in range(-2, 3) for y in range(-2, 3) if (x, y) != (0, 0)]


def disc_offsets(radius):
    return [cube(x, y, -x - y) for x in range(-radius, radius + 1) for y in range(-radius, radius + 1)
            if (x, y) != (0, 0) and abs(x + y) <= radius]


# The kinds of board entity a level places, as the component lists of their records. The entity
# defaults add each kind's remaining components.
KINDS = {
    "bubble": lambda: [color(), tag("ColoredBubbleTag")],
    "hidden": lambda: [color(), tag("HiddenBubbleTag")],
    "durable": lambda: [tag("DurableBubbleTag")],
    "tough": lambda: [tag("DurableBubbleTag"), component(LIB + "HealthComponent", current=3)],
    "static": lambda: [tag("StaticBlockerTag")],
    "gated": lambda: [color(), tag("ActiveBlockerTag")],
    "spikes": lambda: [tag("HazardousBlockerTag")],
    "spikegate": lambda: [tag("HazardousStateSwitcherTag")],
    "copier": lambda: [tag("ColorCopierTag")],
    "critter": lambda: [tag("RescueCharacterTag")],
    "thief": lambda: [tag("HopperThiefTag")],
    "thiefrep": lambda: [tag("HopperThiefTag"), component(LIB + "RepeaterComponent")],
    "spawner": lambda: [tag("SpawnerTag")],
    "cw": lambda: [tag("RotatorTag"), component(LIB + "RotatorComponent", rotation=CW)],
    "ccw": lambda: [tag("RotatorTag"), component(LIB + "RotatorComponent", rotation=CCW)],
    # Special coloured bubbles: they act when a bubble lands beside them.
    "popper": lambda: [color(), tag("ColoredBubbleTag"), component(LIB + "PopNeighbourColorBubblesComponent"),
                       component(LIB + "TriggerComponent", radius=0)],
    "bomb": lambda: [color(), tag("ColoredBubbleTag"), component(LIB + "BombComponent", radius=1),
                     component(LIB + "TriggerComponent", radius=0)],
    "blast": lambda: [color(), tag("ColoredBubbleTag"), component(LIB + "BlastComponent", offsets=row_offsets(3)),
                      component(LIB + "TriggerComponent", radius=0)],
    # A blast that breaks only blockers and hazards around it.
    "breaker": lambda: [color(), tag("ColoredBubbleTag"), component(LIB + "BlastComponent", offsets=disc_offsets(2)),
                        component(LIB + "TagInteractionFilterComponent",
                                  tags=[TAGS + "StaticBlockerTag", TAGS + "HazardousBlockerTag",
                                        TAGS + "DurableBubbleTag"]),
                        component(LIB + "TriggerComponent", radius=0)],
    # A bubble that bursts when it is matched or caught by another burst: chains of them go off in turn.
    "chain": lambda: [color(), tag("ColoredBubbleTag"), component(LIB + "BombComponent", radius=1),
                      component(LIB + "TriggerOnResolutionComponent",
                                triggers=[SYSTEMS + "ColorMatchingSystem", SYSTEMS + "BombSystem"])],
    # Cells the level marks for the character's power bubbles.
    "mark": lambda: [color(), tag("ColoredBubbleTag"), component(QB + "GrulkPowerPlacementComponent")],
    "empty": None,
}


def launcher_power(name):
    return {"ComponentModels": [tag(name)]}


def launcher_bubble(c):
    return {"ComponentModels": [color(c), tag("ColoredBubbleTag")]}


def cells_of_row(row):
    return COLUMNS - (row % 2)


def build_board(rows, specials, holes=()):
    """Every cell of rows 0..rows-1 holds a bubble of a random colour, except the special cells."""
    board = {}
    for r in range(rows):
        for c in range(cells_of_row(r)):
            board[(c, r)] = "bubble"
    for cell in holes:
        board.pop(cell, None)
    for kind, cells in specials:
        for cell in cells:
            c, r = cell
            assert 0 <= r < rows and 0 <= c < cells_of_row(r), (kind, cell)
            board[cell] = kind
    entities = []
    for (c, r) in sorted(board, key=lambda cell: (cell[1], cell[0])):
        kind = board[(c, r)]
        if KINDS[kind] is None:
            continue
        entities.append({"ComponentModels": KINDS[kind](), "Coordinates": {"x": c, "y": r}})
    return entities


# The funnel in play order: (mode, colours, rows, launcher bubbles, time limit, specials, launcher script).
# Difficulty rises: more colours and rows, tighter launchers and harder blockers further on.
def row_span(row, first, last, step=1):
    return [(c, row) for c in range(first, last + 1, step)]


LEVELS = [
    # 1-10: mostly three colours, short boards; launchers sized so the simulated player
    # wins most plays. The order follows the lessons of the first levels: the first five levels clear
    # the board (the fourth rescues critters), the first escort level is the tenth, and the first
    # static blocker stands in the eleventh.
    dict(mode=PopAll, colors=[1, 2, 3], rows=5, hopper=20),
    dict(mode=PopAll, colors=[1, 2, 3], rows=6, hopper=11),
    dict(mode=PopAll, colors=[2, 3, 4, 5], rows=6, hopper=26, specials=[("popper", [(2, 4), (7, 4)])]),
    dict(mode=CritterRescue, colors=[1, 3, 4], rows=6, hopper=12, specials=[("critter", row_span(2, 1, 9, 4))]),
    dict(mode=PopAll, colors=[1, 2, 3], rows=7, hopper=40, specials=[("durable", [(3, 5), (7, 5)])]),
    dict(mode=TimeAttack, colors=[1, 2, 4], rows=6, hopper=-1, time=20.0),
    dict(mode=TimeAttack, colors=[1, 2, 3, 4], rows=8, hopper=-1, time=60.0, specials=[("hidden", row_span(5, 2, 8))]),
    dict(mode=PopAll, colors=[1, 3, 4], rows=7, hopper=32, difficulty=1,
         specials=[("popper", [(5, 6)]), ("hidden", row_span(3, 3, 7))]),
    dict(mode=PopAll, colors=[2, 3, 5], rows=7, hopper=20, specials=[("bomb", [(5, 5)]), ("durable", [(1, 3), (9, 3)])],
         launcher=[launcher_bubble(2), launcher_power("ColorBombTag")]),
    dict(mode=EscortMode, colors=[1, 2, 3, 4, 5], rows=ESCORT_ROWS, hopper=4, holes=[ESCORT_START]),
    # 11-20: four colours, the first hazards and rule chains.
    dict(mode=CritterRescue, colors=[1, 2, 5], rows=7, hopper=57,
         specials=[("critter", [(2, 3), (5, 3), (8, 3)]), ("static", [(4, 1), (6, 1)])]),
    dict(mode=PopAll, colors=[2, 3, 4, 5], rows=8, hopper=44, specials=[("copier", [(2, 6), (8, 6), (5, 4)])],
         launcher=[launcher_power("MultiMatcherTag")]),
    dict(mode=EscortMode, colors=[1, 2, 3, 4], rows=ESCORT_ROWS, hopper=5, holes=[ESCORT_START],
         specials=[("spikes", [(2, 9), (8, 9)])]),
    dict(mode=PopAll, colors=[1, 2, 4, 6], rows=8, hopper=51, specials=[("blast", [(5, 6), (2, 3)])]),
    dict(mode=CritterRescue, colors=[1, 3, 5, 6], rows=8, hopper=12,
         specials=[("critter", [(1, 7), (5, 7), (9, 7)]), ("gated", row_span(5, 2, 8, 2))]),
    dict(mode=PopAll, colors=[2, 3, 5, 6], rows=8, hopper=68, specials=[("chain", [(3, 6), (4, 6), (5, 5), (7, 6)])]),
    dict(mode=PopAll, colors=[1, 2, 3, 4], rows=9, hopper=23, specials=[("thief", [(5, 8)])],
         launcher=[launcher_bubble(1), launcher_power("ColorRemoverTag")]),
    dict(mode=TimeAttack, colors=[1, 2, 4, 5], rows=8, hopper=-1, time=130.0, specials=[("spawner", [(5, 3)])]),
    dict(mode=EscortMode, colors=[1, 2, 3, 4, 5], rows=ESCORT_ROWS, hopper=10, holes=[ESCORT_START],
         specials=[("spikegate", [(3, 8), (7, 8)]), ("durable", [(5, 7)])]),
    # A tall board: the power that clears the visible board comes after ten shots and leaves rows above.
    dict(mode=PopAll, colors=[1, 3, 4, 6], rows=14, hopper=37, difficulty=1, specials=[("cw", [(5, 4)])],
         launcher=[launcher_bubble(RANDOM)] * 10 + [launcher_power("ClearVisibleRackTag")]),
    # 21-30: five colours, rotators, filtered blasts and stealing.
    dict(mode=PopAll, colors=[1, 2, 3, 4, 5], rows=9, hopper=45, specials=[("ccw", [(5, 4)]), ("static", [(1, 7), (9, 7)])]),
    dict(mode=CritterRescue, colors=[1, 2, 3, 5, 6], rows=9, hopper=26,
         specials=[("critter", [(2, 8), (5, 8), (8, 8)]), ("cw", [(4, 4), (5, 4)])]),
    dict(mode=PopAll, colors=[2, 3, 4, 5, 6], rows=10, hopper=100,
         specials=[("breaker", [(5, 8)]), ("static", row_span(6, 2, 8, 2)), ("spikes", [(1, 8), (9, 8)])]),
    dict(mode=TimeAttack, colors=[1, 2, 3, 4, 5], rows=9, hopper=-1, time=80.0, specials=[("thiefrep", [(5, 8)])]),
    dict(mode=PopAll, colors=[1, 2, 3, 4, 6], rows=10, hopper=37,
         specials=[("mark", [(3, 8), (7, 8)]), ("hidden", row_span(6, 1, 9))]),
    dict(mode=EscortMode, colors=[1, 2, 3, 4, 5], rows=ESCORT_ROWS, hopper=6, holes=[ESCORT_START],
         specials=[("gated", row_span(7, 1, 9, 2)), ("tough", [(5, 9)])]),
    dict(mode=PopAll, colors=[1, 3, 4, 5, 6], rows=10, hopper=67,
         specials=[("ccw", [(3, 4), (4, 4)]), ("spawner", [(8, 2)])]),
    dict(mode=CritterRescue, colors=[2, 3, 4, 5, 6], rows=10, hopper=74,
         specials=[("critter", [(1, 9), (4, 9), (6, 9), (9, 9)]), ("spikegate", [(3, 7), (7, 7)])]),
    dict(mode=PopAll, colors=[1, 2, 3, 5, 6], rows=11, hopper=58,
         specials=[("copier", row_span(8, 2, 8, 3)), ("thief", [(5, 10)]), ("durable", [(1, 9), (9, 9)])]),
    dict(mode=TimeAttack, colors=[1, 2, 3, 4, 6], rows=10, hopper=-1, time=90.0, difficulty=1,
         specials=[("cw", [(5, 5)]), ("spikes", [(2, 8), (8, 8)])]),
    # 31-40: six colours, tall boards, hazards everywhere.
    dict(mode=PopAll, colors=[1, 2, 3, 4, 5, 6], rows=12, hopper=168,
         specials=[("static", row_span(9, 1, 9, 2)), ("spikes", [(4, 11), (6, 11)])]),
    dict(mode=PopAll, colors=[1, 2, 3, 4, 5, 6], rows=12, hopper=142,
         specials=[("tough", row_span(10, 2, 8, 3)), ("hidden", row_span(7, 0, 9))]),
    dict(mode=EscortMode, colors=[1, 2, 3, 4, 5, 6], rows=ESCORT_ROWS, hopper=11, holes=[ESCORT_START],
         specials=[("spikegate", [(2, 9), (8, 9)]), ("thiefrep", [(5, 6)])]),
    dict(mode=CritterRescue, colors=[1, 2, 3, 4, 5, 6], rows=12, hopper=113,
         specials=[("critter", [(1, 11), (5, 11), (9, 11)]), ("static", row_span(9, 2, 8, 3)), ("ccw", [(5, 5)])]),
    dict(mode=PopAll, colors=[1, 2, 3, 4, 5, 6], rows=13, hopper=160, difficulty=1,
         specials=[("cw", [(3, 5), (4, 5), (7, 8)]), ("spawner", [(5, 2)]), ("spikes", [(2, 11), (8, 11)])]),
    dict(mode=TimeAttack, colors=[1, 2, 3, 4, 5, 6], rows=12, hopper=-1, time=200.0,
         specials=[("gated", row_span(10, 0, 10, 2)), ("thief", [(5, 11)])]),
    dict(mode=PopAll, colors=[1, 2, 3, 4, 5, 6], rows=13, hopper=200,
         specials=[("spikegate", row_span(10, 2, 8, 2)), ("durable", [(0, 12), (10, 12)]), ("mark", [(5, 6)])]),
    dict(mode=EscortMode, colors=[1, 2, 3, 4, 5, 6], rows=ESCORT_ROWS, hopper=8, holes=[ESCORT_START],
         specials=[("static", row_span(8, 1, 9, 2)), ("spikes", [(3, 10), (7, 10)]), ("spawner", [(5, 3)])]),
    dict(mode=CritterRescue, colors=[1, 2, 3, 4, 5, 6], rows=13, hopper=143,
         specials=[("critter", [(0, 12), (3, 12), (7, 12), (10, 12)]), ("tough", row_span(10, 1, 9, 4)),
                   ("ccw", [(5, 6), (6, 6)])]),
    dict(mode=PopAll, colors=[1, 2, 3, 4, 5, 6], rows=14, hopper=200, difficulty=2,
         specials=[("static", row_span(12, 0, 10, 2)), ("spikegate", [(3, 12), (7, 12)]), ("thiefrep", [(5, 13)]),
                   ("hidden", row_span(8, 0, 10))]),
]

# Cluster sizes of the random colouring per difficulty (Easy, Medium, Hard).
CLUSTERS = [(7, 12), (3, 6), (2, 5)]


def level_id(index):
    return "level_%03d" % (index + 1)


def make_level(index, spec):
    number = index + 1
    entities = build_board(spec["rows"], spec.get("specials", []), spec.get("holes", []))
    difficulty_models = []
    for difficulty, (low, high) in enumerate(CLUSTERS):
        base = number * 100 + difficulty * 10
        difficulty_models.append({"LevelDifficulty": difficulty, "ClusterSizeMin": low, "ClusterSizeMax": high,
                                  "Seeds": [base + 1, base + 2, base + 3]})
    level = {
        "Id": level_id(index),
        "Name": "Level %d" % number,
        "Difficulty": spec.get("difficulty", 0),
        "RowCount": spec["rows"],
        "AvailableColors": spec["colors"],
        "Background": index % 4,
        "GameModeModel": {"GameModeType": spec["mode"]},
        "RackEntities": entities,
        "HopperModel": {"TotalEntityCount": spec["hopper"], "EntityOrder": spec.get("launcher", [])},
        "SeedModel": {"seeds": [number * 100 + 1, number * 100 + 2]},
        "DifficultyModels": difficulty_models,
    }
    if "time" in spec:
        level["TimeModel"] = {"Time": spec["time"]}
    return level


def trigger0():
    return component(LIB + "TriggerComponent", radius=0)


# The default components of each kind, by the kind's tag.
ENTITY_DEFAULTS = [
    ("ColoredBubbleTag", [color()]),
    ("HiddenBubbleTag", [color(), component(LIB + "FogOfWarComponent")]),
    ("DurableBubbleTag", [component(LIB + "HealthComponent", current=2), trigger0()]),
    ("StaticBlockerTag", []),
    ("ActiveBlockerTag", [color(), component(LIB + "GateComponent", open=True), component(LIB + "GateBlockerComponent")]),
    ("HazardousBlockerTag", [component(LIB + "SpikesComponent"), trigger0()]),
    ("HazardousStateSwitcherTag", [component(LIB + "GateComponent", open=True), component(LIB + "GateSpikesComponent")]),
    ("ColorCopierTag", [color(0), component(LIB + "ColorCopyComponent")]),
    ("RescueCharacterTag", []),
    ("HopperThiefTag", [component(LIB + "HopperThiefComponent", amount=2, count=3)]),
    ("SpawnerTag", [component(LIB + "SpawnerComponent", amount=2, radius=2),
                    component(LIB + "CounterComponent", current=0, limit=3), component(LIB + "RepeaterComponent")]),
    ("RotatorTag", [component(LIB + "RotatorComponent", rotation=CW)]),
    ("ColorBombTag", [component(LIB + "RecolorComponent", radius=2), component(LIB + "BombComponent", radius=2),
                      component(LIB + "TargetComponent")]),
    ("ColorRemoverTag", [component(LIB + "DestroyColorComponent", count=500), component(LIB + "TargetComponent")]),
    ("ClearVisibleRackTag", [component(LIB + "ClearScreenComponent"), component(LIB + "TargetComponent")]),
    ("MultiMatcherTag", [component(LIB + "MultiMatchComponent")]),
]

ON_MATCH = component(LIB + "TriggerOnResolutionComponent", triggers=[SYSTEMS + "ColorMatchingSystem"])
HAZARD_TAGS = [TAGS + t for t in ("StaticBlockerTag", "HazardousBlockerTag", "HazardousStateSwitcherTag",
                                  "HopperThiefTag", "SpawnerTag", "DurableBubbleTag", "ActiveBlockerTag")]


def power(kind, extra):
    return {"Configuration": [{"powerLevels": [{"jsonComponents":
                                               [component(QB + "GrulkPowerComponent", powerType=kind)] + extra}]}]}


# One entry per power type value (index 0, None, has no power). Each power bubble acts when it is
# matched, through the board rules its components name.
GRULK_POWERS = [
    None,
    power(1, [component(QB + "FairyPowerComponent")]),
    power(2, [component(LIB + "BlastComponent", offsets=column_offsets(14)), ON_MATCH]),
    power(3, [component(LIB + "BlastComponent", offsets=row_offsets(10)), ON_MATCH]),
    power(4, [component(LIB + "BlastComponent", offsets=diamond_offsets()), ON_MATCH]),
    power(5, [component(LIB + "PopNeighbourColorBubblesComponent"), ON_MATCH]),
    power(6, [component(LIB + "BlastComponent", offsets=disc_offsets(5)),
              component(LIB + "TagInteractionFilterComponent", tags=HAZARD_TAGS), ON_MATCH]),
    # The linker passes the trigger on to every triggerable entity within two cells.
    power(7, [component(LIB + "TriggerComponent", radius=2), ON_MATCH]),
]


def compact(value):
    return json.dumps(value, separators=(", ", ": "))


def write(path, value):
    """An object one member a line; a list member one element a line, each element on one line."""
    lines = []
    for key, member in value.items():
        if isinstance(member, list) and member and isinstance(member[0], (dict, list)):
            items = ",\n".join("    " + compact(item) for item in member)
            lines.append("  %s: [\n%s\n  ]" % (json.dumps(key), items))
        else:
            lines.append("  %s: %s" % (json.dumps(key), compact(member)))
    with open(path, "w", encoding="utf-8") as out:
        out.write("{\n" + ",\n".join(lines) + "\n}\n")


def main():
    ids = []
    for index, spec in enumerate(LEVELS):
        level = make_level(index, spec)
        write(os.path.join(LEVELS_DIR, level["Id"] + ".json"), level)
        ids.append(level["Id"])
    write(os.path.join(LEVELS_DIR, "main.json"), {"Id": "main", "Name": "Main", "Levels": ids})
    write(os.path.join(CONFIG_DIR, "EntityDefaultsConfiguration.json"),
          {"entities": [{"Tag": TAGS + t, "ComponentModels": models} for t, models in ENTITY_DEFAULTS]})
    write(os.path.join(CONFIG_DIR, "GrulkPowersConfiguration.json"), {"grulkPowers": GRULK_POWERS})


if __name__ == "__main__":
    main()
