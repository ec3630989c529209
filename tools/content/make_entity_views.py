#!/usr/bin/env python3
"""Writes the entity views' templates (content/bubbleshooter/<Kind>View.json), their configuration
collection (content/commons_config/EntityViewConfigurationCollection.json), the bubble material
(content/commons_visual/mat_bubble.json), the hazards', blockers' and special bubbles' materials
(content/commons_visual/mat_kind_*.json) and the recipes of their pictures and baked clips
(content/art/kind_views.json, drawn by tools/artgen). Run it after changing them and commit its
output; the build packs content/ as it stands.

    python3 tools/content/make_entity_views.py

Each view is a Bubble-program mesh renderer (a unit quad: the cell is one unit wide), a circle
collider of the bubble's radius and the kind's view component. The palette's shadow colour is the
darker rim the plain bubble picture's grey edge blends into; the coloured bubbles' pool holds the
largest board of the game's levels plus the launcher's slots.
"""
import glob
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_presentation import CONFIG_DIR, LAYERS, LEVEL_DIR, VISUAL_DIR, material, node, write  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TAGS = "KQ.Lib.Rack.Components.Tags."
VIEWS = "KQ.QB.BubbleShooter.EntityView."
BUBBLE_MATERIAL = "mat_bubble"
LAUNCHER_SLOTS = 3

# Color1 … Color6 as the critter family's colours, then Rainbow (white: the power bubble's own
# graphics cover it).
PALETTE = {1: (0.25, 0.52, 0.95), 2: (0.30, 0.78, 0.32), 3: (0.62, 0.36, 0.86),
           4: (0.92, 0.26, 0.24), 5: (0.98, 0.84, 0.22), 6: (0.98, 0.56, 0.18), 7: (1.0, 1.0, 1.0)}

# tag, view class, configuration class, its own fields, initial pool size
KINDS = [
    ("ColoredBubbleTag", "ColoredBubbleViewBehaviour", "ColoredBubbleEntityViewConfiguration", None, None),
    ("ColorBombTag", "ColorBombViewBehaviour", "ColorBombEntityViewConfiguration",
     {"texture": "tex_overlay_colorbomb"}, 1),
    ("ColorRemoverTag", "ColorRemoverViewBehaviour", "ColorRemoverEntityViewConfiguration",
     {"texture": "tex_overlay_colorremover"}, 1),
    ("ClearVisibleRackTag", "ClearVisibleRackViewBehaviour", "ClearVisibleRackEntityViewConfiguration",
     {"texture": "tex_overlay_clearvisiblerack"}, 1),
    ("MultiMatcherTag", "MultiMatcherViewBehaviour", "MultiMatcherEntityViewConfiguration",
     {"texture": "tex_overlay_multimatcher"}, 1),
    ("RescueCharacterTag", "RescueCharacterBubbleViewBehaviour", "RescueCharacterBubbleEntityViewConfiguration",
     {"critters": ["tex_critter_%d" % colour for colour in range(1, 7)]}, 4),
]


# The kinds with clips: tag, view class, configuration class, initial pool size, material (None:
# the plain bubble's), and the configuration's own fields. A clip is named
# "clip_<kind>_<field>[_<index>]"; its data texture is a small strip drawn with the pictures.
KIND_ART = "kind_views"


def clip(kind, field, seconds, loop=False, index=None):
    name = "clip_%s_%s" % (kind, field) + ("" if index is None else "_%d" % index)
    return {"data": name, "speed": 1.0, "duration": seconds, "loop": loop, "randomizeStartupOffset": loop}


def clips(kind, field, seconds, count, loop=False):
    return [clip(kind, field, seconds, loop, index) for index in range(count)]


def kind_views():
    linear = 0
    return [
        ("HopperThiefTag", "HopperThiefViewBehaviour", "HopperThiefEntityViewConfiguration", 2, "mat_kind_hopperthief",
         {"idleClips": clips("hopperthief", "idle", 1.0, 4, True), "impactClips": clips("hopperthief", "impact", 0.4, 4),
          "counterChangeClips": clips("hopperthief", "counterchange", 0.5, 4), "dropClip": clip("hopperthief", "drop", 0.6)}),
        ("SpawnerTag", "SpawnerBehaviour", "SpawnerEntityViewConfiguration", 2, "mat_kind_spawner",
         {"idleClips": clips("spawner", "idle", 1.0, 4, True), "impactClips": clips("spawner", "impact", 0.4, 4),
          "spawnClip": clip("spawner", "spawn", 0.6), "dropClip": clip("spawner", "drop", 0.5), "leftOrientationX": 5}),
        ("RotatorTag", "RotatorHazardViewBehaviour", "RotatorEntityViewConfiguration", 4, "mat_kind_rotator",
         {"idleClip": clip("rotator", "idle", 1.2, True), "impactClip": clip("rotator", "impact", 0.4),
          "rotateClip": clip("rotator", "rotate", 0.5), "rotatorBubbleMoveDuration": 0.35, "rotatorBubbleMoveEasing": 6}),
        ("StaticBlockerTag", "StaticBlockerBehaviour", "StaticBlockerEntityViewConfiguration", 8, "mat_kind_staticblocker",
         {"idleClip": clip("staticblocker", "idle", 1.0, True), "impactClip": clip("staticblocker", "impact", 0.4)}),
        ("HazardousStateSwitcherTag", "StateSwitcherViewBehaviour", "StateSwitcherEntityViewConfiguration", 4,
         "mat_kind_stateswitcher",
         {"hazardousIdleClip": clip("stateswitcher", "hazardousidle", 1.0, True),
          "hazardousDropClip": clip("stateswitcher", "hazardousdrop", 0.5),
          "hazardousImpactClip": clip("stateswitcher", "hazardousimpact", 0.4),
          "hazardousToStaticClip": clip("stateswitcher", "hazardoustostatic", 0.5),
          "staticIdleClip": clip("stateswitcher", "staticidle", 1.0, True),
          "staticDropClip": clip("stateswitcher", "staticdrop", 0.5),
          "staticImpactClip": clip("stateswitcher", "staticimpact", 0.4),
          "staticToHazardousClip": clip("stateswitcher", "statictohazardous", 0.5), "changeStateDelayMax": 0.3}),
        ("ActiveBlockerTag", "ActiveBlockerBehaviour", "ActiveBlockerEntityViewConfiguration", 4, "mat_kind_activeblocker",
         {"idleClip": clip("activeblocker", "idle", 1.0, True), "impactClip": clip("activeblocker", "impact", 0.4),
          "switchGateDuration": 0.4, "switchGateEasing": linear, "bubbleColorScale": 1.0,
          "bubbleColorDisabled": colour(0.55, 0.55, 0.6), "bubbleColorChangeDuration": 0.3, "bubbleColorChangeEasing": linear}),
        ("HazardousBlockerTag", "HazardousBlockerBehaviour", "HazardousBlockerEntityViewConfiguration", 4,
         "mat_kind_hazardousblocker",
         {"idleClip": clip("hazardousblocker", "idle", 1.0, True), "impactClip": clip("hazardousblocker", "impact", 0.4),
          "dropClip": clip("hazardousblocker", "drop", 0.5)}),
        ("EventCollectibleTag", "CollectibleBubbleViewBehaviour", "CollectibleBubbleEntityViewConfiguration", 4, None,
         {"collectibles": [{"type": 1, "sprite": "tex_collectible_cupcake"}, {"type": 0, "sprite": "tex_collectible_none"}]}),
        ("ColorCopierTag", "ColorCopierViewBehaviour", "ColorCopierEntityViewConfiguration", 4, "mat_kind_colorcopier",
         {"colors": palette(), "colorCopierBubbleMaterial": "mat_kind_colorcopier", "bubbleMaterial": BUBBLE_MATERIAL}),
        ("DurableBubbleTag", "DurableBubbleViewBehaviour", "DurableBubbleEntityViewConfiguration", 8, "mat_kind_durable",
         {"idleCLips": clips("durable", "idle", 1.0, 3, True), "impactCLips": clips("durable", "impact", 0.4, 3),
          "dropClips": clips("durable", "drop", 0.5, 3)}),
        ("HiddenBubbleTag", "HiddenBubbleViewBehaviour", "HiddenBubbleEntityViewConfiguration", 8, "mat_kind_hidden",
         {"colors": palette(), "hiddenBubbleColor": {"bubbleColor": 0, "mainColor": colour(0.78, 0.8, 0.86),
                                                     "altColor": colour(1.0, 1.0, 1.0, 0.0), "coreColor": colour(1.0, 1.0, 1.0, 0.0),
                                                     "shadowColor": colour(0.35, 0.36, 0.4)},
          "hiddenBubbleSwitchDuration": 0.4, "hiddenBubbleSwitchEasing": linear,
          "hiddenBubbleMaterial": "mat_kind_hidden", "bubbleMaterial": BUBBLE_MATERIAL}),
    ]


def picture(name, *layers):
    return {"name": name, "width": 128, "height": 128, "supersample": 4, "layers": list(layers)}


def circle(cx, cy, r, fill):
    return {"shape": "circle", "center": [cx, cy], "radius": r, "fill": {"color": fill}}


def kind_pictures():
    """The kinds' own pictures (a bubble's cell is 128 pixels), drawn with the Unlit program."""
    return [
        picture("tex_kind_hopperthief", circle(64, 64, 56, "#5a3d7a"), circle(44, 56, 12, "#ffffff"), circle(84, 56, 12, "#ffffff"),
                circle(46, 58, 5, "#1a1a1a"), circle(86, 58, 5, "#1a1a1a"),
                {"shape": "rect", "min": [40, 84], "max": [88, 94], "corner": 4, "fill": {"color": "#f0c040"}}),
        picture("tex_kind_spawner", circle(64, 64, 56, "#2f7a4a"), circle(64, 64, 34, "#8fe0a0"),
                {"shape": "star", "center": [64, 64], "outer": 26, "inner": 10, "points": 6, "rotation": 0, "fill": {"color": "#1f4f30"}}),
        picture("tex_kind_rotator", circle(64, 64, 56, "#3a5a8a"),
                {"shape": "ring", "center": [64, 64], "radius": 36, "width": 10, "fill": {"color": "#d0e4ff"}},
                {"shape": "polygon", "points": [[92, 40], [108, 64], [80, 60]], "fill": {"color": "#d0e4ff"}}),
        picture("tex_kind_staticblocker", circle(64, 64, 56, "#6b5a45"), circle(64, 64, 44, "#8a7658"),
                circle(46, 52, 8, "#3a2e22"), circle(82, 58, 10, "#3a2e22"), circle(60, 86, 7, "#3a2e22")),
        picture("tex_kind_stateswitcher", circle(64, 64, 56, "#7a7f8a"),
                {"shape": "star", "center": [64, 64], "outer": 50, "inner": 30, "points": 8, "rotation": 0, "fill": {"color": "#c8ccd4"}},
                circle(64, 64, 22, "#4a4f5a")),
        picture("tex_kind_activeblocker", circle(64, 64, 56, "#ffffff"), circle(64, 64, 40, "#dcdcdc"),
                {"shape": "rect", "min": [58, 14], "max": [70, 114], "corner": 3, "fill": {"color": "#9a9a9a"}}),
        picture("tex_kind_hazardousblocker", circle(64, 64, 44, "#a03030"),
                {"shape": "star", "center": [64, 64], "outer": 60, "inner": 40, "points": 10, "rotation": 0, "fill": {"color": "#d04a3a"}},
                circle(64, 64, 24, "#601818")),
        picture("tex_kind_colorcopier", circle(64, 64, 56, "#f0f0f0"), circle(44, 50, 16, "#f06a62"), circle(84, 50, 16, "#5c95f5"),
                circle(64, 86, 16, "#62cc66")),
        picture("tex_kind_durable", circle(64, 64, 56, "#3f8a3a"),
                {"shape": "ellipse", "center": [44, 50], "radii": [18, 10], "fill": {"color": "#7ad06a"}},
                {"shape": "ellipse", "center": [84, 50], "radii": [18, 10], "fill": {"color": "#7ad06a"}},
                {"shape": "ellipse", "center": [64, 88], "radii": [18, 10], "fill": {"color": "#7ad06a"}}),
        picture("tex_kind_hidden", circle(64, 64, 56, "#b8bcc8"), circle(44, 56, 22, "#d8dce6"), circle(82, 72, 26, "#d0d4de"),
                circle(64, 40, 18, "#e4e8f0")),
        picture("tex_collectible_cupcake",
                {"shape": "polygon", "points": [[38, 70], [90, 70], [82, 104], [46, 104]], "fill": {"color": "#c87a3a"}},
                circle(64, 60, 28, "#f7a6c8"), circle(64, 34, 8, "#e03040")),
        picture("tex_collectible_none", circle(64, 64, 14, "#ffffffa0")),
    ]


def clip_strips():
    """One small data strip per clip of the kinds: the frames' brightness rising, looping clips
    rising and falling."""
    strips = []
    for _, _, _, _, _, fields in kind_views():
        for value in fields.values():
            for entry in value if isinstance(value, list) else [value]:
                if isinstance(entry, dict) and "data" in entry:
                    shade = "#ffffff" if entry["loop"] else "#c0c0c0"
                    strips.append({"name": entry["data"], "width": 16, "height": 4, "supersample": 1,
                                   "layers": [{"shape": "rect", "min": [0, 0], "max": [16, 4], "corner": 0,
                                               "fill": {"color": shade}}]})
    return strips


def colour(r, g, b, a=1.0):
    return {"r": r, "g": g, "b": b, "a": a}


def palette():
    entries = []
    for bubble_colour, (r, g, b) in PALETTE.items():
        entries.append({"bubbleColor": bubble_colour, "mainColor": colour(r, g, b),
                        "altColor": colour(1.0, 1.0, 1.0, 0.0), "coreColor": colour(1.0, 1.0, 1.0, 0.0),
                        "shadowColor": colour(r * 0.45, g * 0.45, b * 0.45)})
    return {"bubbleColorConfigurations": entries}


def largest_board():
    largest = 0
    for path in sorted(glob.glob(os.path.join(ROOT, "content", "commons_levels", "*.json"))):
        with open(path, encoding="utf-8") as source:
            largest = max(largest, len(json.load(source).get("RackEntities", [])))
    return largest


def bubble_radius():
    with open(os.path.join(CONFIG_DIR, "BubbleShooterConfiguration.json"), encoding="utf-8") as source:
        return json.load(source)["bubbleRadius"]


def view_name(tag):
    return tag[:-len("Tag")] + "View"


def template(tag, view_class, material_name=BUBBLE_MATERIAL):
    return node(view_name(tag), layer=LAYERS["BubbleInRack"], components=[
        {"class": "Render.MeshRenderer", "fields": {"material": material_name}},
        {"class": "Physics2D.CircleCollider2D", "fields": {"radius": bubble_radius()}},
        {"class": VIEWS + view_class, "fields": {}}])


def collection():
    entries = []
    for tag, _, config_class, fields, initial in KINDS:
        if initial is None:
            initial = largest_board() + LAUNCHER_SLOTS
            fields = {"colors": palette()}
        config = {"prefab": view_name(tag), "memoryPoolSettings": {"InitialSize": initial, "MaxSize": 512, "ExpandMethod": 0}}
        config.update(fields)
        entries.append({"tag": TAGS + tag, "type": VIEWS + config_class, "config": config})
    for tag, _, config_class, initial, _, fields in kind_views():
        config = {"prefab": view_name(tag), "memoryPoolSettings": {"InitialSize": initial, "MaxSize": 256, "ExpandMethod": 0}}
        config.update(fields)
        entries.append({"tag": TAGS + tag, "type": VIEWS + config_class, "config": config})
    return {"viewConfigs": entries}


def main():
    for tag, view_class, _, _, _ in KINDS:
        write(LEVEL_DIR, view_name(tag), template(tag, view_class))
    write(CONFIG_DIR, "EntityViewConfigurationCollection", collection())
    write(VISUAL_DIR, BUBBLE_MATERIAL, material("Bubble", textures={"_MainTex": "tex_bubble_plain"}))
    for tag, view_class, _, _, material_name, _ in kind_views():
        write(LEVEL_DIR, view_name(tag), template(tag, view_class, material_name or BUBBLE_MATERIAL))
        if material_name:
            write(VISUAL_DIR, material_name, material("Unlit", textures={"_MainTex": material_name.replace("mat_kind_", "tex_kind_")}))
    write(os.path.join(ROOT, "content", "art"), KIND_ART,
          {"bundle": "commons_visual", "images": kind_pictures() + clip_strips()})


if __name__ == "__main__":
    main()
