#!/usr/bin/env python3
"""Writes the templates of the popups screens raise by class: the error popup (content/resources/,
so it can show before any bundle is loaded; headline, description and one button, the whole canvas
fading as one group) and the generic modal popup (content/commons_ui/; a dimmed fill that closes
it and an empty frame whose "Frame/Content" takes the caller's content).

Run it after changing it and commit its output; the build packs content/ as it stands.

    python3 tools/content/make_system_popups.py
"""
from make_overlays import (BLUE, PANEL, RESOURCES_DIR, SOFT_TEXT, UI, UI_DIR, button, canvas, centred, group, image,
                           label, node, rect, transition_data)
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


def main():
    for folder, template in ((RESOURCES_DIR, error_popup()), (UI_DIR, generic_modal_popup())):
        write_template(folder, template)


if __name__ == "__main__":
    main()
