#!/usr/bin/env python3
"""Writes the templates of the first start's two popups into content/resources/ (they open over
the boot screen, before the player can have any bundle): the age gate, a keypad of the digits 1-9
over 0 (the button named "Frame/Numbers/d" enters d) with delete and continue, and the legal
notice, three link buttons, the agreement toggle and the accept button; and the update prompt the
boot screen opens when the backend asks for a newer client, its one button opening the store page.
The bootstrap storyboard names them as the templates of "AgeVerification", "LegalNotice" and
"AppUpdate".

Run it after changing it and commit its output; the build packs content/ as it stands.

    python3 tools/content/make_startup_popups.py
"""
import json
import os

from make_overlays import (BLUE, GOLD, GREEN, GREY, NAVY, PANEL, RESOURCES_DIR, SOFT_TEXT, WHITE, button, canvas,
                           centred, colour, image, label, node, rect)

FRAME = centred(900, 1400)  # both frames alike, so the gate does not show round the notice
DIM = (0, 0, 0, 0.6)
ROW = (0.22, 0.27, 0.4, 1)


def key_place(digit):
    """The keypad: 1 2 3 / 4 5 6 / 7 8 9 rows, 0 below the 8 (canvas units from the frame's centre)."""
    if digit == 0:
        return 0, -330
    row, column = divmod(digit - 1, 3)
    return (column - 1) * 240, 210 - row * 180


def age_gate():
    keys = [button(str(d), centred(200, 150, *key_place(d)), BLUE, str(d), 72) for d in range(10)]
    frame = node("Frame", [FRAME, image(PANEL)], [
        node("Title", [centred(820, 120, 0, 590), label("How old are you?", 64)]),
        node("Age", [centred(500, 150, 0, 420), image(NAVY, raycast=False), label("", 96)]),
        node("Numbers", [centred(900, 1400)], keys),
        button("Delete", centred(200, 150, 240, -330), GREY, "DEL", 48),
        button("Continue", centred(600, 150, 0, -560), GREEN, "Continue", 60),
    ])
    return canvas("AgeVerificationPopup", None, [node("Fill", [rect(), image(DIM)]), frame], camera=False)


def legal_notice():
    agree = label("I have read and agree", 40)
    agree["fields"]["alignment"] = 3  # left, beside the check box
    toggle = node("Toggle", [centred(760, 110, 0, -330), image(ROW),
                             {"class": "UI.Toggle", "fields": {"graphic": {"ref": "Frame/Toggle/Check"}}}], [
        node("Check", [rect((0, 0.5), (0, 0.5), (24, -30), (84, 30)), image(GOLD)]),
        node("Label", [rect(offset_min=(100, 0)), agree]),
    ])
    accept = button("Accept", centred(600, 150, 0, -500), GREEN, "", 60)
    accept["children"][0]["name"] = "Text"  # the controller writes the wording per age group
    frame = node("Frame", [FRAME, image(PANEL)], [
        node("Title", [centred(820, 120, 0, 540), label("Before you play", 64)]),
        node("Text", [centred(820, 200, 0, 340),
                      label("Please read our privacy policy, terms of service and licence agreement.", 40, SOFT_TEXT,
                            bold=False)]),
        button("Privacy", centred(700, 120, 0, 140), GREY, "Privacy policy", 44),
        button("Terms", centred(700, 120, 0, -10), GREY, "Terms of service", 44),
        button("Eula", centred(700, 120, 0, -160), GREY, "Licence agreement", 44),
        toggle,
        accept,
    ])
    return canvas("LegalNoticePopup", None, [node("Fill", [rect(), image(DIM)]), frame], camera=False)


def update_prompt():
    frame = node("Frame", [centred(900, 800), image(PANEL)], [
        node("Title", [centred(820, 120, 0, 260), label("Update available", 64)]),
        node("Text", [centred(820, 200, 0, 60),
                      label("A new version of QB is ready. Please update the game to keep playing.", 40, SOFT_TEXT,
                            bold=False)]),
        button("Update", centred(600, 150, 0, -230), GREEN, "Update", 60),
    ])
    return canvas("UpdateAppPopup", None, [node("Fill", [rect(), image(DIM)]), frame], camera=False)


def write_template(folder, template):
    """Writes one template as <folder>/<its name>.json."""
    path = os.path.join(folder, template["name"] + ".json")
    with open(path, "w", encoding="utf-8") as out:
        json.dump(template, out, indent=1, ensure_ascii=False)
        out.write("\n")
    print("wrote", os.path.relpath(path))


def main():
    for template in (age_gate(), legal_notice(), update_prompt()):
        write_template(RESOURCES_DIR, template)


if __name__ == "__main__":
    main()
