#!/usr/bin/env python3
"""Writes the level tutorial's templates into content/commons_ui/: the dialog (a message box with
its "continue" hint, the focus mask and the pointing arrow), the feature popup (headline,
description, a content root and a close button), the background shade, one content picture per
lesson (an aiming finger and line, a bounce off the wall, a swap tap, the critters to free, and so
on), the power-up presentation (a darkened background and the flying icon) and the focus mask's
material "mat_ftue_mask".

Run it after changing it and commit its output; the build packs content/ as it stands.

    python3 tools/content/make_tutorial_screens.py
"""
import json
import os

from make_overlays import (BLUE, GOLD, GREEN, GREY, NAVY, PANEL, RED, SOFT_TEXT, UI_DIR, WHITE, button, canvas,
                           centred, colour, image, label, node, rect)
from make_startup_popups import write_template
from character_view import character_view

FTUE = "KQ.QB.FTUE."
SHADE = (0, 0, 0, 0.6)
PURPLE = (0.6, 0.35, 0.85, 1)
ORANGE = (0.95, 0.55, 0.2, 1)
BROWN = (0.45, 0.35, 0.25, 1)


def dot(name, size, dx, dy, rgba):
    return node(name, [centred(size, size, dx, dy), image(rgba, raycast=False)])


# The focus mask's material: the screen shaded with _Color (the panel sets it to its
# backgroundColor) except a round hole at _Center, as wide as the image colour's alpha says.
MASK_MATERIAL = "mat_ftue_mask"


def mask_material():
    return {"program": "FtueMask", "blend": 0, "colors": {"_Color": {"r": SHADE[0], "g": SHADE[1], "b": SHADE[2], "a": SHADE[3]}},
            "vectors": {"_Center": {"x": 0.5, "y": 0.5, "z": 0.0, "w": 0.0}}}


def mask_image():
    graphic = image((1, 1, 1, 0), raycast=False)
    graphic["fields"]["material"] = MASK_MATERIAL
    return graphic


def dialog():
    panel = {"class": FTUE + "FTUEDialogPanel", "fields": {
        "messageText": {"ref": "Panel/Anchor/Box/Message"}, "continueText": {"ref": "Panel/Anchor/Box/Continue"},
        "backgroundWithMask": {"ref": "Panel/Mask"}, "dialogAnchor": {"ref": "Panel/Anchor"},
        "pointingArrow": {"ref": "Panel/Arrow"}, "backgroundColor": colour(SHADE), "maskTweenDuration": 0.5}}
    # The arrow is placed in canvas units from the screen's lower left corner.
    arrow = node("Arrow", [rect((0, 0), (0, 0), (-45, -60), (45, 60)), image(GOLD, raycast=False)], [
        node("Tip", [centred(40, 40, 0, -70), image(GOLD, raycast=False)])], active=False)
    box = node("Box", [centred(900, 420), image(PANEL, raycast=False)], [
        node("Message", [rect((0, 0.3), (1, 1), (40, 0), (-40, -30)), label("", 48)]),
        node("Continue", [rect((0, 0), (1, 0.3), (40, 20), (-40, 0)), label("", 36, SOFT_TEXT, bold=False)], active=False),
    ])
    children = [node("Panel", [rect(), panel], [
        node("Mask", [rect(), mask_image()], active=False),
        node("Anchor", [centred(900, 420)], [box]),
        arrow,
    ])]
    result = canvas("FTUEMessageCanvas", FTUE + "FTUEMessageCanvasController", children, camera=False,
                    controller_fields={"dialogPanel": {"ref": "Panel"}}, sorting=10)
    # Added as a child of another screen, the dialog fills that screen's rectangle.
    result["components"][0] = rect()
    return result


def character():
    """The popup's character at the frame's lower left: the first character's model, which greets
    the player when the popup has appeared (EnterFTUE) and stops when it closes (ExitFTUE)."""
    return character_view("Character", "Frame/Character", centred(300, 300, -370, -540), grulk=1)


def popup():
    frame = node("Frame", [centred(940, 1240), image(PANEL)], [
        node("Headline", [centred(860, 120, 0, 540), label("", 64)]),
        node("Content", [centred(800, 640, 0, 120), image(NAVY, raycast=False)]),
        node("Description", [centred(860, 220, 0, -340), label("", 40, SOFT_TEXT, bold=False)]),
        button("Close", centred(520, 140, 0, -530), GREEN, "OK", 60),
        character(),
    ])
    fields = {"closeButton": {"ref": "Frame/Close"}, "headline": {"ref": "Frame/Headline"},
              "description": {"ref": "Frame/Description"}, "contentRoot": {"ref": "Frame/Content"},
              "grulkRenderer": {"ref": "Frame/Character"},
              "introDelay": 0.3, "outroDelay": 0.3}
    return canvas("FTUEPopupCanvas", FTUE + "FTUEPopupCanvasController", [node("Fill", [rect(), image(SHADE)]), frame],
                  camera=False, controller_fields=fields, sorting=20)


def shade():
    return canvas("FTUEBackgroundShadeCanvas", FTUE + "FTUEBackgroundShadeCanvasController",
                  [node("Shade", [rect(), image(SHADE)])], camera=False)


def picture(name, parts, caption_text):
    """A content template: the lesson's picture in the popup's 800 x 640 content root."""
    return node(name, [rect()], parts + [node("Caption", [centred(760, 80, 0, -270), label(caption_text, 36, WHITE)])])


def bubbles_row(y, colours, size=80):
    return [dot("Bubble%d" % i, size, -280 + i * 90, y, c) for i, c in enumerate(colours)]


def aim():
    line = [dot("Line%d" % i, 16, 0, -120 + i * 50, WHITE) for i in range(6)]
    return picture("FTUEPopupContentAim", bubbles_row(230, [RED, BLUE, GREEN, RED, GOLD, BLUE, RED]) + line + [
        dot("Shot", 80, 0, -190, RED), node("Finger", [centred(50, 110, 70, -200), image(SOFT_TEXT, raycast=False)])],
        "Drag to aim, let go to shoot")


def bounce():
    path = [dot("Path%d" % i, 16, -150 - i * 45, -150 + i * 55, WHITE) for i in range(5)]
    path += [dot("Back%d" % i, 16, -330 + i * 45, 130 + i * 40, WHITE) for i in range(3)]
    return picture("FTUEPopupContentBounce", [node("Wall", [centred(20, 600, -370, 0), image(GREY, raycast=False)])] +
                   bubbles_row(230, [BLUE, BLUE, RED, GREEN, GOLD, RED, GREEN]) + path + [dot("Shot", 80, -150, -190, BLUE)],
                   "Bounce shots off the walls")


def swap():
    return picture("FTUEPopupContentSwap", [dot("Current", 110, -90, -60, RED), dot("Next", 80, 90, -80, BLUE),
                                            node("Arrow", [centred(120, 20, 0, 40), image(GOLD, raycast=False)]),
                                            node("Finger", [centred(50, 110, 90, -170), image(SOFT_TEXT, raycast=False)])],
                   "Tap the launcher to swap bubbles")


def critters():
    return picture("FTUEPopupContentGMCritter", bubbles_row(200, [GREEN, RED, GREEN, BLUE, GREEN, RED, GREEN]) +
                   [dot("Critter%d" % i, 60, -200 + i * 200, 200, ORANGE) for i in range(3)] +
                   [dot("Freed", 70, 0, -60, ORANGE)], "Free the critters from their bubbles")


def charge():
    return picture("FTUEPopupContentGrulkPowerCharge", [
        node("Bar", [centred(600, 60, 0, 60), image(GREY, raycast=False)],
             [node("Fill", [rect((0, 0), (0.7, 1)), image(PURPLE, raycast=False)])]),
        dot("Power", 110, 0, -100, PURPLE)], "Pop bubbles to charge the character's power")


def escort():
    return picture("FTUEPopupContentGMEscort", bubbles_row(-20, [RED, GREEN, BLUE, GOLD, RED, GREEN, BLUE]) + [
        dot("Friend", 100, 0, 200, ORANGE), node("Ground", [centred(700, 20, 0, -110), image(BROWN, raycast=False)])],
        "Clear the way and bring your friend down")


def blocker():
    return picture("FTUEPopupContentHazardStaticBlocker", bubbles_row(200, [RED, GREY, BLUE, GREY, GREEN, GREY, RED]) + [
        node("Stone", [centred(100, 100, 0, 20), image(GREY, raycast=False)])], "Stones cannot be popped: drop them")


def power_line():
    return picture("FTUEPopupContentGrulkPowerSpawnHorizontalLine",
                   bubbles_row(100, [PURPLE] * 7) + [dot("Power", 100, 0, -100, PURPLE)], "This power clears a whole row")


def power_diamond():
    return picture("FTUEPopupContentGrulkPowerSpawnDiamond",
                   [dot("Diamond%d" % i, 70, dx, dy, PURPLE) for i, (dx, dy) in
                    enumerate([(0, 220), (-90, 120), (90, 120), (0, 20)])] + [dot("Power", 100, 0, -120, PURPLE)],
                   "Shoot the power bubbles to set them off")


def time_attack():
    return picture("FTUEPopupContentGMTimeAttack", [dot("Clock", 200, 0, 80, GOLD),
                                                    node("Hand", [centred(12, 90, 0, 115), image(NAVY, raycast=False)])],
                   "Pop as many bubbles as you can before time runs out")


def power_up_present():
    view = {"class": FTUE + "FTUEPowerUpPresentView", "fields": {
        "backgroundImage": {"ref": "Background"}, "powerupRectTransform": {"ref": "Icon"}, "powerUpIcon": {"ref": "Icon"}}}
    return node("FTUEPowerUpPresent", [rect(), view], [
        node("Background", [rect(), image((0, 0, 0, 0.7), raycast=False)]),
        node("Icon", [centred(260, 260), image(WHITE, raycast=False)]),
    ])


def main():
    for template in (dialog(), popup(), shade(), aim(), bounce(), swap(), critters(), charge(), escort(), blocker(),
                     power_line(), power_diamond(), time_attack(), power_up_present()):
        write_template(UI_DIR, template)
    path = os.path.join(UI_DIR, MASK_MATERIAL + ".json")
    with open(path, "w", encoding="utf-8") as out:
        json.dump(mask_material(), out, indent=1)
        out.write("\n")
    print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
