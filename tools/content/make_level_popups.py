#!/usr/bin/env python3
"""Writes the templates of the popups that end a level to content/commons_ui/: the level-complete
label (a banner that fades in and out, then opens the result popup), the result popup (level name,
score counter, three stars with their mouths, the collected event items and the celebrating
character), the time-up popup and the retry popup (retry and back-to-map buttons).

Run it after changing a layout and commit its output; the build packs content/ as it stands.

    python3 tools/content/make_level_popups.py

The pictures are flat colour panels drawn by the interface's own images; the same script always
writes the same bytes.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_overlays import (UI, UI_DIR, PANEL, BLUE, GREEN, GREY, GOLD, NAVY, SOFT_TEXT, rect, image, label, node,  # noqa: E402
                           colour, centred, button, canvas, group, transition_data)
from make_startup_popups import write_template  # noqa: E402
from make_level_screen import localised  # noqa: E402
from character_view import character_view, shadow_path  # noqa: E402

DIM = (0, 0, 0, 0.6)
EMPTY_STAR = (0.3, 0.32, 0.4, 1)
MOUTH = (0.45, 0.2, 0.1, 1)
GRULK_SHADOW = (0.12, 0.06, 0.22, 0.5)


def fill():
    return node("Fill", [rect(), image(DIM), group()])


def level_complete_popup():
    """The banner fades in after 0.2 s, stays 1.2 s and fades out; its end opens the result."""
    banner = node("Banner", [centred(980, 300), image(GOLD, raycast=False)], [
        localised(node("Title", [rect(), label("", 96, NAVY)]), "bs_levelcomplete_title")])
    view = {"class": "KQ.QB.BubbleShooter.LevelCompletePopupView", "fields": {
        "fadeInDelay": 0.2, "fadeInTime": 0.5, "fadeOutDelay": 1.2, "fadeOutTime": 0.4, "fadeImages": [{"ref": "Label/Banner"}]}}
    return canvas("LevelCompletePopup", UI + "LevelCompletePopupCanvasController",
                  [node("Label", [rect(), view], [banner])],
                  controller_fields={"levelCompletePopupView": {"ref": "Label"}}, camera=False)


def star(i):
    return node("Star%d" % i, [centred(200, 200, (i - 1) * 240, 30 if i == 1 else 0), image(EMPTY_STAR, raycast=False)], [
        node("Mouth", [centred(80, 24, 0, -40), image(MOUTH, raycast=False)])])


def level_result_popup():
    frame = node("Frame", [centred(920, 1300), image(PANEL), group()], [
        node("LevelName", [rect((0, 1), (1, 1), (20, -170), (-20, -40)), label("", 64)]),
        character_view("Grulk", "Frame/Grulk", centred(400, 400, 0, 310)),
        node("Stars", [centred(800, 240, 0, -20)], [star(i) for i in range(3)]),
        node("ScoreCaption", [rect((0, 0), (1, 0), (20, 330), (-20, 400)), label("Score", 40, SOFT_TEXT, bold=False)]),
        node("Score", [rect((0, 0), (1, 0), (20, 220), (-20, 330)), label("0", 96)]),
        node("Collectibles", [rect((0.5, 0), (0.5, 0), (-200, 60), (200, 180))], [
            node("Icon", [centred(100, 100, -110, 0), image(GOLD, raycast=False)]),
            node("Counter", [centred(220, 100, 60, 0), label("0", 64)]),
        ]),
    ])
    fields = {
        "stars": [{"ref": "Frame/Stars/Star%d" % i} for i in range(3)],
        "starMouths": [{"ref": "Frame/Stars/Star%d/Mouth" % i} for i in range(3)],
        "emptyStarColor": colour(EMPTY_STAR), "filledStarColor": colour(GOLD),
        "levelNumberLabel": {"ref": "Frame/LevelName"}, "scoreCounter": {"ref": "Frame/Score"},
        "collectibleContainer": {"ref": "Frame/Collectibles"}, "collectibleCounter": {"ref": "Frame/Collectibles/Counter"},
        "collectibleIcon": {"ref": "Frame/Collectibles/Icon"}, "showGrulk": True, "grulkImage": {"ref": "Frame/Grulk"},
        "grulkRenderer": {"ref": "Frame/Grulk"}, "grulkShadowProjector": {"ref": shadow_path("Frame/Grulk")},
        "dynamicShadowColor": colour(GRULK_SHADOW),
        "delayBeforeAnimationStart": 0.3, "delayToRewardsPopupAutoClose": 2.0, "scoreCounterTime": 1.2,
        "collectiblesCounterTime": 1.0, "delayAfterScoreAnimationToStarsAnimation": 0.5,
        "delayBetweenStarsAppearAnimation": 0.25, "starShrinkTime": 0.3, "starGrowTime": 0.4,
        "starShrinkEase": 4, "starGrowEase": 23,
        "countersAnimationCurve": {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 2},
                                            {"time": 1, "value": 1, "inTangent": 0, "outTangent": 0}]},
    }
    return canvas("LevelResultPopup", UI + "LevelResultPopupCanvasController", [fill(), frame],
                  extra=[transition_data("Fill", "Frame")], controller_fields=fields, camera=False)


def time_up_popup():
    frame = node("Frame", [centred(880, 420), image(PANEL), group()], [
        localised(node("Title", [rect((0, 0), (1, 1), (20, 20), (-20, -20)), label("", 80)]), "bs_timeup_title")])
    return canvas("TimeUpPopup", UI + "TimeUpPopupCanvasController", [fill(), frame], extra=[transition_data("Fill", "Frame")],
                  camera=False)


def retry_popup():
    frame = node("Frame", [centred(880, 640), image(PANEL), group()], [
        localised(node("Title", [rect((0, 1), (1, 1), (20, -170), (-20, -40)), label("", 60)]), "bs_retry_title"),
        localised(node("Text", [rect((0, 0.5), (1, 0.5), (30, -60), (-30, 100)), label("", 38, SOFT_TEXT, bold=False)]),
                  "bs_retry_text"),
        localised(button("Retry", rect((0.5, 0), (0.5, 0), (20, 40), (400, 170)), GREEN, "", 48), "bs_retry_retry"),
        localised(button("Cancel", rect((0.5, 0), (0.5, 0), (-400, 40), (-20, 170)), GREY, "", 44), "bs_retry_cancel"),
    ])
    return canvas("RetryPopup", UI + "RetryPopupCanvasController", [fill(), frame], extra=[transition_data("Fill", "Frame")],
                  camera=False)


OFFER_ROW = (0.2, 0.22, 0.3, 1)


def desperate_buy_popup():
    """The continue offer: headline, the type's picture, "+N", the description, the row of extra
    items (a plus sign and two lines of three), play on with its coin price, the video and the
    refusal, which opens the retry popup."""
    row = node("Row", [centred(820, 300, 0, -150),
                       {"class": UI + "DesperateBuyContentController", "fields": {
                           "plusItem": {"ref": "Frame/Row/Plus"}, "itemContainers": [{"ref": "Frame/Row/Line0"}, {"ref": "Frame/Row/Line1"}],
                           "itemsInRow": 3, "itemsScale": 0.9}}], [
        node("Plus", [centred(80, 80, -360, 0), label("+", 72, GOLD)]),
        node("Line0", [centred(600, 140, 40, 70)]),
        node("Line1", [centred(600, 140, 40, -70)]),
    ])
    play_on = button("PlayOn", rect((0.5, 0), (0.5, 0), (-300, 190), (300, 320)), GREEN, "", 56)
    play_on["children"] = [node("Cost", [rect(), label("", 60)])]
    frame = node("Frame", [centred(920, 1400), image(PANEL), group()], [
        node("Headline", [rect((0, 1), (1, 1), (20, -160), (-20, -40)), label("", 64)]),
        node("Picture", [centred(260, 260, -200, 380), image((1, 1, 1, 1), raycast=False)]),
        node("Amount", [centred(320, 160, 150, 380), label("", 110, GOLD)]),
        node("Description", [rect((0, 0.5), (1, 0.5), (40, 20), (-40, 180)), label("", 40, SOFT_TEXT, bold=False)]),
        row,
        play_on,
        localised(button("WatchAd", rect((0.5, 0), (0.5, 0), (-300, 60), (-10, 170)), BLUE, "", 38), "bs_desperatebuy_watchad"),
        localised(button("Close", rect((0.5, 0), (0.5, 0), (10, 60), (300, 170)), GREY, "", 38), "bs_desperatebuy_nothanks"),
    ])
    fields = {
        "headlineText": {"ref": "Frame/Headline"}, "amountToGrantText": {"ref": "Frame/Amount"},
        "descriptionText": {"ref": "Frame/Description"}, "costText": {"ref": "Frame/PlayOn/Cost"},
        "playOnButton": {"ref": "Frame/PlayOn"}, "watchAdButton": {"ref": "Frame/WatchAd"},
        "closeButton": {"ref": "Frame/Close"}, "closeTransition": "DesperateBuy->Retry",
        "image": {"ref": "Frame/Picture"}, "desperateBuyContentController": {"ref": "Frame/Row"},
        "desperateBuyTypeSprites": [{"desperateBuyType": 1, "sprite": "offer_bubbles"}, {"desperateBuyType": 2, "sprite": "offer_time"}],
    }
    return canvas("DesperateBuyPopup", UI + "DesperateBuyPopupCanvasController", [fill(), frame],
                  extra=[transition_data("Fill", "Frame")], controller_fields=fields, camera=False)


def row_item(name, view, with_border):
    """An item of the offer's row: its picture (inside a border for a character power) and "x{0}"."""
    children = [node("Icon", [centred(110, 110, 0, 10), image(GOLD, raycast=False)]),
                node("Amount", [rect((0, 0), (1, 0), (0, -10), (0, 40)), label("", 34)])]
    fields = {"icon": {"ref": "Icon"}, "amount": {"ref": "Amount"}}
    if with_border:
        children.insert(0, node("Border", [centred(130, 130, 0, 10), image(OFFER_ROW, raycast=False)]))
        fields["borderImage"] = {"ref": "Border"}
    item = node(name, [centred(150, 140), {"class": UI + view, "fields": fields}], children)
    item["layer"] = 5  # the interface's layer, as the popup it goes into
    return item


def decorative_power_up(i):
    """The purchase popup's button of power-up type i + 1, the frame behind the offered power-up's
    icon (only the offered one is shown)."""
    path = "Frame/PowerUps/PowerUp%d" % i
    return node("PowerUp%d" % i, [centred(200, 200), image(BLUE), {"class": "UI.Button", "fields": {}},
                                  {"class": UI + "PowerUpButtonView", "fields": {"type": i + 1, "button": {"ref": path}}}])


def power_up_buy_popup():
    """The power-up purchase: the power-up's picture, name and description, "xN" and the buy
    button with its coin price; the close button and the back button leave without buying."""
    buy = button("Buy", rect((0.5, 0), (0.5, 0), (-260, 60), (260, 190)), GREEN, "", 56)
    buy["children"] = [node("Cost", [rect(), label("", 60)])]
    frame = node("Frame", [centred(900, 1100), image(PANEL), group()], [
        node("Name", [rect((0, 1), (1, 1), (20, -160), (-20, -40)), label("", 64)]),
        node("PowerUps", [centred(200, 200, -120, 230)], [decorative_power_up(i) for i in range(4)]),
        node("Icon", [centred(150, 150, -120, 230), image((1, 1, 1, 1), raycast=False)]),
        node("Amount", [centred(260, 140, 160, 230), label("", 96, GOLD)]),
        node("Description", [rect((0, 0.5), (1, 0.5), (40, -140), (-40, 20)), label("", 40, SOFT_TEXT, bold=False)]),
        buy,
        button("Close", rect((1, 1), (1, 1), (-130, -130), (-30, -30)), GREY, "X", 48),
    ])
    fields = {
        "nameText": {"ref": "Frame/Name"}, "descriptionText": {"ref": "Frame/Description"},
        "powerupsToBuyAmountText": {"ref": "Frame/Amount"}, "costText": {"ref": "Frame/Buy/Cost"},
        "powerUpIcon": {"ref": "Frame/Icon"}, "buyButton": {"ref": "Frame/Buy"}, "closeButton": {"ref": "Frame/Close"},
        "powerUpButtons": [{"ref": "Frame/PowerUps/PowerUp%d" % i} for i in range(4)],
    }
    return canvas("PowerUpBuyPopup", UI + "PowerUpBuyPopupCanvasController", [fill(), frame],
                  extra=[transition_data("Fill", "Frame")], controller_fields=fields, camera=False)


def main():
    for template in (level_complete_popup(), level_result_popup(), time_up_popup(), retry_popup(), desperate_buy_popup(),
                     power_up_buy_popup()):
        write_template(UI_DIR, template)
    level_dir = os.path.join(os.path.dirname(UI_DIR), "bubbleshooter")
    write_template(level_dir, row_item("DesperateBuyGrulkPowerItem", "GrulkPowerBuyView", True))
    write_template(level_dir, row_item("DesperateBuyPowerUpItem", "PowerUpBuyView", False))


if __name__ == "__main__":
    main()
