#!/usr/bin/env python3
"""Writes the boot screen's template into content/resources/ (read before any bundle is ready):
the version in a corner, the start-up message, a progress bar and its percentage, over the
game's navy background. The bootstrap storyboard names it as the template of its root.

Run it after changing it and commit its output; the build packs content/ as it stands.

    python3 tools/content/make_boot_screen.py
"""
import json
import os

from make_overlays import (GOLD, NAVY, PANEL, RESOURCES_DIR, SOFT_TEXT, UI, WHITE, canvas, caption, centred, image,
                           node, rect)


def boot_screen():
    bar = node("Loading", [centred(800, 48, 0, -200), image(PANEL, raycast=False),
                           {"class": "UI.Slider", "fields": {"minValue": 0, "maxValue": 1, "value": 0, "interactable": False,
                                                             "fillRect": {"ref": "Content/Loading/Fill"}}}],
               [node("Fill", [rect(), image(GOLD, raycast=False)])])
    content = node("Content", [rect(), {"class": "UI.CanvasGroup"}], [
        node("Title", [centred(900, 160, 0, 300), {"class": "UI.Label", "fields": {
            "text": "QB", "fontSize": 120, "color": {"r": 1, "g": 1, "b": 1, "a": 1}, "alignment": 4, "bold": True,
            "raycastTarget": False}}]),
        node("Status", [centred(900, 80, 0, -100), {"class": "UI.Label", "fields": {
            "text": "", "fontSize": 44, "color": {"r": SOFT_TEXT[0], "g": SOFT_TEXT[1], "b": SOFT_TEXT[2], "a": 1},
            "alignment": 4, "bold": False, "raycastTarget": False}}]),
        bar,
        node("Percentage", [centred(400, 70, 0, -290), {"class": "UI.Label", "fields": {
            "text": "", "fontSize": 44, "color": {"r": 1, "g": 1, "b": 1, "a": 1}, "alignment": 4, "bold": True,
            "raycastTarget": False}}]),
        node("Version", [rect((0, 0), (1, 0), (30, 20), (-30, 90)), {"class": "UI.Label", "fields": {
            "text": "", "fontSize": 32, "color": {"r": SOFT_TEXT[0], "g": SOFT_TEXT[1], "b": SOFT_TEXT[2], "a": 1},
            "alignment": 3, "bold": False, "raycastTarget": False}}]),
    ])
    background = node("Background", [rect(), image(NAVY, raycast=False)])
    return canvas("BootstrapScreen", UI + "BootstrapCanvasController", [background, content],
                  camera=False, controller_fields={"contentCanvasGroup": {"ref": "Content"}})


def main():
    os.makedirs(RESOURCES_DIR, exist_ok=True)
    with open(os.path.join(RESOURCES_DIR, "BootstrapScreen.json"), "w", encoding="utf-8") as out:
        json.dump(boot_screen(), out, indent=1, ensure_ascii=False)
        out.write("\n")


if __name__ == "__main__":
    main()
