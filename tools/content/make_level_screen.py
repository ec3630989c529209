#!/usr/bin/env python3
"""Writes the level screen's template to content/commons_ui/BubbleshooterCanvas.json: the level
scene's root screen with its HUD views (the top bar with the game-mode counters, the pause button
and its panel with resume and quit, the power-up panel with four buttons and the view of the
loaded power-up, the character power's charge bar, the score panel with its stars, the low-bubbles
warning, the shot-result flash, the game-mode badge and the panel shown while the app was in the
background). Each view slides in from off-screen and starts hidden; the screen shows them when the
level's intro ends.

Run it after changing the layout and commit its output; the build packs content/ as it stands.

    python3 tools/content/make_level_screen.py

The pictures are flat colour panels drawn by the interface's own images; the same script always
writes the same bytes.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_overlays import (UI, UI_DIR, WHITE, PANEL, BLUE, GREEN, RED, GREY, GOLD, rect, image, label, node, colour, centred,  # noqa: E402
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


def toggle(name, placement, rgba, key, path):
    """A switch with its caption and, at its left, the picture of its state (a tick when on)."""
    state = node("State", [rect((0, 0.5), (0, 0.5), (14, -34), (82, 34)), image(WHITE, raycast=False)])
    text = node("Label", [rect((0, 0), (1, 1), (82, 0), (0, 0)), label("", 40)])
    fields = {"foreground": {"image": {"ref": path + "/State"}, "onSprite": "tex_ui_toggle_on",
                             "offSprite": "tex_ui_toggle_off"}}
    return node(name, [placement, image(rgba), {"class": TOGGLE, "fields": fields}], [state, localised(text, key)])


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
        toggle("Music", rect((0.25, 0.25), (0.49, 0.32)), BLUE, "bs_pause_music", "PauseMenu/PausePanel/Music"),
        toggle("Sound", rect((0.51, 0.25), (0.75, 0.32)), BLUE, "bs_pause_sound", "PauseMenu/PausePanel/Sound"),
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


STAR_THRESHOLDS = 3
DARK = (0.2, 0.2, 0.25, 1)
FADE = "UI.DoBlendableFade"


def fade_to(name, ref, peak, end, duration=0.3):
    """A colour fade of the image at ref, run by the events that call its Do: from its colour to peak,
    then it keeps end."""
    return node(name, [{"class": FADE, "fields": {"image": {"ref": ref}, "duration": duration, "loops": 1,
                                                  "startColor": colour(end), "targetColor": colour(peak)}}])


def fill(name, rgba):
    img = image(rgba, raycast=False)
    img["fields"].update({"type": 2, "fillMethod": 0, "fillAmount": 0})
    return node(name, [rect((0, 0), (1, 1), (8, 8), (-8, -8)), img])


def charge_bar():
    path = "ChargeBar"
    view = {"minFillAmount": 0.0, "maxFillAmount": 1.0,
            "chargeBarButton": {"ref": path}, "activatePanelButton": {"ref": path + "/Ready/Activate"},
            "chargeBubbleTarget": {"ref": path + "/Target"}, "instantFill": {"ref": path + "/InstantFill"},
            "animatedFill": {"ref": path + "/AnimatedFill"}, "borderImage": {"ref": path},
            "chargeLabel": {"ref": path + "/Count"}, "readyOverlay": {"ref": path + "/Ready"},
            "plusOverlay": {"ref": path + "/Plus"}}
    controller = {"chargeBarView": {"ref": path}}
    placement = rect((0.5, 0), (0.5, 0), (-300, 190), (300, 270))
    return node("ChargeBar", [placement, image(PANEL), {"class": "UI.Button", "fields": {}}, slide(0, -500),
                              {"class": UI + "ChargeBarView", "fields": view},
                              {"class": UI + "ChargeBarController", "fields": controller}], [
        fill("InstantFill", (0.55, 0.75, 1, 0.5)),
        fill("AnimatedFill", BLUE),
        caption("0/0", 44, name="Count"),
        node("Plus", [rect((1, 0.5), (1, 0.5), (-70, -30), (-10, 30))], [caption("+", 48)]),
        # Over the bar while the power is ready: a tap uses it.
        node("Ready", [rect()], [button("Activate", rect(), GOLD, "!", 56)], active=False),
        node("Target", [rect((0.5, 0.5), (0.5, 0.5))]),
    ])


def score_panel():
    path = "ScorePanel"
    stars = []
    events = []
    for i in range(STAR_THRESHOLDS):
        stars.append(node("Star%d" % i, [rect((0.55 + 0.15 * i, 0.1), (0.68 + 0.15 * i, 0.9)), image(DARK, raycast=False)]))
        stars.append(fade_to("LightStar%d" % i, path + "/Star%d" % i, WHITE, GOLD))
        events.append([{"ref": path + "/LightStar%d" % i, "method": "Do"}])
    slider = {"class": "UI.Slider", "fields": {"minValue": 0, "maxValue": 1, "value": 0, "interactable": False,
                                               "fillRect": {"ref": path + "/Progress/Fill"}}}
    progress = node("Progress", [rect((0.05, 0.05), (0.5, 0.3)), image(DARK, raycast=False), slider], [
        node("Fill", [rect(), image(GOLD, raycast=False)])])
    fields = {"progressTweenDuration": 0.8, "scoreValue": {"ref": path + "/Score"},
              "progressToMaxStars": {"ref": path + "/Progress"}, "starsReached": events}
    placement = rect((0.55, 1), (0.98, 1), (0, -125), (0, -10))
    return node("ScorePanel", [placement, image(PANEL, raycast=False),
                               {"class": UI + "ScorePanelController", "fields": fields}], [
        node("Score", [rect((0.05, 0.35), (0.5, 0.95)), label("0", 52)]), progress] + stars)


def low_bubbles_warning():
    path = "LowBubblesWarning"
    clear = (0.8, 0.2, 0.1, 0)
    shown = (0.8, 0.2, 0.1, 0.85)
    fields = {"warningText": {"ref": path + "/Text"},
              "warningEnabled": [{"ref": path + "/FadeIn", "method": "Do"}],
              "warningDisabled": [{"ref": path + "/FadeOut", "method": "Do"}]}
    return node(path, [rect((0.15, 0), (0.85, 0), (0, 290), (0, 360)), image(clear, raycast=False),
                       {"class": UI + "LowBubblesWarningController", "fields": fields}], [
        caption("", 40, name="Text"),
        fade_to("FadeIn", path, shown, shown),
        fade_to("FadeOut", path, clear, clear),
    ])


def shot_result_celebration():
    """A flash whose strength grows with the shot's result; a failed or plain shot shows nothing."""
    path = "ShotResultCelebration"
    flashes = [("Good", 2, (0.4, 0.9, 0.4, 0.35)), ("Great", 3, (0.4, 0.7, 1, 0.45)),
               ("Awesome", 4, (1, 0.8, 0.2, 0.55)), ("Best", 5, (1, 0.5, 0.9, 0.65))]
    events = [{"shotResult": value, "eventToInvoke": [{"ref": path + "/" + name, "method": "Do"}]}
              for name, value, _ in flashes]
    children = [fade_to(name, path, rgba, rgba[:3] + (0,), 0.25) for name, _, rgba in flashes]
    return node(path, [rect((0, 0.4), (1, 0.6)), image((1, 1, 1, 0), raycast=False),
                       {"class": UI + "ShotResultCelebrationController", "fields": {"shotResultEvents": events}}], children)


def game_mode_badge():
    """Shown by the badge itself (it starts inactive): the mode's icon and objective text."""
    fields = {"objectiveText": {"ref": "GameModeBadge/Objective"}, "gameModeIcon": {"ref": "GameModeBadge/Icon"}}
    return node("GameModeBadge", [centred(800, 300), image(PANEL, raycast=False),
                                  {"class": UI + "GameModeSwipeView", "fields": fields}], [
        node("Icon", [rect((0.03, 0.1), (0.3, 0.9)), image(GOLD, raycast=False)]),
        node("Objective", [rect((0.33, 0.1), (0.97, 0.9)), label("", 48)]),
    ])


def background_panel():
    """Covers the level while it is paused by the app going to the background; a touch resumes it."""
    return node("AppWentToBackground", [rect(), {"class": UI + "AppWentToBackgroundPanel",
                                                  "fields": {"panel": {"ref": "AppWentToBackground/Panel"}}}], [
        node("Panel", [rect(), image((0, 0, 0, 0.7))], [caption("II", 160)], active=False)])


def level_canvas():
    fields = {"powerupSelection": {"ref": "PowerupSelection"}, "powerUpActive": {"ref": "PowerUpActive"},
              "topBar": {"ref": "TopBar"}, "pauseMenu": {"ref": "PauseMenu"}, "chargeBar": {"ref": "ChargeBar"}}
    return canvas("BubbleshooterCanvas", UI + "BubbleshooterCanvasController",
                  [shot_result_celebration(), score_panel(), top_bar(), low_bubbles_warning(), charge_bar(),
                   power_up_panel(), active_power_up(), game_mode_badge(), pause_menu(), background_panel()], camera=False, controller_fields=fields)


def main():
    os.makedirs(UI_DIR, exist_ok=True)
    with open(os.path.join(UI_DIR, "BubbleshooterCanvas.json"), "w", encoding="utf-8") as out:
        json.dump(level_canvas(), out, indent=1, ensure_ascii=False)
        out.write("\n")


if __name__ == "__main__":
    main()
