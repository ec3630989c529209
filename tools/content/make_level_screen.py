#!/usr/bin/env python3
"""Writes the level screen's template to content/commons_ui/BubbleshooterCanvas.json: the level
scene's root screen with its HUD views (the top bar with the game-mode counters, the pause button
and its panel with resume and quit, the power-up panel with four buttons and the view of the
loaded power-up). Each view slides in from off-screen and starts hidden; the screen shows them when
the level's intro ends.

Run it after changing the layout and commit its output; the build packs content/ as it stands.

    python3 tools/content/make_level_screen.py

The pictures are flat colour panels drawn by the interface's own images; the same script always
writes the same bytes.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_overlays import (UI, UI_DIR, WHITE, PANEL, BLUE, GREEN, RED, GREY, GOLD, rect, image, label, node,  # noqa: E402
                           caption, button, canvas, group)


LOCA_TEXT = "KQ.Lib.Localisation.LocaText"
TOGGLE = UI + "ToggleButton"


def localised(item, key):
    """The node with its label (its own, or its caption's) showing the phrase of a text key."""
    target = item
    if not any(c["class"] == "UI.Label" for c in item["components"]):
        target = item["children"][0]
    target["components"].append({"class": LOCA_TEXT, "fields": {"locaKey": key}})
    return item


def toggle(name, placement, rgba, key):
    return node(name, [placement, image(rgba), {"class": TOGGLE}], [localised(caption("", 40), key)])


def slide(hidden_dx, hidden_dy, show=0.25, hide=0.25):
    return {"class": "UI.SimpleTransition", "fields": {
        "hiddenDelta": {"x": hidden_dx, "y": hidden_dy}, "showDuration": show, "hideDuration": hide, "hideOnAwake": True}}


def top_bar():
    counters = [
        node("PopAll", [rect((0, 0), (0.5, 1)), image(PANEL, raycast=False)], [caption("0", 56, name="Counter")], active=False),
        node("Critters", [rect((0, 0), (0.5, 1)), image(PANEL, raycast=False)], [caption("0/0", 56, name="Counter")], active=False),
        node("Collectibles", [rect((0.5, 0), (1, 1)), image(GOLD, raycast=False)], [caption("0", 56, name="Counter")],
             active=False),
    ]
    fields = {"transparencyAmount": 0.4, "transparencyChangeTime": 0.15, "referenceHeight": 1920,
              "hudContainer": {"ref": "TopBar"},
              "gameModePopEmAllContainer": {"ref": "TopBar/PopAll"},
              "rackEntitiesCounter": {"ref": "TopBar/PopAll/Counter"},
              "gameModeFreeTheCrittersContainer": {"ref": "TopBar/Critters"},
              "crittersCounter": {"ref": "TopBar/Critters/Counter"},
              "eventCollectiblesContainer": {"ref": "TopBar/Collectibles"},
              "collectiblesCounter": {"ref": "TopBar/Collectibles/Counter"}}
    bar_rect = rect((0.1, 1), (0.9, 1), (0, -130), (0, 0))
    bar_rect["fields"]["pivot"] = {"x": 0.5, "y": 1}
    return node("TopBar", [bar_rect, group(), slide(0, 300),
                           {"class": UI + "TopBarView", "fields": fields}], counters)


def pause_menu():
    panel = node("PausePanel", [rect(), image((0, 0, 0, 0.6))], [
        localised(node("Title", [rect((0, 0.6), (1, 0.68)), label("", 80)]), "bs_pause_title"),
        localised(button("Resume", rect((0.25, 0.45), (0.75, 0.52)), GREEN, ""), "bs_pause_continue"),
        localised(button("Quit", rect((0.25, 0.35), (0.75, 0.42)), RED, ""), "bs_pause_quit"),
        toggle("Music", rect((0.25, 0.25), (0.49, 0.32)), BLUE, "bs_pause_music"),
        toggle("Sound", rect((0.51, 0.25), (0.75, 0.32)), BLUE, "bs_pause_sound"),
    ], active=False)
    fields = {"pauseButton": {"ref": "PauseMenu/Pause"}, "resumeButton": {"ref": "PauseMenu/PausePanel/Resume"},
              "quitButton": {"ref": "PauseMenu/PausePanel/Quit"}, "pausePanel": {"ref": "PauseMenu/PausePanel"},
              "pauseTextPanel": {"ref": "PauseMenu/PausePanel/Title"},
              "musicToggleButton": {"ref": "PauseMenu/PausePanel/Music"},
              "sfxToggleButton": {"ref": "PauseMenu/PausePanel/Sound"}}
    return node("PauseMenu", [rect(), slide(0, -400), {"class": UI + "PauseMenuView", "fields": fields}], [
        button("Pause", rect((1, 0), (1, 0), (-160, 40), (-40, 160)), GREY, "II"),
        panel,
    ])


def power_up_button(i):
    """Button i holds power-up type i + 1: a plus sign when the player has none, else the amount."""
    path = "PowerupSelection/PowerUp%d" % i
    fields = {"type": i + 1, "button": {"ref": path}, "plusIconContainer": {"ref": path + "/Plus"},
              "amountContainer": {"ref": path + "/Amount"}, "amountLabel": {"ref": path + "/Amount/Label"},
              "selection": {"ref": "PowerupSelection"}}
    return node("PowerUp%d" % i, [rect((0.02 + 0.12 * i, 0), (0.12 + 0.12 * i, 0), (0, 40), (0, 150)), image(BLUE),
                                  {"class": "UI.Button", "fields": {}}, {"class": UI + "PowerUpButtonView", "fields": fields}], [
        node("Plus", [rect()], [caption("+", 56)]),
        node("Amount", [rect()], [caption("0", 48)], active=False),
    ])


def power_up_panel():
    buttons = [power_up_button(i) for i in range(4)]
    return node("PowerupSelection", [rect(), slide(-600, 0), {"class": UI + "PowerupSelectionView", "fields": {"transition": {"ref": "PowerupSelection"}}}], buttons)


def active_power_up():
    fields = {"transition": {"ref": "PowerUpActive"}, "closeButton": {"ref": "PowerUpActive/Close"}}
    return node("PowerUpActive", [rect((0.02, 0), (0.5, 0), (0, 40), (0, 150)), image(PANEL), slide(-700, 0),
                                  {"class": UI + "PowerUpActiveView", "fields": fields}], [
        caption("", 44, WHITE),
        button("Close", rect((1, 1), (1, 1), (-90, -90), (-10, -10)), GREY, "X", 40),
    ])


def level_canvas():
    fields = {"powerupSelection": {"ref": "PowerupSelection"}, "powerUpActive": {"ref": "PowerUpActive"},
              "topBar": {"ref": "TopBar"}, "pauseMenu": {"ref": "PauseMenu"}}
    return canvas("BubbleshooterCanvas", UI + "BubbleshooterCanvasController",
                  [top_bar(), power_up_panel(), active_power_up(), pause_menu()], camera=False, controller_fields=fields)


def main():
    os.makedirs(UI_DIR, exist_ok=True)
    with open(os.path.join(UI_DIR, "BubbleshooterCanvas.json"), "w", encoding="utf-8") as out:
        json.dump(level_canvas(), out, indent=1, ensure_ascii=False)
        out.write("\n")


if __name__ == "__main__":
    main()
