#!/usr/bin/env python3
"""Writes the metagame HUD's widget templates to content/commons_ui/, one file each, for the
screens to nest or instantiate:

- HudCoinCounter, HudXpBar, HudLivesCounter: the three counters of the top bar, each with its
  fly-to target, the particle emitter its rewards fly from (placed below the bar; a screen moves
  it) and the label showing the amount in flight;
- HudNotificationBadge: the red badge with its count;
- HudLockPanel: the lock over a locked item;
- HudNavigationItem and HudShopItem: an item of the bottom navigation bar with its lock and badge;
  the Shop item adds the gold highlight and the tooltip above it;
- HudChapterBar and HudChapterCard: the chapter's character progress and the chapter's card;
- HudDifficultyTag (the view that picks its tag), HudDifficultyTagHard, HudDifficultyTagSuperHard.

Every size is in the 1080 x 1920 reference layout; each root is centred on its parent, so a screen
places a widget by setting its root's rectangle. Run it after changing them and commit its output;
the build packs content/ as it stands.

    python3 tools/content/make_hud_widgets.py

The pictures are flat colour panels drawn by the interface's own images; the same script always
writes the same bytes.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_overlays import UI, UI_DIR, WHITE, PANEL, GOLD, GREY, RED, centred, rect, image, label, node  # noqa: E402

DOOBERING = UI + "Doobering."
COIN_GOLD = (0.85, 0.62, 0.1, 1)
XP_BLUE = (0.2, 0.55, 0.95, 1)
BAR_BACK = (0.05, 0.07, 0.12, 1)
BAR_GREEN = (0.3, 0.85, 0.35, 1)
HEART_RED = (0.9, 0.2, 0.3, 1)
BADGE_RED = (0.95, 0.1, 0.15, 1)
LOCK_GREY = (0.1, 0.1, 0.14, 0.75)


def ref(path):
    return {"ref": path}


def text(name, placement, content, size, rgba=WHITE):
    return node(name, [placement, label(content, size, rgba)])


def target(name, dx, dy):
    return node(name, [centred(10, 10, dx, dy), {"class": DOOBERING + "DooberTarget"}])


def emitter(name, rgba, dx, dy):
    """The particles a reward flies as: nothing plays until a flight asks for its count."""
    system = {"class": "Render.ParticleSystem", "fields": {
        "playOnAwake": False, "looping": False, "rateOverTime": 0, "shape": 1, "radius": 30,
        "startSpeed": {"min": 80, "max": 160}, "startLifetime": {"min": 1, "max": 1.6},
        "startSize": {"min": 34, "max": 44}, "startRotation": {"min": 0, "max": 90},
        "startColor": {"r": rgba[0], "g": rgba[1], "b": rgba[2], "a": rgba[3]}, "maxParticles": 64}}
    return node(name, [centred(10, 10, dx, dy), system, {"class": DOOBERING + "ParticlesMonitor"},
                       {"class": DOOBERING + "ParticleGraphicWithData"}, {"class": DOOBERING + "DooberEmitter"}])


def coin_counter():
    fields = {"counterUpdateAnimationDuration": 0.5, "counterLabel": ref("Coins"), "emitterLabel": ref("Flying"),
              "dooberEmitter": ref("Flight"), "dooberTarget": ref("Target")}
    return node("CoinCounter", [centred(280, 110), image(COIN_GOLD, raycast=False),
                                {"class": UI + "CurrencyDisplayView", "fields": fields},
                                {"class": UI + "CurrencyDisplayViewController"}], [
        text("Coins", rect(), "", 56),
        target("Target", 0, 0),
        emitter("Flight", (1, 0.82, 0.1, 1), 0, -740),
        text("Flying", centred(300, 80, 0, -600), "", 44),
    ])


def xp_bar():
    fields = {"progressSliderMinValue": 0, "progressSliderMaxValue": 1, "progressSlider": ref("Bar"),
              "levelLabel": ref("LevelBadge/Level"), "emitterLabel": ref("Flying"), "dooberEmitter": ref("Flight"),
              "dooberTarget": ref("Target"), "fullBarOverlay": ref("FullBar")}
    slider = {"class": "UI.Slider", "fields": {"minValue": 0, "maxValue": 1, "value": 0, "interactable": False,
                                                "fillRect": ref("Bar/Fill")}}
    return node("XPBar", [centred(340, 110), {"class": UI + "LevelView", "fields": fields},
                          {"class": UI + "LevelViewController"}], [
        node("LevelBadge", [centred(100, 100, -170, 0), image(XP_BLUE, raycast=False)], [text("Level", rect(), "", 52)]),
        node("Bar", [centred(260, 44, 20, 0), image(BAR_BACK, raycast=False), slider],
             [node("Fill", [rect(), image(BAR_GREEN, raycast=False)])]),
        node("FullBar", [centred(270, 60, 20, 0), image(GOLD, raycast=False)],
             [text("LevelUp", rect(), "LEVEL UP!", 40, (0.35, 0.15, 0, 1))]),
        target("Target", -170, 0),
        emitter("Flight", (0.4, 0.75, 1, 1), -20, -740),
        text("Flying", centred(300, 80, -20, -600), "", 44),
    ])


def lives_counter():
    fields = {"maxDooberObjects": 50, "lifesCounter": ref("Heart/Count"), "lifesCounterObject": ref("Heart"),
              "lifesTimer": ref("Timer"), "lifesTimerObject": ref("Timer"), "lifesFullText": ref("Full"),
              "lifesFullTextObject": ref("Full"), "icon": ref("Heart"), "emitterLabel": ref("Flying"),
              "dooberEmitter": ref("Flight"), "dooberTarget": ref("Target")}
    return node("LivesCounter", [centred(300, 110), {"class": UI + "LifeView", "fields": fields}], [
        node("Heart", [centred(100, 100, -95, 0), image(HEART_RED, raycast=False)], [text("Count", rect(), "", 52)]),
        text("Timer", centred(200, 80, 50, 0), "", 36),
        text("Full", centred(200, 80, 50, 0), "Full", 40),
        target("Target", -95, 0),
        emitter("Flight", (1, 0.35, 0.45, 1), 0, -740),
        text("Flying", centred(300, 80, 0, -600), "", 44),
    ])


def badge(dx=0, dy=0, at=""):
    """References are paths from the template's root: at is the badge's own path inside it."""
    fields = {"hidden": False, "container": ref(at + "Mark"), "counter": ref(at + "Mark/Count")}
    return node("Badge", [centred(70, 70, dx, dy), {"class": UI + "NotificationBadge", "fields": fields}], [
        node("Mark", [rect(), image(BADGE_RED, raycast=False)], [text("Count", rect(), "", 44)], active=False),
    ])


def lock_panel(name="LockPanel"):
    """Shown over a locked item; its animator (when a screen adds one) plays "Unlock"."""
    return node(name, [rect(), image(LOCK_GREY), {"class": UI + "LockPanelView"}],
                [text("Locked", rect(), "LOCKED", 34, (0.85, 0.88, 0.95, 1))], active=False)


def item_children(caption):
    return [text("Label", rect(), caption, 40), lock_panel("Lock"), badge(68, 68, "Badge/")]


def navigation_item():
    fields = {"button": ref("."), "lockPanel": ref("Lock")}
    return node("NavigationItem", [centred(206, 200), image(GREY), {"class": "UI.Button", "fields": {}},
                                   {"class": UI + "MetaHudBottomNavBarItemView", "fields": fields}], item_children(""))


def shop_item():
    fields = {"button": ref("."), "lockPanel": ref("Lock"), "goldHighlight": ref("GoldHighlight"),
              "tooltip": ref("Tooltip")}
    tooltip = node("Tooltip", [centred(240, 70, 0, 150), image(PANEL, raycast=False),
                               {"class": UI + "MetaHudTooltipView", "fields": {"textBorders": 24, "label": ref("Tooltip/Label")}}],
                   [text("Label", rect(), "", 34)], active=False)
    highlight = node("GoldHighlight", [centred(226, 220), image(GOLD, raycast=False)], active=False)
    return node("ShopItem", [centred(206, 200), image((0.25, 0.45, 0.85, 1)), {"class": "UI.Button", "fields": {}},
                             {"class": UI + "MetaHudBottomNavBarShopView", "fields": fields}],
                [highlight] + item_children("Shop") + [tooltip])


def chapter_bar():
    stickers = [node("Sticker%d" % i, [centred(60, 60, -90 + 60 * i, 60), image(GREY, raycast=False)]) for i in range(4)]
    slider = {"class": "UI.Slider", "fields": {"minValue": 0, "maxValue": 1, "value": 0, "interactable": False,
                                                "fillRect": ref("Progress/Bar/Fill")}}
    vfx = {"class": "Render.ParticleSystem", "fields": {"playOnAwake": False, "looping": False, "rateOverTime": 0,
                                                        "maxParticles": 16}}
    fields = {"progressSliderAnimDuration": 0.3, "characterProgressContainer": ref("Progress"),
              "characterCollectedContainer": ref("Collected"),
              "chapterCharacterSticker": [ref("Progress/Sticker%d" % i) for i in range(4)],
              "chapterCharacterMugshot": ref("Mugshot"), "chapterCharacterProgressText": ref("Progress/Count"),
              "chapterCharacterProgressSlider": ref("Progress/Bar"), "chapterCharacterProgressSliderVfx": ref("Progress/Bar/Vfx")}
    return node("ChapterBar", [centred(520, 200), image(PANEL, raycast=False),
                               {"class": UI + "ChapterProgressView", "fields": fields}], [
        node("Mugshot", [centred(140, 140, -180, 0), image(XP_BLUE, raycast=False)]),
        node("Progress", [centred(360, 200, 70, 0)], stickers + [
            node("Bar", [centred(300, 40, 0, -20), image(BAR_BACK, raycast=False), slider],
                 [node("Fill", [rect(), image(BAR_GREEN, raycast=False)]), node("Vfx", [centred(10, 10), vfx])]),
            text("Count", centred(300, 50, 0, -70), "", 36),
        ]),
        node("Collected", [centred(360, 200, 70, 0)], [text("Done", rect(), "COLLECTED", 44, GOLD)], active=False),
    ])


def chapter_card():
    fields = {"lockContainer": ref("Lock"), "activeHighlightPanel": ref("Highlight"), "completedPanel": ref("Completed"),
              "lockPanelView": ref("Lock"), "lockedPanelBackground": ref("Background"),
              "chapterNumberText": ref("Number"), "chapterNameText": ref("Name"), "levelsText": ref("Levels"),
              "mainArtImage": ref("Art")}
    return node("ChapterCard", [centred(900, 320), {"class": UI + "ChapterElementView", "fields": fields}], [
        node("Highlight", [centred(920, 340), image(GOLD, raycast=False)], active=False),
        node("Background", [rect(), image(PANEL, raycast=False)]),
        node("Art", [centred(260, 260, -290, 0), image(XP_BLUE, raycast=False)]),
        text("Number", centred(560, 70, 130, 90), "", 40),
        text("Name", centred(560, 80, 130, 10), "", 52),
        text("Levels", centred(560, 60, 130, -80), "", 34, (0.85, 0.88, 0.95, 1)),
        node("Completed", [centred(200, 60, 300, -120), image((0.25, 0.65, 0.35, 1), raycast=False)],
             [text("Done", rect(), "DONE", 32)], active=False),
        lock_panel("Lock"),
    ])


def difficulty_tag():
    """The view only: a screen hands it the tag templates by difficulty."""
    return node("DifficultyTag", [centred(260, 70), {"class": UI + "LevelDifficultyTagController"}])


def tag(name, caption, rgba):
    return node(name, [rect(), image(rgba, raycast=False)], [text("Label", rect(), caption, 36)])


def templates():
    return {
        "HudCoinCounter": coin_counter(),
        "HudXpBar": xp_bar(),
        "HudLivesCounter": lives_counter(),
        "HudNotificationBadge": badge(),
        "HudLockPanel": lock_panel(),
        "HudNavigationItem": navigation_item(),
        "HudShopItem": shop_item(),
        "HudChapterBar": chapter_bar(),
        "HudChapterCard": chapter_card(),
        "HudDifficultyTag": difficulty_tag(),
        "HudDifficultyTagHard": tag("HardTag", "HARD", RED),
        "HudDifficultyTagSuperHard": tag("SuperHardTag", "SUPER HARD", (0.55, 0.1, 0.6, 1)),
    }


def main():
    os.makedirs(UI_DIR, exist_ok=True)
    for name, tree in templates().items():
        with open(os.path.join(UI_DIR, name + ".json"), "w", encoding="utf-8") as out:
            json.dump(tree, out, indent=1, ensure_ascii=False)
            out.write("\n")


if __name__ == "__main__":
    main()
