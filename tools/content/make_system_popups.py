#!/usr/bin/env python3
"""Writes the templates of the popups screens raise by class: the error popup (content/resources/,
so it can show before any bundle is loaded; headline, description and one button, the whole canvas
fading as one group) and the generic modal popup (content/commons_ui/; a dimmed fill that closes
it and an empty frame whose "Frame/Content" takes the caller's content) and the rate-the-app
prompt (content/commons_ui/; a rate button, a close button and a dimmed fill that closes it) and the
settings popup of the main screen (content/commons_ui/; its switches, account rows, links, support
button, player id and build lines, a close button and a dimmed fill that closes it), and the frames
of the credits, the lives information and the shop popup (content/commons_ui/; a title, a
"Frame/Content" for what the game places there, a close button and a dimmed fill that closes them).

It also writes the fixture of the interface demo's popups page (apps/demo/ui/popups.json): its
storyboard, its animator, the home screen with one button per popup and the modal's sample content.

Run it after changing it and commit its output; the build packs content/ as it stands.

    python3 tools/content/make_system_popups.py
"""
import json
import os

from make_overlays import (BLUE, GOLD, GREEN, GREY, NAVY, PANEL, RED, RESOURCES_DIR, ROOT, SOFT_TEXT, UI, UI_DIR, button,
                           canvas, caption, centred, fade, group, image, label, node, rect, transition_data)
from make_startup_popups import write_template

DIM = (0, 0, 0, 0.6)


def error_popup():
    ok = button("Button", rect((0.5, 0), (0.5, 0), (-220, 40), (220, 170)), BLUE, "", 48)
    ok["children"][0]["name"] = "Text"  # the controller writes the button's text
    frame = node("Frame", [centred(880, 640), image(PANEL)], [
        node("Headline", [rect((0, 1), (1, 1), (20, -170), (-20, -40)), label("", 56)]),
        node("Description", [rect((0, 0.5), (1, 0.5), (30, -70), (-30, 90)), label("", 36, SOFT_TEXT, bold=False)]),
        ok,
    ])
    return canvas("ErrorPopup", UI + "ErrorPopupCanvasController", [
        node("Fill", [rect(), image(DIM), {"class": "UI.Button", "fields": {"transition": 0}}]),
        frame,
    ], extra=[group(), {"class": "UI.CanvasControllerTransitionData", "fields": {
        "backgroundCanvasGroup": {"ref": "."}, "backgroundImage": {"ref": "Fill"}}}])


def generic_modal_popup():
    frame = node("Frame", [centred(900, 1100), image(PANEL), group()], [node("Content", [rect((0, 0), (1, 1), (30, 30),
                                                                                              (-30, -30))])])
    return canvas("GenericModalPopup", UI + "GenericModalPopupCanvasController", [
        node("Fill", [rect(), image(DIM), group(), {"class": "UI.Button", "fields": {"transition": 0}}]),
        frame,
    ], extra=[transition_data("Fill", "Frame")])


def app_rating_popup():
    stars = [node("Star%d" % i, [centred(110, 110, (i - 2) * 140, 50), image(GOLD, raycast=False)]) for i in range(5)]
    frame = node("Frame", [centred(880, 900), image(PANEL), group()], [
        node("Title", [rect((0, 1), (1, 1), (20, -170), (-20, -40)), label("Enjoying QB?", 60)]),
        node("Text", [rect((0, 1), (1, 1), (40, -330), (-40, -180)),
                      label("Tell us what you think: a rating in the store helps us a lot.", 38, SOFT_TEXT, bold=False)]),
        node("Stars", [rect()], stars),
        button("Rate", rect((0.5, 0), (0.5, 0), (-300, 200), (300, 340)), BLUE, "Rate now", 56),
        button("Close", rect((0.5, 0), (0.5, 0), (-300, 40), (300, 160)), GREY, "Not now", 44),
    ])
    return canvas("AppRatingPopup", UI + "AppRatingPopupCanvasController", [
        node("Fill", [rect(), image(DIM), group(), {"class": "UI.Button", "fields": {"transition": 0}}]),
        frame,
    ], extra=[transition_data("Fill", "Frame")], camera=False)


TOGGLE = UI + "ToggleButton"


def settings_row(name, y, title, control, key_text=""):
    """One row of the settings: its title on the left and a switch (its state text inside) on the right."""
    return [node(name + "Title", [rect((0, 1), (0.55, 1), (50, y - 110), (0, y)), label(title, 40, SOFT_TEXT)]),
            node(name, [rect((0.55, 1), (1, 1), (20, y - 110), (-50, y)), image(control), {"class": TOGGLE}],
                 [node("Text", [rect(), label(key_text, 38)])])]


def settings_popup():
    rows = []
    rows += settings_row("Music", -170, "Music", BLUE)
    rows += settings_row("Sound", -300, "Sound", BLUE)
    rows += settings_row("Ads", -430, "Personalised ads", BLUE)
    rows += settings_row("Facebook", -560, "Facebook", BLUE)
    apple = node("AppleRow", [rect()], settings_row("Apple", -690, "Sign in with Apple", BLUE))
    frame = node("Frame", [centred(960, 1500), image(PANEL), group()], rows + [
        node("Title", [rect((0, 1), (1, 1), (20, -150), (-20, -30)), label("Settings", 64)]),
        apple,
        button("Support", rect((0.5, 1), (0.5, 1), (-400, -960), (-10, -840)), GREEN, "Help and FAQ", 40),
        button("Credits", rect((0.5, 1), (0.5, 1), (10, -960), (400, -840)), GREEN, "Credits", 40),
        button("Privacy", rect((0.5, 1), (0.5, 1), (-400, -1090), (-10, -990)), GREY, "Privacy policy", 34),
        button("Terms", rect((0.5, 1), (0.5, 1), (10, -1090), (400, -990)), GREY, "Terms of service", 34),
        node("PlayerId", [rect((0, 0), (1, 0), (30, 300), (-30, 360)), label("", 30, SOFT_TEXT, bold=False)]),
        node("Build", [rect((0, 0), (1, 0), (30, 240), (-30, 300)), label("", 30, SOFT_TEXT, bold=False)]),
        node("Debug", [rect((0, 0), (1, 0), (30, 180), (-30, 240)), label("", 26, SOFT_TEXT, bold=False)]),
        button("Close", rect((0.5, 0), (0.5, 0), (-250, 40), (250, 160)), GREY, "Close", 44),
    ])
    return canvas("SettingsPopup", UI + "MetagameSettingsPopupCanvasController", [
        node("Fill", [rect(), image(DIM), group(), {"class": "UI.Button", "fields": {"transition": 0}}]),
        frame,
    ], extra=[transition_data("Fill", "Frame")], camera=False)


CREDITS = ("Game design and programming\nThe QB team\n\nArt, music and sound\nThe QB studio\n\n"
           "Thank you for playing!")


def frame_popup(name, controller, title, text=""):
    """A frame whose content lives elsewhere: title, content area, close button, dimmed fill."""
    frame = node("Frame", [centred(900, 1300), image(PANEL), group()], [
        node("Title", [rect((0, 1), (1, 1), (20, -160), (-20, -30)), label(title, 64)]),
        node("Content", [rect((0, 0), (1, 1), (40, 200), (-40, -180))],
             [node("Text", [rect(), label(text, 40, SOFT_TEXT, bold=False)])] if text else None),
        button("Close", rect((0.5, 0), (0.5, 0), (-250, 40), (250, 160)), GREY, "Close", 44),
    ])
    return canvas(name, UI + controller, [
        node("Fill", [rect(), image(DIM), group(), {"class": "UI.Button", "fields": {"transition": 0}}]),
        frame,
    ], extra=[transition_data("Fill", "Frame")], camera=False)


def demo_fixture():
    """The popups page: a home screen whose buttons raise each popup, and the modal's content."""
    home = canvas("PopupsHome", None, [
        node("Band", [rect((0, 1), (1, 1), (0, -420), (0, 0)), image(NAVY, raycast=False)]),
        node("Title", [rect((0, 1), (1, 1), (40, -200), (-40, -60)), label("System popups", 72)]),
        node("Status", [rect((0, 1), (1, 1), (40, -330), (-40, -220)), label("Pick a popup", 36, SOFT_TEXT, bold=False)]),
        button("Error", centred(700, 150, 0, 300), RED, "Error popup", 52),
        button("ErrorCustom", centred(700, 150, 0, 100), RED, "Error with texts", 52),
        button("Modal", centred(700, 150, 0, -100), GREEN, "Modal popup", 52),
        button("Rating", centred(700, 150, 0, -300), BLUE, "Rate the app", 52),
    ], camera=False)
    item = node("UnlockedItem", [rect()], [
        node("Title", [rect((0, 1), (1, 1), (0, -140), (0, 0)), label("New item unlocked!", 56)]),
        node("Badge", [centred(320, 320, 0, 80), image(GOLD, raycast=False)], [caption("*", 200, NAVY)]),
        node("Text", [rect((0, 0), (1, 0), (20, 260), (-20, 400)),
                      label("A golden launcher skin is yours. Tap outside to close.", 38, SOFT_TEXT, bold=False)]),
        button("Use", rect((0.5, 0), (0.5, 0), (-260, 60), (260, 200)), GREY, "Got it", 48),
    ])
    storyboard = {"name": "PopupsDemo", "initial": "Home", "initialAnimator": "",
                  "screens": [{"name": "Home", "controller": "Demo.PopupsHome", "template": "PopupsHome"},
                              {"name": "AppRatingPopup", "controller": UI + "AppRatingPopupCanvasController",
                               "template": "AppRatingPopup"}],
                  "edges": [{"id": "Home->AppRatingPopup", "from": "Home", "to": "AppRatingPopup", "animator": "Fade"}]}
    return {"storyboard": storyboard, "animators": {"Fade": fade(0.25)},
            "templates": {"PopupsHome": home, "UnlockedItem": item}}


def main():
    for folder, template in ((RESOURCES_DIR, error_popup()), (UI_DIR, generic_modal_popup()), (UI_DIR, app_rating_popup()),
                             (UI_DIR, settings_popup()),
                             (UI_DIR, frame_popup("CreditsPopup", "CreditsCanvasController", "Credits", CREDITS)),
                             (UI_DIR, frame_popup("LifeInfoPopup", "LifeInfoPopupCanvasController", "Lives")),
                             (UI_DIR, frame_popup("ShopPopup", "ShopPopupCanvasController", "Shop"))):
        write_template(folder, template)
    path = os.path.join(ROOT, "apps", "demo", "ui", "popups.json")
    with open(path, "w", encoding="utf-8") as out:
        json.dump(demo_fixture(), out, indent=1, ensure_ascii=False)
        out.write("\n")
    print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
