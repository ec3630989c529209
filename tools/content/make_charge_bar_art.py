#!/usr/bin/env python3
"""Writes the art recipes of the level's charge bar into content/art/charge_bar.json (bundle
commons_ui): per bubble colour the bar's fill, its second fill, its border, the power fills and the
colour's bubble icon, and one icon per character power; the names are those
content/commons_config/GrulksPowerHudConfiguration.json gives. The build draws them (tools/artgen).

    python3 tools/content/make_charge_bar_art.py
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "content", "art", "charge_bar.json")

# Colour name -> (base, light, dark), as the bubbles show them.
COLOURS = {
    "blue": ("#3f7fe8", "#8db5f5", "#21468c"),
    "green": ("#47b84f", "#94dc98", "#25682a"),
    "purple": ("#9b59d0", "#c9a0eb", "#552d78"),
    "red": ("#e4493f", "#f19a94", "#86231d"),
    "yellow": ("#f2c531", "#f9e28f", "#8f7013"),
    "orange": ("#f28a2b", "#f8bf88", "#8f4c11"),
}
WHITE = "#ffffffff"
INK = "#2b2f45ff"


def rect(x0, y0, x1, y1, colour, corner=0):
    layer = {"shape": "rect", "min": [x0, y0], "max": [x1, y1], "fill": {"color": colour}}
    if corner:
        layer["corner"] = corner
    return layer


def circle(cx, cy, r, colour):
    return {"shape": "circle", "center": [cx, cy], "radius": r, "fill": {"color": colour}}


def star(cx, cy, outer, inner, points, colour, rotation=0):
    return {"shape": "star", "center": [cx, cy], "outer": outer, "inner": inner, "points": points, "rotation": rotation,
            "fill": {"color": colour}}


def stroke(points, width, colour):
    return {"shape": "stroke", "points": points, "width": width, "fill": {"color": colour}}


def picture(name, width, height, layers):
    return {"name": name, "width": width, "height": height, "supersample": 4, "layers": layers}


def bar(name, colour, highlight):
    """A rounded bar fill with a lighter band along its top."""
    return picture(name, 256, 32, [rect(0, 0, 256, 32, colour, 14), rect(8, 4, 248, 11, highlight, 4)])


def border(name, colour):
    """The bar's frame: four rounded edges around an empty middle."""
    return picture(name, 256, 40, [rect(0, 0, 256, 6, colour, 3), rect(0, 34, 256, 40, colour, 3),
                                   rect(0, 0, 6, 40, colour, 3), rect(250, 0, 256, 40, colour, 3)])


def power_icons():
    centre = 32
    marks = {
        "fairy": [star(centre, centre, 20, 8, 5, INK)],
        "verticalblast": [rect(26, 8, 38, 56, INK, 4)],
        "horizontalblast": [rect(8, 26, 56, 38, INK, 4)],
        "diamondblast": [star(centre, centre, 22, 14, 4, INK)],
        "clusterpop": [circle(22, 24, 9, INK), circle(42, 24, 9, INK), circle(32, 42, 9, INK)],
        "hazardhunter": [star(centre, 34, 22, 10, 3, INK)],
        "linker": [circle(18, 32, 9, INK), circle(46, 32, 9, INK), stroke([[18, 32], [46, 32]], 5, INK)],
    }
    return [picture("icon_grulkpower_" + power, 64, 64, [circle(centre, centre, 30, WHITE)] + layers)
            for power, layers in marks.items()]


def images():
    result = []
    for name, (base, light, dark) in COLOURS.items():
        result += [
            bar("chargebar_fill_" + name, base, light),
            bar("chargebar_fill2_" + name, light, WHITE),
            border("chargebar_border_" + name, dark),
            bar("chargebar_power_" + name, light, WHITE),
            bar("chargebar_power2_" + name, WHITE, light),
            picture("icon_bubble_" + name, 64, 64, [circle(32, 32, 29, dark), circle(32, 32, 25, base), circle(24, 23, 7, light)]),
        ]
    return result + power_icons()


def main():
    with open(OUT, "w", encoding="utf-8") as out:
        json.dump({"bundle": "commons_ui", "images": images()}, out, indent=1)
        out.write("\n")
    print("wrote", os.path.relpath(OUT))


if __name__ == "__main__":
    main()
