#!/usr/bin/env python3
"""Writes the developer level runner's two screens to content/commons_ui/: its level screen
(BubbleshooterStandaloneCanvas: the HUD of the game's level screen, the debug label at the top that
names the level, its seed and the difficulty, and the automated-play progress, hidden) and its end
screen (StandaloneLevelEndScreen: why the level ended, the statistics, a restart and the free
continue).

Run it after changing a layout and commit its output; the build packs content/ as it stands.

    python3 tools/content/make_standalone_screens.py

The pictures are flat colour panels drawn by the interface's own images; the same script always
writes the same bytes.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_overlays import (UI, UI_DIR, PANEL, GREEN, BLUE, GOLD, NAVY, SOFT_TEXT, rect, image, label, node,  # noqa: E402
                           button, canvas, group, transition_data)
from make_startup_popups import write_template  # noqa: E402
from make_level_screen import (shot_result_celebration, score_panel, top_bar, low_bubbles_warning, charge_bar,  # noqa: E402
                               power_up_panel, active_power_up, game_mode_badge, pause_menu, background_panel)

DIM = (0, 0, 0, 0.6)
DEBUG_BACK = (0, 0, 0, 0.45)


def text(content, size, rgba=(1, 1, 1, 1), alignment=4, bold=True):
    """A label; alignment 0 is the upper left corner, 4 the middle."""
    fields = label(content, size, rgba, bold)
    fields["fields"]["alignment"] = alignment
    return fields


def debug_panel():
    """A thin strip at the very top, above the top bar, so the counters stay readable."""
    return node("DebugPanel", [rect((0, 1), (1, 1), (0, -44), (0, 0)), image(DEBUG_BACK, raycast=False),
                               {"class": UI + "DebugPanelView", "fields": {"debugText": {"ref": "DebugPanel/Text"}}}], [
        node("Text", [rect((0, 0), (1, 1), (16, 0), (-16, 0)), text("", 28, alignment=3, bold=False)])])


def autoplay_progress():
    """Shown only by an automated-play run: a bar, its percentage and the report folder."""
    path = "AutoplayProgress"
    fields = {"filler": {"ref": path + "/Bar/Fill"}, "percentText": {"ref": path + "/Percent"},
              "reportsPathText": {"ref": path + "/Reports"}}
    fill = image(GREEN, raycast=False)
    fill["fields"].update({"type": 2, "fillMethod": 0, "fillAmount": 0})
    return node(path, [rect((0.1, 0.45), (0.9, 0.55)), image(PANEL, raycast=False),
                       {"class": UI + "StandaloneAutoplayProgressView", "fields": fields}], [
        node("Bar", [rect((0.05, 0.55), (0.95, 0.85)), image(NAVY, raycast=False)], [node("Fill", [rect(), fill])]),
        node("Percent", [rect((0, 0.3), (1, 0.55)), text("0.0%", 44)]),
        node("Reports", [rect((0, 0.05), (1, 0.3)), text("", 28, SOFT_TEXT, bold=False)]),
    ], active=False)


def standalone_canvas():
    fields = {"powerupSelection": {"ref": "PowerupSelection"}, "powerUpActive": {"ref": "PowerUpActive"},
              "topBar": {"ref": "TopBar"}, "pauseMenu": {"ref": "PauseMenu"}, "chargeBar": {"ref": "ChargeBar"},
              "standaloneAutoplayProgressView": {"ref": "AutoplayProgress"}}
    return canvas("BubbleshooterStandaloneCanvas", UI + "BubbleshooterStandaloneCanvasController",
                  [shot_result_celebration(), score_panel(), top_bar(), low_bubbles_warning(), charge_bar(),
                   power_up_panel(), active_power_up(), game_mode_badge(), pause_menu(), background_panel(),
                   debug_panel(), autoplay_progress()], camera=False, controller_fields=fields)


def end_screen():
    """A tall panel: the reason as its title, the statistics below it (one line each, the launcher's
    colour letters last), restart on the left and the free continue on the right."""
    frame = node("Frame", [rect((0.04, 0.08), (0.96, 0.92)), image(PANEL), group()], [
        node("Reason", [rect((0, 1), (1, 1), (20, -150), (-20, -30)), text("", 72, GOLD)]),
        node("Statistics", [rect((0, 0), (1, 1), (40, 210), (-40, -170)), text("", 34, alignment=0, bold=False)]),
        button("Restart", rect((0.5, 0), (0.5, 0), (-440, 40), (-20, 170)), BLUE, "Restart", 48),
        button("Continue", rect((0.5, 0), (0.5, 0), (20, 40), (440, 170)), GREEN, "Continue", 48),
    ])
    fields = {"contentCanvasGroup": {"ref": "Frame"}, "maxLoadedBubbleEntitiesInTheRow": 20,
              "levelEndReasonText": {"ref": "Frame/Reason"}, "levelStatistics": {"ref": "Frame/Statistics"},
              "desperateBuyButton": {"ref": "Frame/Continue"}, "restartButton": {"ref": "Frame/Restart"},
              "continueButton": {"ref": "Frame/Continue"}}
    return canvas("StandaloneLevelEndScreen", UI + "StandaloneBubbleShooterEndCanvasController",
                  [node("Fill", [rect(), image(DIM), group()]), frame],
                  extra=[transition_data("Fill", "Frame")], camera=False, controller_fields=fields)


def main():
    for template in (standalone_canvas(), end_screen()):
        write_template(UI_DIR, template)


if __name__ == "__main__":
    main()
