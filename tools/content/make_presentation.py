#!/usr/bin/env python3
"""Writes the level's object templates (content/bubbleshooter), the character models and their
animator controllers (content/commons_grulks). The templates are authored here as small builders;
run this script after changing them and commit its output (the build packs content/ as it stands
and never runs this script).

    python3 tools/content/make_presentation.py

A template is {"name", "layer", "transform": {"position", "rotation", "scale"}, "components":
[{"class", "fields"}], "children": [...]}; an animator controller is the JSON description the
animator layer reads. Template names are the ones the configurations in content/commons_config name.
"""
import colorsys
import json
import math
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LEVEL_DIR = os.path.join(ROOT, "content", "bubbleshooter")
GRULKS_DIR = os.path.join(ROOT, "content", "commons_grulks")
CONFIG_DIR = os.path.join(ROOT, "content", "commons_config")
VISUAL_DIR = os.path.join(ROOT, "content", "commons_visual")

QB = "KQ.QB.BubbleShooter."
ANIMATOR = "Animation.Animator"
STATE_SIGNALS = "KQ.Lib.Animation.AnimatorStatesSignalsSender"



def engine_layers():
    """The engine layer index of every layer name, read from where the game registers them: the
    engine's own names (platform/engine/LayerMask.cpp) and the game's project layers
    (foundation/engine/LayerUtils), numbered from FirstProjectLayer in their listed order, Default
    being the engine's layer 0. Templates store indices, so they must follow that registry."""
    with open(os.path.join(ROOT, "platform", "engine", "LayerMask.cpp"), encoding="utf-8") as source:
        layers = {name: int(index) for index, name in re.findall(r'names\[(\d+)\] = "([^"]+)";', source.read())}
    with open(os.path.join(ROOT, "foundation", "engine", "LayerUtils.cpp"), encoding="utf-8") as source:
        first = re.search(r"FirstProjectLayer = (\d+);", source.read())
    with open(os.path.join(ROOT, "foundation", "engine", "LayerUtils.hpp"), encoding="utf-8") as source:
        listed = re.search(r"QB_ENUM_NAMES_IN_CLASS\(Layers,([^)]*)\)", source.read())
    if not first or not listed or "Default" not in layers:
        raise SystemExit("make_presentation.py: the layer registry could not be read")
    index = int(first.group(1))
    for name in (n.strip() for n in listed.group(1).split(",")):
        if name == "Default":
            continue
        layers[name] = index
        index += 1
    return layers


# Layers of the level scene (engine layer indices), by the name of the camera layer each draws on.
LAYERS = engine_layers()
DEFAULT_LAYER = LAYERS["Default"]
UI_LAYER = LAYERS["UI"]
BACKGROUND_LAYER = LAYERS["BubbleShooterBG"]
CHARACTER_LAYER = LAYERS["Characters"]
EFFECTS_LAYER = LAYERS["Default"]

BABY_SPAWN_POINTS = 16  # BubbleShooterConfiguration.maxNumberVisibleCritterBabies

# The escort object stands in the cell that every escort level leaves free: offset cell (5, 11) of
# a 12-row level, whose grid (12 + 5 additional rows + 1 = 18 rows of 11 columns, 14 on screen, a
# 19.5-unit field, cells 1 x 1.1547) puts cell (0, 0) at (-5, 21.5207). It is made under the rack's
# root, which stands at cell (0, 0), so its place is the cell's offset from there: x = 5 + 0.5 (odd
# row) and y = -11 x 0.866025 = -9.5263 (world (0.5, 11.9945)).
ESCORT_START_POSITION = (5.5, -9.5263, 0.0)

# The rack-end graphics hang under the rack's root (cell (0, 0)) at its origin: their pieces are
# centred on the board (x = rackWidth / 2 - w / 2) and stand on the top edge of row 0 (y = h / 2).
def rack_end_offset():
    configuration = load_config("BubbleShooterConfiguration")
    w, h = configuration["hexCellSize"]["x"], configuration["hexCellSize"]["y"]
    return (round(w * configuration["maxColumns"] / 2.0 - w / 2.0, 4), round(h / 2.0, 4), 0.0)


def vec(x=0.0, y=0.0, z=0.0):
    return {"x": x, "y": y, "z": z}


def node(name, *, layer=DEFAULT_LAYER, position=None, rotation=None, scale=None, active=True, components=None,
         children=None):
    """rotation: a quaternion (x, y, z, w)."""
    result = {"name": name, "layer": layer}
    if not active:
        result["active"] = False
    transform = {}
    if position is not None:
        transform["position"] = vec(*position)
    if rotation is not None:
        transform["rotation"] = dict(zip("xyzw", rotation))
    if scale is not None:
        transform["scale"] = vec(*scale)
    if transform:
        result["transform"] = transform
    if components:
        result["components"] = components
    if children:
        result["children"] = children
    return result


def component(class_name, **fields):
    result = {"class": class_name}
    if fields:
        result["fields"] = fields
    return result


def label(name, position=None):
    return node(name, layer=UI_LAYER, position=position, components=[component("UI.Label")])


# ---- animator controllers -------------------------------------------------------------------------


def parameter(name, kind="Trigger"):
    result = {"name": name, "type": kind}
    if kind == "Bool":
        result["default"] = False
    if kind == "Int":
        result["default"] = 0
    return result


def state(name, length, *, tag="", loop=False):
    result = {"name": name, "length": length, "loop": loop}
    if tag:
        result["tag"] = tag
    return result


def when(source, target, *conditions, exit_time=None):
    result = {"from": source, "to": target}
    if conditions:
        result["conditions"] = [{"parameter": p, "mode": m} for p, m in conditions]
    if exit_time is not None:
        result["hasExitTime"] = True
        result["exitTime"] = exit_time
    return result


def controller(parameters, default_state, states, transitions):
    return {"parameters": parameters,
            "layers": [{"name": "Base Layer", "defaultState": default_state, "states": states,
                        "transitions": transitions}]}


# ---- the level character's clips ------------------------------------------------------------------
#
# Every model is built by one rig recipe (grulk_model below): the root, a "Rig" node the clips move
# as a whole (hop, squash, lean), and under it the body with the head and its eyes. The clips only
# touch values whose rest pose is the same on every model (the rig's offset, scale and lean, the
# head's tilt, the eyes' height), so one controller animates models of any proportions.

RIG = "Rig"
HEAD = "Rig/Body/Head"
EYES = ("Rig/Body/Head/EyeLeft", "Rig/Body/Head/EyeRight")


def smooth_keys(points):
    """Hermite keys through (time, value) points, each tangent the slope between its neighbours
    (flat at the ends), so a curve passes smoothly through its points."""
    keys = []
    for i, (t, v) in enumerate(points):
        if 0 < i < len(points) - 1:
            (t0, v0), (t1, v1) = points[i - 1], points[i + 1]
            slope = round((v1 - v0) / (t1 - t0), 4)
        else:
            slope = 0.0
        keys.append({"time": t, "value": v, "inTangent": slope, "outTangent": slope})
    return keys


def track(path, prop, *points):
    return {"path": path, "property": prop, "keys": smooth_keys(list(points))}


def hop(length, height, at=0.0, squash=0.1):
    """The rig crouches, jumps `height` and lands within `length` seconds from `at`."""
    a, b, c, d = (round(at + length * f, 4) for f in (0.2, 0.5, 0.8, 1.0))
    return [track(RIG, "localPosition.y", (at, 0.0), (a, -0.04), (b, height), (c, 0.0), (d, 0.0)),
            track(RIG, "localScale.y", (at, 1.0), (a, 1.0 - squash), (b, 1.0 + squash), (c, 1.0 - squash * 0.6), (d, 1.0)),
            track(RIG, "localScale.x", (at, 1.0), (a, 1.0 + squash), (b, 1.0 - squash * 0.5), (c, 1.0 + squash * 0.4), (d, 1.0))]


def hops(length, count, height, squash):
    """`count` hops one after another over `length` seconds."""
    each = length / count
    position, high, wide = [], [], []
    for i in range(count):
        at = each * i
        a, b, c = (round(at + each * f, 4) for f in (0.2, 0.5, 0.8))
        position += [(round(at, 4), 0.0), (a, -0.04), (b, height), (c, 0.0)]
        high += [(round(at, 4), 1.0), (a, 1.0 - squash), (b, 1.0 + squash), (c, 1.0 - squash * 0.6)]
        wide += [(round(at, 4), 1.0), (a, 1.0 + squash), (b, 1.0 - squash * 0.5), (c, 1.0 + squash * 0.4)]
    return [track(RIG, "localPosition.y", *position, (length, 0.0)), track(RIG, "localScale.y", *high, (length, 1.0)),
            track(RIG, "localScale.x", *wide, (length, 1.0))]


def blink(at):
    return [track(eye, "localScale.y", (0.0, 1.0), (at, 1.0), (round(at + 0.06, 4), 0.1), (round(at + 0.14, 4), 1.0))
            for eye in EYES]


def eyes_open(length, scale):
    return [track(eye, "localScale.y", (0.0, scale), (length, scale)) for eye in EYES]


def head_tilt(*points):
    return [track(HEAD, "localEulerAngles.z", *points)]


# What the clips animate, at rest. A clip holds every one of them (at rest when it does not move
# it), so a state never keeps a value the one before it left behind.
ANIMATED_AT_REST = [(RIG, "localPosition.y", 0.0), (RIG, "localScale.x", 1.0), (RIG, "localScale.y", 1.0),
                    (RIG, "localEulerAngles.z", 0.0), (HEAD, "localEulerAngles.z", 0.0),
                    *[(eye, "localScale.y", 1.0) for eye in EYES]]


def clip(name, length, loop, *tracks):
    curves = [curve for group in tracks for curve in group]
    moved = {(c["path"], c["property"]) for c in curves}
    if len(moved) != len(curves):
        raise SystemExit("make_presentation.py: clip %s animates a value twice" % name)
    for path, prop, value in ANIMATED_AT_REST:
        if (path, prop) not in moved:
            curves.append(track(path, prop, (0.0, value), (length, value)))
    return {"name": name, "length": length, "loop": loop, "curves": curves}


def breathing(length, depth):
    return [track(RIG, "localScale.y", (0.0, 1.0), (length / 2, 1.0 + depth), (length, 1.0))]


def lean(length, angle):
    return [track(RIG, "localEulerAngles.z", (0.0, 0.0), (length * 0.3, angle), (length, angle))]


def slump(length, drop, squash):
    return [track(RIG, "localPosition.y", (0.0, 0.0), (length * 0.4, -drop), (length, -drop)),
            track(RIG, "localScale.y", (0.0, 1.0), (length * 0.4, squash), (length, squash))]


# One clip per state of the level controller, as long as the state (the manager's timings and the
# content checks read the lengths). Looping clips end where they start.
GRULK_CLIPS = {
    "entry": lambda n, l: clip(n, l, True),
    "level_intro": lambda n, l: clip(n, l, False, hop(1.0, 0.8, at=0.2, squash=0.14),
                                     head_tilt((0.0, 0.0), (0.7, 12.0), (1.2, -8.0), (1.5, 0.0)), blink(1.3)),
    "idle": lambda n, l: clip(n, l, True, breathing(l, 0.035), blink(1.5), head_tilt((0.0, 0.0), (1.0, 3.0), (2.0, 0.0))),
    "idle_variation_0": lambda n, l: clip(n, l, False, head_tilt((0.0, 0.0), (0.3, 16.0), (0.8, -16.0), (1.2, 0.0)),
                                          blink(0.55)),
    "idle_variation_1": lambda n, l: clip(n, l, False, hop(l, 0.25, squash=0.08), blink(0.9)),
    "aiming": lambda n, l: clip(n, l, True, lean(l, -6.0), head_tilt((0.0, 8.0), (0.5, 10.0), (1.0, 8.0)), eyes_open(l, 1.15)),
    "worried": lambda n, l: clip(n, l, True, eyes_open(l, 1.3),
                                 [track(RIG, "localEulerAngles.z", *[(round(i * l / 8, 4), (3.0 if i % 2 else -3.0) if 0 < i < 8 else 0.0)
                                                                     for i in range(9)])],
                                 head_tilt((0.0, -6.0), (0.5, -4.0), (1.0, -6.0))),
    "rack_resolve": lambda n, l: clip(n, l, True, head_tilt((0.0, 4.0), (0.4, 9.0), (0.8, 4.0)), eyes_open(l, 1.1)),
    "hit_positive": lambda n, l: clip(n, l, False, hop(l, 0.15, squash=0.06), head_tilt((0.0, 0.0), (0.4, -8.0), (0.8, 0.0))),
    "hit_good": lambda n, l: clip(n, l, False, hop(l, 0.4, squash=0.1), blink(0.85)),
    "hit_great": lambda n, l: clip(n, l, False, hop(l, 0.8, squash=0.16),
                                   [track(RIG, "localEulerAngles.z", (0.0, 0.0), (0.4, 0.0), (0.75, 360.0), (1.2, 360.0))]),
    "hit_negative": lambda n, l: clip(n, l, False, slump(l, 0.06, 0.9),
                                      head_tilt((0.0, 0.0), (0.3, -14.0), (0.9, -10.0)), eyes_open(l, 0.5)),
    "power_up_anticipation": lambda n, l: clip(n, l, False, slump(l, 0.05, 0.88), eyes_open(l, 1.25)),
    "power_up": lambda n, l: clip(n, l, False, hop(l, 1.0, squash=0.18), head_tilt((0.0, 0.0), (0.7, 10.0), (1.4, 0.0))),
    "level_win": lambda n, l: clip(n, l, False, hops(l, 2, 0.8, 0.14), blink(1.7)),
    "celebration": lambda n, l: clip(n, l, True, hop(l, 0.35, squash=0.1), head_tilt((0.0, 0.0), (0.5, 10.0), (1.5, -10.0), (2.0, 0.0))),
    "level_fail": lambda n, l: clip(n, l, False, slump(l, 0.12, 0.82),
                                    head_tilt((0.0, 0.0), (0.6, -18.0), (1.8, -22.0)), eyes_open(l, 0.45)),
    # The screens' states: greeting in a tutorial popup, posing for the costume choice, turning
    # round into a new costume.
    "ftue": lambda n, l: clip(n, l, True, hops(l, 2, 0.3, 0.08), head_tilt((0.0, 0.0), (0.5, 12.0), (1.0, 0.0), (1.5, -12.0), (2.0, 0.0)),
                              blink(1.2)),
    "customisation": lambda n, l: clip(n, l, True, breathing(l, 0.05), head_tilt((0.0, 0.0), (1.0, 6.0), (2.0, 0.0)), blink(0.8)),
    "change_costume": lambda n, l: clip(n, l, False, hop(l, 0.5, squash=0.12),
                                        [track(RIG, "localEulerAngles.z", (0.0, 0.0), (0.3, 0.0), (0.7, -360.0), (1.0, -360.0))]),
    "fail_idle": lambda n, l: clip(n, l, True, [track(RIG, "localPosition.y", (0.0, -0.12), (l, -0.12)),
                                                track(RIG, "localScale.y", (0.0, 0.82), (l / 2, 0.85), (l, 0.82))],
                                   head_tilt((0.0, -22.0), (l, -22.0)), eyes_open(l, 0.45)),
}

# The speaking states announce their animation for the character's voice (the sound sender);
# the board's reactions (hits, power) are announced by the character manager itself.
SOUND_SENDER = QB + "AnimatorStatePlayGrulkAnimSoundSignalSender"
GRULK_PARAMETER_VALUES = {"Idle": 1, "LevelWin": 8, "LevelFail": 9, "EnterBubbleShooter": 18}
GRULK_SPEAKING_STATES = {"level_intro": ("EnterBubbleShooter", 0), "idle_variation_0": ("Idle", 0),
                         "idle_variation_1": ("Idle", 1), "level_win": ("LevelWin", 0), "level_fail": ("LevelFail", 0)}


def grulk_state(name, length, *, tag="", loop=False):
    result = state(name, length, tag=tag, loop=loop)
    result["clip"] = GRULK_CLIPS[name](name, length)
    if name in GRULK_SPEAKING_STATES:
        parameter_name, variation = GRULK_SPEAKING_STATES[name]
        result["behaviours"] = [component(SOUND_SENDER, grulkAnimationParameters=GRULK_PARAMETER_VALUES[parameter_name],
                                          animationVariation=variation)]
    return result


# The idle variations: the Idle trigger enters the machine, whose randomiser picks the variation.
# The randomiser never picks its last index, so its count is the number of variations plus one.
IDLE_VARIATIONS = ["idle_variation_0", "idle_variation_1"]
IDLE_MACHINE = {
    "name": "IdleVariations", "defaultState": IDLE_VARIATIONS[0],
    "behaviours": [component(QB + "IdleRandomiser", ammountOfStates=len(IDLE_VARIATIONS) + 1)],
    "states": [grulk_state(n, 1.2) for n in IDLE_VARIATIONS],
    "entry": [{"to": n, "conditions": [{"parameter": "RandomStateIndex", "mode": "Equals", "threshold": i}]}
              for i, n in enumerate(IDLE_VARIATIONS)]}

# The character in the level. The model waits in "entry" until EnterBubbleShooter (set when the
# model is shown) starts "level_intro"; the character manager drops every trigger while that state
# plays and hears its exit through the Intro tag. The end-of-level states carry the LevelWin and
# LevelFail tags: leaving them ends the end-of-level animation.
GRULK_LEVEL_CONTROLLER = controller(
    [parameter("Idle"), parameter("Aiming", "Bool"), parameter("HitPositive"), parameter("HitGood"),
     parameter("HitGreat"), parameter("HitNegative"), parameter("RackResolve", "Bool"), parameter("LevelWin"),
     parameter("LevelFail"), parameter("PowerUp"), parameter("Worried", "Bool"), parameter("PowerUpAnticipation"),
     parameter("RandomStateIndex", "Int"), parameter("ReturnToIdle"), parameter("EnterBubbleShooter"),
     parameter("EnterCelebration"), parameter("EnterFTUE"), parameter("ExitFTUE"), parameter("EnterCharacterCustomisation"),
     parameter("ExitCharacterCustomisation"), parameter("ChangeCostume")],
    "entry",
    [grulk_state("entry", 1.0, loop=True),
     grulk_state("level_intro", 1.5, tag="Intro"),
     grulk_state("idle", 2.0, loop=True),
     grulk_state("aiming", 1.0, loop=True),
     grulk_state("worried", 1.0, loop=True),
     grulk_state("rack_resolve", 0.8, loop=True),
     grulk_state("hit_positive", 0.8),
     grulk_state("hit_good", 1.0),
     grulk_state("hit_great", 1.2),
     grulk_state("hit_negative", 0.9),
     grulk_state("power_up_anticipation", 0.8),
     grulk_state("power_up", 1.4),
     grulk_state("level_win", 2.0, tag="LevelWin"),
     grulk_state("celebration", 2.0, loop=True),
     grulk_state("level_fail", 1.8, tag="LevelFail"),
     grulk_state("fail_idle", 1.5, loop=True),
     grulk_state("ftue", 2.0, loop=True),
     grulk_state("customisation", 2.0, loop=True),
     grulk_state("change_costume", 1.0)],
    [when("entry", "level_intro", ("EnterBubbleShooter", "If")),
     when("level_intro", "idle"),
     when("Any", "level_win", ("LevelWin", "If")),
     when("Any", "level_fail", ("LevelFail", "If")),
     when("Any", "power_up", ("PowerUp", "If")),
     when("level_win", "celebration"),
     when("level_fail", "fail_idle"),
     when("fail_idle", "idle", ("ReturnToIdle", "If")),
     when("idle", "hit_great", ("HitGreat", "If")),
     when("idle", "hit_good", ("HitGood", "If")),
     when("idle", "hit_positive", ("HitPositive", "If")),
     when("idle", "hit_negative", ("HitNegative", "If")),
     when("idle", "power_up_anticipation", ("PowerUpAnticipation", "If")),
     when("idle", "aiming", ("Aiming", "If")),
     when("idle", "worried", ("Worried", "If")),
     when("idle", "rack_resolve", ("RackResolve", "If")),
     when("idle", "IdleVariations", ("Idle", "If")),
     when("aiming", "idle", ("Aiming", "IfNot")),
     when("worried", "idle", ("Worried", "IfNot")),
     when("rack_resolve", "hit_great", ("HitGreat", "If")),
     when("rack_resolve", "hit_good", ("HitGood", "If")),
     when("rack_resolve", "hit_positive", ("HitPositive", "If")),
     when("rack_resolve", "hit_negative", ("HitNegative", "If")),
     when("rack_resolve", "idle", ("RackResolve", "IfNot")),
     *[when(n, "idle") for n in IDLE_VARIATIONS],
     when("hit_positive", "idle"),
     when("hit_good", "idle"),
     when("hit_great", "idle"),
     when("hit_negative", "idle"),
     when("power_up_anticipation", "idle"),
     when("power_up", "idle"),
     # The screens that show the model (result and tutorial popups, costume choice) fire these; the
     # level never does.
     when("Any", "celebration", ("EnterCelebration", "If")),
     when("Any", "ftue", ("EnterFTUE", "If")),
     when("ftue", "idle", ("ExitFTUE", "If")),
     when("Any", "customisation", ("EnterCharacterCustomisation", "If")),
     when("customisation", "idle", ("ExitCharacterCustomisation", "If")),
     when("Any", "change_costume", ("ChangeCostume", "If")),
     when("change_costume", "customisation")])
GRULK_LEVEL_CONTROLLER["layers"][0]["stateMachines"] = [IDLE_MACHINE]

# The character in the metagame's screens (collection, rewards, costume choice).
GRULK_METAGAME_CONTROLLER = controller(
    [parameter("Idle"), parameter("HitGreat"), parameter("ChangeCostume"), parameter("EnterCharacterCustomisation"),
     parameter("ExitCharacterCustomisation"), parameter("EnterCelebration"), parameter("EnterFTUE"),
     parameter("ExitFTUE"), parameter("RandomStateIndex", "Int")],
    "idle",
    [state("idle", 2.0, loop=True), state("idle_variation", 1.2), state("hit_great", 1.2),
     state("change_costume", 1.0), state("customisation", 2.0, loop=True), state("celebration", 2.0),
     state("ftue", 2.0, loop=True)],
    [when("Any", "hit_great", ("HitGreat", "If")),
     when("Any", "change_costume", ("ChangeCostume", "If")),
     when("Any", "customisation", ("EnterCharacterCustomisation", "If")),
     when("customisation", "idle", ("ExitCharacterCustomisation", "If")),
     when("Any", "celebration", ("EnterCelebration", "If")),
     when("Any", "ftue", ("EnterFTUE", "If")),
     when("ftue", "idle", ("ExitFTUE", "If")),
     when("idle", "idle_variation", ("Idle", "If")),
     when("idle_variation", "idle"), when("hit_great", "idle"), when("change_costume", "customisation"),
     when("celebration", "idle")])

CRITTER_MOTHER_CONTROLLER = controller(
    [parameter("Idle"), parameter("BabyRelease"), parameter("CritterWin"), parameter("CritterFail")],
    "idle",
    [state("idle", 2.0, loop=True), state("idle_variation", 1.0), state("baby_release", 0.8),
     state("critter_win", 1.5), state("critter_fail", 1.5), state("fail_idle", 1.5, loop=True)],
    [when("Any", "critter_win", ("CritterWin", "If")), when("Any", "critter_fail", ("CritterFail", "If")),
     when("idle", "baby_release", ("BabyRelease", "If")), when("idle", "idle_variation", ("Idle", "If")),
     when("baby_release", "idle"), when("idle_variation", "idle"), when("critter_win", "idle"),
     when("critter_fail", "fail_idle"), when("fail_idle", "idle", ("Idle", "If"))])

CRITTER_BABY_CONTROLLER = controller(
    [parameter("BabyIntro"), parameter("CritterWin"), parameter("CritterFail"), parameter("Idle")],
    "hidden",
    [state("hidden", 1.0, loop=True), state("baby_intro", 0.6), state("idle", 1.5, loop=True),
     state("critter_win", 1.2), state("critter_fail", 1.2)],
    [when("Any", "baby_intro", ("BabyIntro", "If")), when("Any", "critter_win", ("CritterWin", "If")),
     when("Any", "critter_fail", ("CritterFail", "If")), when("Any", "idle", ("Idle", "If")),
     when("baby_intro", "idle"), when("critter_win", "idle"), when("critter_fail", "idle")])

# The figure at the end of the board in the escort mode: waits (the Idle tag: its eyes follow the
# escort object), plays an extra idle on the Idle trigger, high-fives the escort object in, or is
# sad while Fail is on (a bought continue clears it). Leaving the HighFive- and Fail-tagged states
# ends those animations for the escort mode's states. The triggers are taken from the idle states
# only, so a fail or high-five plays out whatever else is asked meanwhile.
RACKEND_CHARACTER_CONTROLLER = controller(
    [parameter("HighFive"), parameter("Fail", "Bool"), parameter("Idle")],
    "idle",
    [state("idle", 2.0, tag="Idle", loop=True), state("idle_extra", 1.4), state("high_five", 1.2, tag="HighFive"),
     state("fail", 1.5, tag="Fail"), state("happy", 2.0, loop=True), state("sad", 2.0, loop=True)],
    [when("idle", "fail", ("Fail", "If")), when("idle_extra", "fail", ("Fail", "If")),
     when("idle", "high_five", ("HighFive", "If")), when("idle_extra", "high_five", ("HighFive", "If")),
     when("idle", "idle_extra", ("Idle", "If")), when("idle_extra", "idle"),
     when("high_five", "happy"), when("fail", "sad"), when("sad", "idle", ("Fail", "IfNot"))])

# The escort object: its "State" integer picks idle (0), the aiming look (1) or flying (2); the
# HighFive trigger plays its part of the final high five from any of them.
ESCORT_OBJECT_CONTROLLER = {
    "parameters": [parameter("HighFive"), parameter("State", "Int")],
    "layers": [{"name": "Base Layer", "defaultState": "idle",
                "states": [state("idle", 2.0, loop=True), state("aiming", 1.0, loop=True),
                           state("moving", 0.6, loop=True), state("high_five", 1.0), state("happy", 2.0, loop=True)],
                "transitions": [
                    when("Any", "high_five", ("HighFive", "If")), when("high_five", "happy"),
                    *[dict(when(source, target), conditions=[{"parameter": "State", "mode": "Equals", "threshold": value}])
                      for source in ("idle", "aiming", "moving")
                      for target, value in (("idle", 0), ("aiming", 1), ("moving", 2)) if source != target]]}]}

CONTROLLERS = {
    GRULKS_DIR: {"GrulkBubbleShooterController": GRULK_LEVEL_CONTROLLER,
                 "GrulkMetagameController": GRULK_METAGAME_CONTROLLER},
    LEVEL_DIR: {"CritterMotherController": CRITTER_MOTHER_CONTROLLER,
                "CritterBabyController": CRITTER_BABY_CONTROLLER,
                "RackendCharacterController": RACKEND_CHARACTER_CONTROLLER,
                "EscortObjectController": ESCORT_OBJECT_CONTROLLER},
}


# ---- level templates ------------------------------------------------------------------------------


def animated(name, controller_name, *, layer=CHARACTER_LAYER, signals=False, children=None):
    components = [component(ANIMATOR, controller=controller_name)]
    if signals:
        components.append(component(STATE_SIGNALS, onStateEnter=False, onStateExit=True))
    return node(name, layer=layer, components=components, children=children)


def hopper_view():
    slots = [node(n) for n in ("primarySlot", "secondarySlot", "tertiarySlot", "quaternarySlot")]
    return node("HopperView", components=[component(QB + "HopperView")],
                children=[node("Slots", children=slots), node("Base", children=[node("Glow")]),
                          world_label("bubbleRemainingCount", (0.0, 0.25, -0.05), 0.45,
                                      {"r": 1.0, "g": 1.0, "b": 1.0, "a": 1.0}, 5, layer=LAYERS["BubbleShooterHopper"]),
                          node("bubbleInfiniteRemaining", position=(0.0, -1.2, 0.0), active=False)])


# The platform's light: 50 degrees down from looking into the screen; the character's shadow is
# projected along it, a soft dark ellipse under the character root.
PLATFORM_LIGHT_ROTATION = {"x": round(math.sin(math.radians(25.0)), 6), "y": 0.0, "z": 0.0,
                           "w": round(math.cos(math.radians(25.0)), 6)}
PLATFORM_SHADOW_COLOR = {"r": 0.08, "g": 0.1, "b": 0.18, "a": 0.45}


def platform_light():
    light = node("DirectionalLight", layer=CHARACTER_LAYER)
    light["transform"] = {"rotation": PLATFORM_LIGHT_ROTATION}
    return light


# Until the escort object and the rack-end character have art of their own, each body is a tinted
# plain bubble picture on the characters' layer: the ghosting recolours it, and the character's
# visibility is that of its body.
ESCORT_OBJECT_COLOR = {"r": 1.0, "g": 0.62, "b": 0.2, "a": 1.0}
RACKEND_CHARACTER_COLOR = {"r": 0.72, "g": 0.5, "b": 0.95, "a": 1.0}


def escort_placeholder_body(name, color, size, children=None):
    return node(name, layer=CHARACTER_LAYER, children=children,
                components=[component("Render.SpriteRenderer", sprite="tex_bubble_plain", color=color,
                                      size={"x": size[0], "y": size[1]}, sortingOrder=5)])


# The clock on the platform: a pale face and, over it, the fill its TimeView drives through the
# Fill program ("_NormalizedTime": the elapsed share of the level's time, swept clockwise).
CLOCK_FILL_MATERIAL = {"program": "Fill", "blend": 0, "colors": {"_Color": {"r": 1.0, "g": 1.0, "b": 1.0, "a": 1.0}}}


# The rack-end character's reaching arm: a shoulder, elbow and hand chain (bones along their +y,
# which is the axis SimpleTwoBoneIK's default rotations aim at the handle) that an IKGrounder on
# the high-five anchor weights by how near the hand is to it: 1 within 0.1, 0 beyond 0.45. Raised
# at rest, the hand starts within reach of the anchor, so the arm bends towards it and then holds
# it wherever the character moves. Each bone turns a quarter about y, like the solved pose, so the
# segment pictures (turned back on their child nodes) face the camera. The hand and the anchor
# carry DrawAxisHandles: their axes show with --gizmos in a debug build.
ARM_BONE = 0.25
ARM_COLOR = {"r": 0.58, "g": 0.38, "b": 0.82, "a": 1.0}
QUARTER_ABOUT_Y = (0.0, 0.7071068, 0.0, 0.7071068)
BACK_ABOUT_Y = (0.0, -0.7071068, 0.0, 0.7071068)
SHOULDER = (-0.4, 0.1, -0.05)
HIGH_FIVE_ANCHOR = (-0.6, 0.4, 0.0)


def arm_segment(name, length):
    return node(name, layer=CHARACTER_LAYER, rotation=QUARTER_ABOUT_Y,
                components=[component("Render.SpriteRenderer", sprite="tex_bubble_plain", color=ARM_COLOR,
                                      size={"x": 0.14, "y": length + 0.08}, pivot={"x": 0.5, "y": 0.15},
                                      sortingOrder=6)])


def rackend_arm():
    hand = node("Hand", layer=CHARACTER_LAYER, position=(0.0, ARM_BONE, 0.0),
                components=[component("DrawAxisHandles", scale=0.3)],
                children=[node("Palm", layer=CHARACTER_LAYER, rotation=QUARTER_ABOUT_Y,
                               components=[component("Render.SpriteRenderer", sprite="tex_bubble_plain",
                                                     color=ARM_COLOR, size={"x": 0.2, "y": 0.2}, sortingOrder=7)])])
    elbow = node("Elbow", layer=CHARACTER_LAYER, position=(0.0, ARM_BONE, 0.0),
                 children=[arm_segment("Forearm", ARM_BONE), hand])
    shoulder = node("Shoulder", layer=CHARACTER_LAYER, position=SHOULDER, rotation=BACK_ABOUT_Y,
                    children=[arm_segment("UpperArm", ARM_BONE), elbow])
    rig = node("ArmRig", layer=CHARACTER_LAYER,
               components=[component("SimpleTwoBoneIK", start="../Shoulder", mid="../Shoulder/Elbow",
                                     end="../Shoulder/Elbow/Hand", upVec="../ArmPole",
                                     handle="../EscortObjectHighFiveAnchor",
                                     weightDriver="../EscortObjectHighFiveAnchor")])
    pole = node("ArmPole", layer=CHARACTER_LAYER, position=(-0.9, -0.3, 0.0))
    return [shoulder, pole, rig]


# The win celebration's sparkles: one instanced draw of small round quads on the overlay camera's
# layer, each copy a colour of a gold-to-rose gradient. The celebration is made at the camera rig,
# which stands where the camera is, so the sparkles stand 15 units ahead of it (short of the board,
# some 19 units away) and scatter up to 4 units around that point. The spawner's own seed (0) gives
# every win the same scatter.
SPARKLE_MATERIAL = "mat_celebration_sparkle"


def celebration_sparkles():
    gold, rose, white = (1.0, 0.85, 0.3, 1.0), (1.0, 0.45, 0.7, 1.0), (1.0, 1.0, 1.0, 1.0)
    gradient = {"colorKeys": [{"color": dict(zip("rgba", c)), "time": t} for c, t in ((gold, 0.0), (rose, 0.6), (white, 1.0))],
                "alphaKeys": [{"alpha": 1.0, "time": 0.0}], "mode": 0}
    return node("Sparkles", layer=LAYERS["BubbleShooterOverlay"], position=(0.0, 0.0, 15.0), scale=(0.2, 0.2, 0.2),
                components=[component("Art.VFX.BakedVfx.Scripts.Spawner", mesh="Quad", material=SPARKLE_MATERIAL,
                                      renderLayer=8, count=90, randomTimeOffset=0.6, useSpawnerScale=True,
                                      useRandomRotation=True, rotationRandomness=1.0,
                                      rotationRandomnessRange=vec(0.0, 0.0, 360.0),
                                      spawnPositionRange={"x": 0.5, "y": 4.0}, useRandomColors=True,
                                      startColor=gradient)])


def clock_face():
    fill = node("Fill", layer=CHARACTER_LAYER, position=(0.0, 0.0, -0.01),
                components=[component("Render.SpriteRenderer", sprite="tex_bubble_plain",
                                      color={"r": 0.95, "g": 0.45, "b": 0.3, "a": 0.9},
                                      size={"x": 0.8, "y": 0.8}, material="mat_clock_fill", sortingOrder=6)])
    return node("ClockFace", layer=CHARACTER_LAYER, children=[fill],
                components=[component("Render.SpriteRenderer", sprite="tex_bubble_plain",
                                      color={"r": 0.95, "g": 0.93, "b": 0.85, "a": 1.0},
                                      size={"x": 1.0, "y": 1.0}, sortingOrder=5)])


# Text on a scene object (the clock's seconds, the launcher's bubbles left): the label's picture on
# a sprite renderer of the object's camera layer (the characters' unless told), so the camera that
# draws the object draws its text.
def world_label(name, position, height, color, order, layer=CHARACTER_LAYER):
    return node(name, layer=layer, position=position,
                components=[component("Render.SpriteRenderer", sortingOrder=order),
                            component("UI.WorldLabel", height=height, bold=True, color=color)])


CHARACTER_ROOT_POSITION = (-3.0, -0.45, -0.5)


def platform_container():
    # The babies gather on an arc to the right of the character, behind the mother.
    points = []
    for i in range(BABY_SPAWN_POINTS):
        angle = math.radians(200.0 - i * (160.0 / (BABY_SPAWN_POINTS - 1)))
        radius = 1.6 + 0.35 * (i % 2)
        points.append(node("CritterBabySpawnPoint_%02d" % i, layer=CHARACTER_LAYER,
                           position=(round(3.2 + radius * math.cos(angle), 4), 0.5,
                                     round(0.4 + 0.5 * radius * math.sin(angle), 4))))
    return node("PlatformContainer",
                components=[component(QB + "PlatformContainerView", dynamicShadowColor=PLATFORM_SHADOW_COLOR,
                                      shadowProjector={"ref": "ShadowProjector"},
                                      directionnalLight={"ref": "DirectionalLight"})],
                children=[node("Platform", children=[node("Top"), node("Rim")]),
                          node("ShadowProjector", layer=CHARACTER_LAYER,
                               components=[component("Render.ShadowProjector", size=vec(2.4, 0.7, 0.0),
                                                     shadowColor=PLATFORM_SHADOW_COLOR)]),
                          platform_light(),
                          # Where the character stands, left of the launcher: its shadow falls
                          # under it, and the mother critter and the clock stand beside it.
                          node("CharacterRoot", layer=CHARACTER_LAYER, position=CHARACTER_ROOT_POSITION,
                               children=[node("GrulkShadow")]),
                          node("CritterBabySpawnPoints", layer=CHARACTER_LAYER, children=points),
                          node("EndLevelCelebrationContainer", layer=EFFECTS_LAYER, position=(0.0, 1.5, 0.0))])


# The aim line (AimLineView at its root, driven by AimLineManager): a line segment per leg of the
# predicted path (a shot with more bounces draws its first AIM_LINE_SEGMENTS legs), and at the
# launcher a glow, a beam lying along the first leg (the trail, showing the line type's trail
# material), sparkles tinted in the shot's colour and the power-up swirl. The aim root turns its
# forward (z) axis along the leg with its up towards the viewer, so the beam is turned a quarter
# about x to lie in the board's plane.
AIM_LINE_SEGMENTS = 6
QUARTER_ABOUT_X = {"x": 0.7071068, "y": 0.0, "z": 0.0, "w": 0.7071068}


def aim_line():
    segments = [node("Segment%d" % i, layer=EFFECTS_LAYER, active=False,
                     components=[component("Render.LineRenderer", startWidth=0.18, endWidth=0.18, useWorldSpace=True,
                                           sortingOrder=5),
                                 component(QB + "AimLineSegmentView")])
                for i in range(AIM_LINE_SEGMENTS)]
    # Until the first aim the beam shows the default line's trail material (its fade starts at 0).
    trail_material = load_config("AimLineConfiguration")["setup"][0]["trailMaterial"]
    beam = node("Beam", layer=EFFECTS_LAYER,
                components=[component(SPRITE, sprite="tex_launcher_glow", size={"x": 0.6, "y": 2.4},
                                      pivot={"x": 0.5, "y": 0.0}, sortingOrder=4, material=trail_material)])
    beam["transform"] = {"rotation": QUARTER_ABOUT_X}
    sparkle = component("Render.ParticleSystem", playOnAwake=True, looping=True, rateOverTime=12.0, maxParticles=24,
                        startLifetime={"min": 0.3, "max": 0.6}, startSpeed={"min": 0.4, "max": 0.9},
                        startSize={"min": 0.08, "max": 0.18}, shape=1, radius=0.3)
    swirl = component("Render.ParticleSystem", playOnAwake=True, looping=True, rateOverTime=20.0, maxParticles=30,
                      startLifetime={"min": 0.4, "max": 0.7}, startSpeed={"min": 0.2, "max": 0.5},
                      startSize={"min": 0.1, "max": 0.22}, shape=1, radius=0.55)
    view = component(QB + "AimLineView", hopperRoot={"ref": "Hopper"}, aimRoot={"ref": "Hopper/Aim"},
                     trailRoot={"ref": "Hopper/Aim/Trail"}, backgroundGlow={"ref": "Hopper/Glow"},
                     swirlVfx={"ref": "Hopper/Aim/Swirl"}, tintedVfx=[{"ref": "Hopper/Aim/Sparkle"}],
                     vfxTrails=[{"ref": "Hopper/Aim/Trail/Beam"}], vfxTrailFadeDuration=0.2)
    hopper = node("Hopper", layer=EFFECTS_LAYER, children=[
        node("Glow", layer=EFFECTS_LAYER, components=[sprite("tex_launcher_glow", 1.6, 1.6, order=3)]),
        node("Aim", layer=EFFECTS_LAYER, children=[
            node("Trail", layer=EFFECTS_LAYER, children=[beam]),
            node("Sparkle", layer=EFFECTS_LAYER, components=[sparkle]),
            node("Swirl", layer=EFFECTS_LAYER, active=False, components=[swirl])])])
    return node("AimLine", layer=EFFECTS_LAYER, components=[view],
                children=[node("Segments", layer=EFFECTS_LAYER, children=segments), hopper])


# A bounce or end point of the aim line: a small dot the manager tints.
def aim_line_point():
    return node("AimLinePoint", layer=EFFECTS_LAYER, active=False,
                components=[component(QB + "AimLinePointView")],
                children=[node("Dot", layer=EFFECTS_LAYER, components=[sprite("tex_bubble_plain", 0.32, 0.32, order=5)])])


# The won level's transition blur (BlurTransitionView): two camera-facing quads, the background
# layer behind the foreground one; the view takes the end-level background's textures into their
# own material instances.
def blur_transition():
    def layer_quad(name, depth, order):
        quad = node(name, layer=UI_LAYER, components=[component("Render.MeshRenderer", sortingOrder=order)])
        quad["transform"] = {"position": vec(0.0, 0.0, depth)}
        return quad

    return node("BlurTransition", layer=UI_LAYER,
                components=[component(QB + "BlurTransitionView", background={"ref": "Background"},
                                      foreground={"ref": "Foreground"})],
                children=[layer_quad("Background", 0.2, 0), layer_quad("Foreground", 0.1, 1)])


def rack_end(name, *decorations):
    offset = rack_end_offset()
    return node(name, children=[node("Ground", position=offset), *[node(d, position=offset) for d in decorations]])


def background_section(name, *pieces):
    return node(name, layer=BACKGROUND_LAYER, children=[node(p, layer=BACKGROUND_LAYER) for p in pieces])


# Three backgrounds (BackgroundManagerConfiguration): each a ground, two middle pieces and a top.
BACKGROUNDS = {
    "Forest": ("Trees", "Bushes"),
    "Meadow": ("Flowers", "Hills"),
    "Lake": ("Reeds", "Water"),
}


def level_templates():
    templates = {
        "HopperView": hopper_view(),
        "PlatformContainer": platform_container(),
        "MotherCritter": animated("MotherCritter", "CritterMotherController",
                                  children=[node("Body", position=(0.0, 0.6, 0.0)), node("Pouch", position=(0.0, 0.45, -0.02))]),
        "BabyCritter": animated("BabyCritter", "CritterBabyController", children=[node("Skin")]),
        "TimeView": node("TimeView", layer=UI_LAYER, scale=(1.4, 1.4, 1.4),
                         components=[component(QB + "TimeView", time={"ref": "TimeLabel"},
                                               progressRenderer={"ref": "ClockFace/Fill"})],
                         children=[clock_face(),
                                   world_label("TimeLabel", (0.0, 0.0, -0.02), 0.42,
                                               {"r": 0.16, "g": 0.12, "b": 0.1, "a": 1.0}, 7)]),
        "EscortObject": node("EscortObject", layer=CHARACTER_LAYER, position=ESCORT_START_POSITION,
                             components=[component(ANIMATOR, controller="EscortObjectController"),
                                         component(QB + "EscortObjectView", placeAtStartPosition=False,
                                                   ghostingRenderers=[{"ref": "Body"}]),
                                         # Its axes show with --gizmos in a debug build.
                                         component("DrawAxisHandles", scale=0.6)],
                             children=[escort_placeholder_body("Body", ESCORT_OBJECT_COLOR, (0.8, 0.8)),
                                       node("Ghost", active=False), node("Trail")]),
        "RackendCharacter": node("RackendCharacter", layer=CHARACTER_LAYER,
                                 components=[component(ANIMATOR, controller="RackendCharacterController"),
                                             component(STATE_SIGNALS, onStateEnter=True, onStateExit=True),
                                             component(QB + "EyesTracker", transitionTime=0.3, viewer={"ref": "Body"},
                                                       elements=[{"ref": "Body/EyeLeft", "horizontalLimitAngle": 25.0,
                                                                  "verticalLimitAngle": 15.0},
                                                                 {"ref": "Body/EyeRight", "horizontalLimitAngle": 25.0,
                                                                  "verticalLimitAngle": 15.0}]),
                                             component(QB + "EscortCharacterView", extraIdleIntervalMin=4.0,
                                                       extraIdleIntervalMax=9.0, eyesTracker={"ref": "."},
                                                       meshRenderer={"ref": "Body"},
                                                       escortObjectHighFiveAnchor={"ref": "EscortObjectHighFiveAnchor"})],
                                 children=[escort_placeholder_body("Body", RACKEND_CHARACTER_COLOR, (1.2, 1.6),
                                                                   children=[node("EyeLeft", position=(-0.15, 0.35, -0.2)),
                                                                             node("EyeRight", position=(0.15, 0.35, -0.2))]),
                                           node("EscortObjectHighFiveAnchor", position=HIGH_FIVE_ANCHOR,
                                                components=[component("IKGrounder", innerRadius=0.1, outerRadius=0.45),
                                                            component("DrawAxisHandles", scale=0.3)]),
                                           *rackend_arm()]),
        "EscortBarrier": node("EscortBarrier", children=[node("Left"), node("Right"), node("Gate")]),
        "WidescreenBorder": node("WidescreenBorder", layer=UI_LAYER, children=[node("Left"), node("Right")]),
        "AimLine": aim_line(),
        "AimLinePoint": aim_line_point(),
        "RackEndPopAll": rack_end("RackEndPopAll", "Stones"),
        "RackEndCritterRescue": rack_end("RackEndCritterRescue", "Nest"),
        "RackEndEscort": rack_end("RackEndEscort", "Moon", "Path"),
        "RackEndTimeAttack": rack_end("RackEndTimeAttack", "Hourglass"),
        "VfxLevelCelebration": node("VfxLevelCelebration", layer=EFFECTS_LAYER,
                                    children=[node("Confetti"), celebration_sparkles()]),
        "VfxBubbleParticlesBurst": node("VfxBubbleParticlesBurst", layer=EFFECTS_LAYER),
        "BlurTransition": blur_transition(),
        # The continue offer's row items (DesperateBuyGrulkPowerItem, DesperateBuyPowerUpItem) are
        # written by make_level_popups.py.
    }
    for background, (first, second) in BACKGROUNDS.items():
        base = "Background" + background
        templates[base + "Ground"] = background_section(base + "Ground", "Ground", "Rocks")
        templates[base + "Mid01"] = background_section(base + "Mid01", first)
        templates[base + "Mid02"] = background_section(base + "Mid02", second)
        templates[base + "Top"] = background_section(base + "Top", "Sky", "Clouds")
        templates["EndLevel" + base] = node("EndLevel" + base, layer=BACKGROUND_LAYER,
                                            children=[node("Backdrop"), node("Front")])
    return templates


# ---- character models -----------------------------------------------------------------------------

# The base character of each of the 19 voice groups (GrulkCharacter values); costume variants use
# their base character's model until they have their own.
BASE_CHARACTERS = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 20]


def grulk_parameters(character):
    """The per-model values of the rig recipe, drawn from the character's number: colours around
    the hue circle (the golden angle apart, so neighbours differ), and proportions from a small
    fixed table, so each base character looks distinct and a rerun writes the same models."""
    hue = (character * 0.618034) % 1.0
    body = colorsys.hsv_to_rgb(hue, 0.55, 0.85)
    belly = colorsys.hsv_to_rgb(hue, 0.25, 0.97)
    shapes = [(1.3, 1.25, 0.95), (1.1, 1.45, 0.85), (1.5, 1.1, 1.05), (1.2, 1.35, 1.1), (1.4, 1.3, 0.8)]
    width, height, head = shapes[character % len(shapes)]
    eye = 0.26 + 0.04 * (character % 3)
    return {"body": body, "belly": belly, "width": width, "height": height, "head": head, "eye": eye,
            "eyeSpacing": 0.2 + 0.03 * (character % 4)}


def tinted(texture, size, color, order):
    return component(SPRITE, sprite=texture, size={"x": round(size[0], 4), "y": round(size[1], 4)},
                     color={"r": round(color[0], 4), "g": round(color[1], 4), "b": round(color[2], 4), "a": 1.0},
                     sortingOrder=order)


def grulk_eye(name, x, size):
    pupil = node("Pupil", layer=CHARACTER_LAYER, position=(0.0, -size * 0.1, -0.01),
                 components=[tinted("tex_bubble_plain", (size * 0.5, size * 0.5), (0.1, 0.08, 0.12), 13)])
    return node(name, layer=CHARACTER_LAYER, position=(round(x, 4), 0.08, -0.02), children=[pupil],
                components=[tinted("tex_bubble_plain", (size, size), (1.0, 1.0, 1.0), 12)])


def grulk_model(character):
    """The level character's rig: root, the "Rig" the clips move, the body (a rounded body in the
    model's colour and its pale belly), the head and two eyes with pupils, standing on the root."""
    p = grulk_parameters(character)
    head_size = p["head"]
    head = node("Head", layer=CHARACTER_LAYER, position=(0.0, round(p["height"] * 0.45, 4), -0.02),
                components=[tinted("tex_bubble_plain", (head_size, head_size * 0.92), p["body"], 11)],
                children=[grulk_eye("EyeLeft", -p["eyeSpacing"] * head_size, p["eye"] * head_size),
                          grulk_eye("EyeRight", p["eyeSpacing"] * head_size, p["eye"] * head_size)])
    belly = node("Belly", layer=CHARACTER_LAYER, position=(0.0, -round(p["height"] * 0.1, 4), -0.01),
                 components=[tinted("tex_bubble_plain", (p["width"] * 0.6, p["height"] * 0.55), p["belly"], 10)])
    body = node("Body", layer=CHARACTER_LAYER, position=(0.0, round(p["height"] * 0.5, 4), 0.0),
                components=[tinted("tex_bubble_plain", (p["width"], p["height"]), p["body"], 9)],
                children=[belly, head, node("Eyes")])
    name = "GrulkModel_%02d" % character
    return node(name, layer=CHARACTER_LAYER,
                components=[component(QB + "GrulkView"),
                            component(ANIMATOR, controller="GrulkBubbleShooterController"),
                            component(STATE_SIGNALS, onStateEnter=False, onStateExit=True)],
                children=[node(RIG, layer=CHARACTER_LAYER, children=[body]),
                          node("Shadow", layer=CHARACTER_LAYER)])


# ---- the effect configuration ---------------------------------------------------------------------


def curve(*keys):
    return {"keys": [{"time": t, "value": v, "inTangent": i, "outTangent": o} for t, v, i, o in keys]}


# VfxManagerConfiguration carries the highlight, character-power and rescue configurations as they
# are authored in their own assets, so the two never disagree.
VFX_SUBCONFIGURATIONS = {"highlightVfxConfiguration": "HighlightVfxConfiguration",
                         "grulkPowerVfxConfiguration": "GrulkPowerVfxConfiguration",
                         "rescueCharacterVfxConfiguration": "RescueCharacterVfxConfiguration"}

VFX_MANAGER = {
    "rackPushIntensity": 0.6, "rackPushDuration": 0.3, "useAnimationCurve": False, "rackPushEasing": 5,
    "rackPushEasingCurve": curve((0.0, 0.0, 0.0, 1.0), (1.0, 1.0, 1.0, 0.0)),
    # No idle sway yet: the program moves a bubble by this many world units (1.0 is a whole cell),
    # and a landed shot's view turns its sway on, so it would swing a cell up and down for good.
    "rackIdleIntensity": 0.0, "rackIdleFrequency": 5.0, "rackIdleSpeed": 1.0,
    "rackMatchDistanceDelay": 0.035,
    "rackDropVerticalDistance": -3.0, "rackDropRandomOffset": 1.0, "rackDropDurationMin": 0.3,
    "rackDropDurationMax": 0.5, "rackDropVerticalEasing": 4,
    "rackCritterFlyDurationMin": 0.3, "rackCritterFlyDurationMax": 1.0, "rackCritterFlyFreq": 1.0,
    "rackCritterFlyRandomRight": 1.0, "rackCritterFlyRandomUp": 1.0, "rackCritterFlyRandomForward": 1.0,
    "rackCritterFlySpeed": 10.0, "rackCritterFlyAvoidCamera": 4.0,
    "rackCritterFlySpeedOverTime": curve((0.0, 0.4, 0.0, 1.5), (0.5, 1.0, 0.0, 0.0), (1.0, 1.2, 0.4, 0.0)),
    "rackCritterFlyDropAmplitude": 0.8,
    "rackCritterFlyDropOverTime": curve((0.0, 0.0, 0.0, 4.0), (0.5, 1.0, 0.0, 0.0), (1.0, 0.0, -4.0, 0.0)),
    "rackCritterShakeDuration": 0.3, "rackCritterShakeStrength": 90.0,
    "rackScoreVerticalMoveScale": 0.2, "rackScoreVerticalMoveDuration": 0.3, "rackScorePunchScale": 1.1,
    "rackScorePunchDuration": 0.3, "rackScorePunchVibrato": 10, "rackScorePunchElasticity": 1.0,
    "rackScoreFadeDelay": 0.1, "rackScoreFadeDuration": 0.5, "rackScoreFontSize": 18.0,
    "rackScoreOverlayOffsetDelay": 0.1,
    "celebrationPrefab": "VfxLevelCelebration", "celebrationOffset": {"x": 0.0, "y": 1.0, "z": 0.0},
    # Leftover launcher bubbles fly off faster the more there are.
    "bubbleCelebrationDelayByAmount": curve((1.0, 0.25, 0.0, -0.02), (10.0, 0.1, -0.01, -0.005), (30.0, 0.04, 0.0, 0.0)),
    "bubbleCelebrationDuration": 0.3, "bubbleCelebrationLateral": 0.3, "bubbleCelebrationVertical": 2.0,
    "bubbleCelebrationTrajectory": curve((0.0, 0.0, 0.0, 4.0), (0.5, 1.0, 0.0, 0.0), (1.0, 0.0, -4.0, 0.0)),
    "colorRemoverTrailVfxConfig": {"duration": 0.6, "spinSpeed": 720.0, "easing": 2,
                                   "mainTrailWidthMultiplier": 1.0, "sideTrailsWidthMultiplier": 0.5},
}


def vfx_manager_configuration():
    result = {}
    for field, asset in VFX_SUBCONFIGURATIONS.items():
        with open(os.path.join(CONFIG_DIR, asset + ".json"), encoding="utf-8") as source:
            result[field] = json.load(source)
    result.update(VFX_MANAGER)
    return result


# ---- renderers ------------------------------------------------------------------------------------
#
# What each template draws: per template, the nodes (paths of child names below the root, "" the
# root itself) that carry a sprite of a picture tools/artgen draws (content/art), with the camera
# layer the node is drawn on. Sizes are world units (a board cell is 1 wide); a sprite's pivot is
# where the node stands on it, (0.5, 0.5) its centre, (0.5, 0) its bottom edge.

SPRITE = "Render.SpriteRenderer"


def sprite(texture, width, height, *, pivot=(0.5, 0.5), order=0):
    return component(SPRITE, sprite=texture, size={"x": width, "y": height},
                     pivot={"x": pivot[0], "y": pivot[1]}, sortingOrder=order)


def drawn(layer, *pieces):
    """Nodes on one camera layer: each piece is (node path, sprite)."""
    return [(path, layer, renderer) for path, renderer in pieces]


# Background sections lie in the board's plane, 14 units wide (wider than any screen's view of the
# 11-column board) and as tall as BackgroundManagerConfiguration says the section is; the top
# section's sky reaches far above it and down behind every section, so nothing shows through.
BACKGROUND_WIDTH = 14.0
SKY_DEPTH = 60.0
SKY_ABOVE = 30.0


def background_renderers():
    with open(os.path.join(CONFIG_DIR, "BackgroundManagerConfiguration.json"), encoding="utf-8") as source:
        configuration = json.load(source)
    renderers = {}
    for background in configuration["backgrounds"]:
        name = background["configName"]
        first, second = BACKGROUNDS[name.capitalize()]
        texture = "tex_bg_%s_%%s" % name
        pieces = {"groundPrefabs": (("Ground", 0), ("Rocks", 1)),
                  "topPrefabs": (("Clouds", 1),)}
        for kind, prefabs in (("groundPrefabs", background["groundPrefabs"]), ("midPrefabs", background["midPrefabs"]),
                              ("topPrefabs", background["topPrefabs"])):
            for index, section in enumerate(prefabs):
                height = section["height"]
                own = pieces.get(kind, (((first, second)[index % 2], 0),))
                entries = [(piece, sprite(texture % piece.lower(), BACKGROUND_WIDTH, height, pivot=(0.5, 0.0), order=order))
                           for piece, order in own]
                if kind == "topPrefabs":
                    # The sky: behind the whole board, from far above the top section down.
                    tall = SKY_ABOVE + height + SKY_DEPTH
                    entries.append(("Sky", sprite(texture % "sky", BACKGROUND_WIDTH * 2.0, tall,
                                                  pivot=(0.5, round(SKY_DEPTH / tall, 4)), order=-10)))
                renderers[section["prefab"]] = drawn("BubbleShooterBG", *entries)
        end = "EndLevelBackground" + name.capitalize()
        renderers[end] = drawn("BubbleShooterBG",
                               ("Backdrop", sprite("tex_endlevel_%s_back" % name, 24.0, 12.0, pivot=(0.5, 0.0), order=0)),
                               ("Front", sprite("tex_endlevel_%s_front" % name, 24.0, 12.0, pivot=(0.5, 0.0), order=1)))
    return renderers


def rack_end_renderers(template, ground, *pieces):
    entries = [("Ground", sprite(ground, 13.0, 3.25, pivot=(0.5, 0.0)))]
    entries += [(path, sprite(texture, w, h, pivot=(0.5, 0.0), order=1 + i))
                for i, (path, texture, w, h) in enumerate(pieces)]
    return {template: drawn("TopRow", *entries)}


def renderers():
    field_half_width = load_config("BubbleShooterConfiguration")["gameplayFieldSize"]["x"] / 2.0
    table = {
        # The platform: its grassy top and the earth below it, under the launcher (which stands at
        # the platform's origin): the platform camera draws after the launcher's, so the platform
        # keeps below the launcher's base (1.2 under the origin).
        "PlatformContainer": drawn("BubbleShooterPlatform",
                                   ("Platform/Top", sprite("tex_platform_top", 13.0, 3.25, pivot=(0.5, 1.4), order=1)),
                                   ("Platform/Rim", sprite("tex_platform_rim", 13.0, 3.25, pivot=(0.5, 1.89), order=0))),
        # The launcher: its base, the glow behind the loaded bubble (1.5 above the launcher's
        # origin, HopperViewConfiguration.spriteRadius) and the four slots.
        "HopperView": drawn("BubbleShooterHopper",
                            ("Base", sprite("tex_launcher_base", 3.2, 1.6, pivot=(0.5, 0.2), order=-2)),
                            ("Base/Glow", sprite("tex_launcher_glow", 1.8, 1.8, pivot=(0.5, -0.3333), order=-1)),
                            *[("Slots/" + slot, sprite("tex_launcher_slot", 1.0, 1.0, order=-1))
                              for slot in ("primarySlot", "secondarySlot", "tertiarySlot", "quaternarySlot")]),
        # The critter mother beside the character: a warm round body and, on its front, the pale
        # pouch the babies come back to.
        "MotherCritter": drawn("Characters",
                               ("Body", tinted("tex_bubble_plain", (1.3, 1.2), (0.78, 0.52, 0.32), 9)),
                               ("Pouch", tinted("tex_bubble_plain", (0.7, 0.5), (0.96, 0.86, 0.7), 10))),
        # A rescued baby critter: a small ball its colour's material tints (mat_critter_…).
        "BabyCritter": drawn("Characters", ("Skin", sprite("tex_bubble_plain", 0.8, 0.8))),
        # The columns either side of the board (BubbleShooterConfiguration.gameplayFieldSize wide,
        # centred on the template's origin) on screens wider than it.
        "WidescreenBorder": drawn("Borders",
                                  ("Left", sprite("tex_widescreen_border_left", 1.0, 16.0,
                                                  pivot=(1.0 + field_half_width, 0.5))),
                                  ("Right", sprite("tex_widescreen_border_right", 1.0, 16.0,
                                                   pivot=(-field_half_width, 0.5)))),
    }
    table.update(background_renderers())
    table.update(rack_end_renderers("RackEndPopAll", "tex_rackend_popall_ground",
                                    ("Stones", "tex_rackend_popall_stones", 4.0, 2.0)))
    table.update(rack_end_renderers("RackEndCritterRescue", "tex_rackend_critterrescue_ground",
                                    ("Nest", "tex_rackend_critterrescue_nest", 4.0, 2.0)))
    table.update(rack_end_renderers("RackEndEscort", "tex_rackend_escort_ground",
                                    ("Moon", "tex_rackend_escort_moon", 1.5, 1.5),
                                    ("Path", "tex_rackend_escort_path", 10.0, 1.25)))
    table.update(rack_end_renderers("RackEndTimeAttack", "tex_rackend_timeattack_ground",
                                    ("Hourglass", "tex_rackend_timeattack_hourglass", 1.5, 1.5)))
    return table


def find_node(template, path):
    target = template
    for name in (path.split("/") if path else []):
        target = next((child for child in target.get("children", []) if child["name"] == name), None)
        if target is None:
            raise SystemExit("make_presentation.py: %s has no node %s" % (template["name"], path))
    return target


def with_renderers(name, template, table):
    """The template with its nodes' renderers (and their layers) from the table."""
    for path, layer, renderer in table.get(name, []):
        target = find_node(template, path)
        target["layer"] = LAYERS[layer]
        target.setdefault("components", []).append(renderer)
    return template


# ---- materials ------------------------------------------------------------------------------------
#
# Materials are JSON assets naming a program of the render layer's closed set (platform/render),
# their blend mode (0 alpha, 1 additive) and default values. Their names are the ones the
# configurations give.

def material(program, *, blend=0, colors=None, floats=None, textures=None):
    result = {"program": program, "blend": blend}
    if colors:
        result["colors"] = {k: {"r": r, "g": g, "b": b, "a": a} for k, (r, g, b, a) in colors.items()}
    if floats:
        result["floats"] = floats
    if textures:
        result["textures"] = textures
    return result


def load_config(name):
    with open(os.path.join(CONFIG_DIR, name + ".json"), encoding="utf-8") as source:
        return json.load(source)


# The highlight pictures of content/art/highlight.json, per material field of HighlightVfxConfiguration.
HIGHLIGHT_TEXTURES = {"hightlightEmptyMaterial": "tex_highlight_empty",
                      "hightlightBubbleRegularMaterial": "tex_highlight_bubble",
                      "hightlightBubbleOriginMaterial": "tex_highlight_bubble_origin",
                      "hightlightHazardRegularMaterial": "tex_highlight_hazard",
                      "hightlightHazardOriginMaterial": "tex_highlight_hazard_origin"}

# The rescued critters' skins, per bubble colour (BubbleColor 1..6).
CRITTER_COLORS = {1: (0.25, 0.52, 0.95, 1.0), 2: (0.30, 0.78, 0.32, 1.0), 3: (0.62, 0.36, 0.86, 1.0),
                  4: (0.92, 0.26, 0.24, 1.0), 5: (0.98, 0.84, 0.22, 1.0), 6: (0.98, 0.56, 0.18, 1.0)}


def materials():
    result = {}
    highlight = load_config("HighlightVfxConfiguration")
    for field, texture in HIGHLIGHT_TEXTURES.items():
        result[highlight[field]] = material("Highlight", colors={"_Color": (1.0, 1.0, 1.0, 1.0)},
                                            floats={"_Intensity": 1.0}, textures={"_MainTex": texture})
    # The aim line's segments and trail (AimLineConfiguration, per aim line type): white lines the
    # aim line tints; the trail adds light, scaled by the "_Intensity" the aim line's fade writes
    # (program Highlight), so it is gone when the aim effect is switched off.
    for setup in load_config("AimLineConfiguration")["setup"]:
        result[setup["segmentMaterial"]] = material("Line", colors={"_Color": (1.0, 1.0, 1.0, 0.9)})
        result[setup["trailMaterial"]] = material("Highlight", blend=1, colors={"_Color": (1.0, 0.96, 0.8, 0.5)},
                                                  floats={"_Intensity": 1.0})
    result[SPARKLE_MATERIAL] = material("Sprite", blend=0, colors={"_Color": (1.0, 1.0, 1.0, 1.0)},
                                        textures={"_MainTex": "tex_bubble_plain"})
    for entry in load_config("RescueCharacterVfxConfiguration")["critterMaterials"]:
        result[entry["Material"]] = material("Sprite", colors={"_Color": CRITTER_COLORS[entry["BubbleColor"]]})
    return result


# ---- board animations -----------------------------------------------------------------------
# The steps every shot's replay plays, in order (each picks the reports it animates), and the
# first step's time per rule it plays. No rule is kept out of the replay.
ANIMATION_STEPS = "KQ.QB.BubbleShooter.Animation.Steps."
RACK_SYSTEMS = "KQ.Lib.Rack.Systems."
QB_RACK_SYSTEMS = "KQ.QB.Rack.Systems."


def rack_animation_configuration():
    steps = ["PreChainReaction", "RackImpact", "HitRackChainReaction", "PowerupUsage", "Rotator", "Spawner",
             "HopperThief", "LowestRowLimit", "DropAfterPassiveSystemsChain"]
    return {"enableLogging": False, "ignoredSystemsSerialized": [],
            "stepsOrderSerialized": [ANIMATION_STEPS + step for step in steps]}


def pre_chain_reaction_configuration():
    durations = [(RACK_SYSTEMS + "ColorCopySystem", 0.3), (RACK_SYSTEMS + "GateBlockerSystem", 0.35),
                 (RACK_SYSTEMS + "GateSpikesSystem", 0.3), (RACK_SYSTEMS + "CounterSystem", 0.25),
                 (RACK_SYSTEMS + "RecolorEntitiesSystem", 0.4), (QB_RACK_SYSTEMS + "FogOfWarSystem", 0.35),
                 (RACK_SYSTEMS + "ClearScreenSystem", 0.5), (RACK_SYSTEMS + "BombSystem", 0.35),
                 (RACK_SYSTEMS + "ManualDropSystem", 0.3), (RACK_SYSTEMS + "PopNeighbourColorBubblesSystem", 0.3),
                 (QB_RACK_SYSTEMS + "FairyPowerSystem", 0.4)]
    return {"defaultAnimationDuration": 0.25,
            "systemAnimationDurations": [{"resolutionSystem": rule, "duration": time} for rule, time in durations]}


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".json"), "w", encoding="utf-8") as out:
        json.dump(data, out, indent=1, ensure_ascii=False)
        out.write("\n")


def main():
    table = renderers()
    for name, template in level_templates().items():
        write(LEVEL_DIR, name, with_renderers(name, template, table))
    for character in BASE_CHARACTERS:
        write(GRULKS_DIR, "GrulkModel_%02d" % character, grulk_model(character))
    for folder, controllers in CONTROLLERS.items():
        for name, description in controllers.items():
            write(folder, name, description)
    write(CONFIG_DIR, "VfxManagerConfiguration", vfx_manager_configuration())
    write(CONFIG_DIR, "RackAnimationConfiguration", rack_animation_configuration())
    write(CONFIG_DIR, "PreChainReactionConfiguration", pre_chain_reaction_configuration())
    for name, description in materials().items():
        write(VISUAL_DIR, name, description)
    write(LEVEL_DIR, "mat_clock_fill", CLOCK_FILL_MATERIAL)


if __name__ == "__main__":
    main()
