#!/usr/bin/env python3
"""Writes the entity views' templates (content/bubbleshooter/<Kind>View.json), their configuration
collection (content/commons_config/EntityViewConfigurationCollection.json) and the bubble material
(content/commons_visual/mat_bubble.json). Run it after changing them and commit its output; the
build packs content/ as it stands.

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


def template(tag, view_class):
    return node(view_name(tag), layer=LAYERS["BubbleInRack"], components=[
        {"class": "Render.MeshRenderer", "fields": {"material": BUBBLE_MATERIAL}},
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
    return {"viewConfigs": entries}


def main():
    for tag, view_class, _, _, _ in KINDS:
        write(LEVEL_DIR, view_name(tag), template(tag, view_class))
    write(CONFIG_DIR, "EntityViewConfigurationCollection", collection())
    write(VISUAL_DIR, BUBBLE_MATERIAL, material("Bubble", textures={"_MainTex": "tex_bubble_plain"}))


if __name__ == "__main__":
    main()
