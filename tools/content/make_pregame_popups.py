#!/usr/bin/env python3
"""Writes the templates of the screens around spending a life (content/commons_ui/):

- the pregame screen: the level number, the game mode's icon and text, the character choice
  ("Frame/GrulkSelection", holding the choice's own controller), a play button and a close button;
- the out-of-lives popup: the description, the lives the refill gives, the refill button with its
  price in coins, the rewarded-video button (hidden until a video is available) and a close button.

Both are popups over a dimmed fill that only blocks input. Run it after changing it and commit its
output; the build packs content/ as it stands.

    python3 tools/content/make_pregame_popups.py
"""
from make_overlays import (GOLD, GREEN, GREY, BLUE, NAVY, PANEL, SOFT_TEXT, UI, UI_DIR, WHITE, button, canvas, centred,
                           group, image, label, node, rect, transition_data)
from make_startup_popups import write_template

DIM = (0, 0, 0, 0.6)


def fill():
    return node("Fill", [rect(), image(DIM), group()])


def pregame_screen():
    frame = node("Frame", [centred(940, 1300), image(PANEL), group()], [
        node("LevelText", [rect((0, 1), (1, 1), (20, -170), (-20, -40)), label("Level", 72)]),
        node("GameMode", [centred(220, 220, 0, 330), image(WHITE, raycast=False)]),
        node("GameModeText", [rect((0, 0.5), (1, 0.5), (40, 60), (-40, 200)),
                              label("", 40, SOFT_TEXT, bold=False)]),
        node("GrulkSelection", [rect((0, 0.5), (1, 0.5), (40, -200), (-40, 20)), image(NAVY, raycast=False),
                                {"class": UI + "GrulkSelectionController"}]),
        button("Play", rect((0.5, 0), (0.5, 0), (-300, 200), (300, 360)), GREEN, "Play", 64),
        button("Close", rect((0.5, 0), (0.5, 0), (-220, 50), (220, 160)), GREY, "Close", 44),
    ])
    return canvas("PregameScreen", UI + "PregameCanvasController", [fill(), frame],
                  extra=[transition_data("Fill", "Frame")], camera=False)


def out_of_lives_popup():
    play_on = button("PlayOn", rect((0.5, 0), (0.5, 0), (-320, 360), (320, 520)), BLUE, "Refill lives", 48)
    play_on["children"][0]["components"][0] = rect((0, 0.5), (1, 1), (0, 0), (0, 0))
    play_on["children"].append(node("Cost", [rect((0, 0), (1, 0.5), (0, 0), (0, 0)), label("0", 44, GOLD)]))
    watch_ad = button("WatchAd", rect((0.5, 0), (0.5, 0), (-320, 190), (320, 320)), GOLD, "Watch a video", 44)
    watch_ad["active"] = False  # shown only while a video is available
    frame = node("Frame", [centred(940, 1200), image(PANEL), group()], [
        node("Title", [rect((0, 1), (1, 1), (20, -170), (-20, -40)), label("Out of lives", 72)]),
        node("Heart", [centred(240, 240, 0, 260), image((0.9, 0.3, 0.4, 1), raycast=False)]),
        node("ExtraLives", [centred(240, 240, 0, 260), label("+0", 80)]),
        node("Description", [rect((0, 0.5), (1, 0.5), (40, -60), (-40, 100)),
                             label("Refill your lives and play on!", 40, SOFT_TEXT, bold=False)]),
        play_on,
        watch_ad,
        button("Close", rect((0.5, 0), (0.5, 0), (-220, 40), (220, 150)), GREY, "Close", 44),
    ])
    return canvas("OutOfLivesPopup", UI + "OutOfLivesCanvasController", [fill(), frame],
                  extra=[transition_data("Fill", "Frame")], camera=False)


def main():
    for template in (pregame_screen(), out_of_lives_popup()):
        write_template(UI_DIR, template)


if __name__ == "__main__":
    main()
