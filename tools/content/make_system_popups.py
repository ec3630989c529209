#!/usr/bin/env python3
"""Writes the templates of the popups screens raise by class: the error popup (content/resources/,
so it can show before any bundle is loaded; headline, description and one button, the whole canvas
fading as one group) and the generic modal popup (content/commons_ui/; a dimmed fill that closes
it and an empty frame whose "Frame/Content" takes the caller's content) and the rate-the-app
prompt (content/commons_ui/; a rate button, a close button and a dimmed fill that closes it).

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
    for folder, template in ((RESOURCES_DIR, error_popup()), (UI_DIR, generic_modal_popup()), (UI_DIR, app_rating_popup())):
        write_template(folder, template)
    path = os.path.join(ROOT, "apps", "demo", "ui", "popups.json")
    with open(path, "w", encoding="utf-8") as out:
        json.dump(demo_fixture(), out, indent=1, ensure_ascii=False)
        out.write("\n")
    print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
