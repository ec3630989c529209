#!/usr/bin/env python3
"""Writes the covering screens' templates and their transition animators:

- content/resources/ (read before any bundle is ready): the loading screen's object, storyboard,
  canvas and fade; the busy spinner and its scale-and-fade; the connection overlay (waiting
  indicator and popup, its texts in English) and its fade.
- content/commons_ui/: the shared confirmation popup, the quit question, the toasters canvas and
  the toaster view (its show-and-leave clip ends by calling Dispose), and the animators of
  popups over the game (a capture-mode move-and-fade, a plain fade, a scale-and-fade).

Run it after changing them and commit its output; the build packs content/ as it stands.

    python3 tools/content/make_overlays.py

The pictures are flat colour panels drawn by the interface's own images; the same script always
writes the same bytes.
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RESOURCES_DIR = os.path.join(ROOT, "content", "resources")
UI_DIR = os.path.join(ROOT, "content", "commons_ui")

UI = "KQ.QB.UI."
WHITE = (1, 1, 1, 1)
NAVY = (0.09, 0.12, 0.22, 1)
PANEL = (0.16, 0.2, 0.3, 1)
SOFT_TEXT = (0.85, 0.88, 0.95, 1)
BLUE = (0.2, 0.5, 0.9, 1)
GREEN = (0.25, 0.65, 0.35, 1)
RED = (0.85, 0.3, 0.3, 1)
GREY = (0.4, 0.45, 0.55, 1)
GOLD = (1, 0.8, 0.2, 1)
# Screen cameras draw nothing themselves (culling mask 0, clear "Nothing"); they carry the popup
# still and let a capture leave out the popup's own camera.
CLEAR_NOTHING = 4


def colour(rgba):
    r, g, b, a = rgba
    return {"r": r, "g": g, "b": b, "a": a}


def vec2(x, y):
    return {"x": x, "y": y}


def rect(anchor_min=(0, 0), anchor_max=(1, 1), offset_min=(0, 0), offset_max=(0, 0)):
    return {"class": "UI.RectTransform", "fields": {
        "anchorMin": vec2(*anchor_min), "anchorMax": vec2(*anchor_max),
        "offsetMin": vec2(*offset_min), "offsetMax": vec2(*offset_max), "pivot": vec2(0.5, 0.5)}}


def centred(width, height, dx=0, dy=0):
    return rect((0.5, 0.5), (0.5, 0.5), (dx - width / 2, dy - height / 2), (dx + width / 2, dy + height / 2))


def image(rgba, raycast=True):
    fields = {"color": colour(rgba)}
    if not raycast:
        fields["raycastTarget"] = False
    return {"class": "UI.Image", "fields": fields}


def label(text, size, rgba=WHITE, bold=True):
    return {"class": "UI.Label", "fields": {"text": text, "fontSize": size, "color": colour(rgba), "alignment": 4,
                                            "bold": bold, "raycastTarget": False}}


def node(name, components, children=None, active=True):
    result = {"name": name}
    if not active:
        result["active"] = False
    result["components"] = components
    if children:
        result["children"] = children
    return result


def caption(text, size, rgba=WHITE, bold=True, name="Label"):
    return node(name, [rect(), label(text, size, rgba, bold)])


def button(name, placement, rgba, text, size=44, on_click=None):
    fields = {}
    if on_click:
        fields["onClick"] = [{"ref": ".", "method": on_click}]
    return node(name, [placement, image(rgba), {"class": "UI.Button", "fields": fields}], [caption(text, size)])


def canvas(name, controller, children, extra=(), sorting=0, raycaster=True, camera=True, controller_fields=None):
    components = [{"class": "UI.RectTransform"},
                  {"class": "UI.Canvas", "fields": {"renderMode": 0, "sortingOrder": sorting}},
                  {"class": "UI.CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": vec2(1080, 1920),
                                                          "matchWidthOrHeight": 0.5}}]
    if raycaster:
        components.append({"class": "UI.GraphicRaycaster"})
    if controller:
        components.append({"class": controller, "fields": controller_fields or {}})
    components.extend(extra)
    children = list(children)
    if camera:
        children.append(node("Camera", [{"class": "Render.Camera", "fields": {
            "cullingMask": 0, "clearFlags": CLEAR_NOTHING, "depth": 100}}, {"class": "UI.CanvasBackground"}]))
    return node(name, components, children)


def transition_data(background, content, background_image=True):
    fields = {"backgroundCanvasGroup": {"ref": background}, "backgroundTransform": {"ref": background},
              "contentCanvasGroup": {"ref": content}, "contentTransform": {"ref": content}}
    if background_image:
        fields["backgroundImage"] = {"ref": background}
    return {"class": "UI.CanvasControllerTransitionData", "fields": fields}


def group():
    return {"class": "UI.CanvasGroup"}


def step_keys(on_from, on_to, length):
    """An 'active' curve that is on from on_from to on_to within a clip of that length."""
    eps = 0.001
    keys = []
    if on_from > 0:
        keys += [{"time": 0, "value": 0}, {"time": max(on_from - eps, 0), "value": 0}]
    keys += [{"time": on_from, "value": 1}, {"time": on_to - eps, "value": 1}, {"time": on_to, "value": 0}]
    if on_to < length:
        keys.append({"time": length, "value": 0})
    return keys


def looping_controller(clip):
    return {"parameters": [], "layers": [{"name": "Base Layer", "defaultState": clip["name"],
                                          "states": [{"name": clip["name"], "clip": clip, "loop": clip["loop"]}],
                                          "transitions": []}]}


# ---- the loading screen ----

WHEEL_DOTS = 8
WHEEL_TURN = 0.8  # seconds for the light to go round once
WHEEL_RADIUS = 90


def wheel():
    """A ring of dim dots with a lit dot going round: a turning wheel drawn with plain images."""
    import math
    dots = []
    curves = []
    slot = WHEEL_TURN / WHEEL_DOTS
    for i in range(WHEEL_DOTS):
        angle = math.pi / 2 - 2 * math.pi * i / WHEEL_DOTS  # clockwise from 12 o'clock
        dx = round(WHEEL_RADIUS * math.cos(angle), 3)
        dy = round(WHEEL_RADIUS * math.sin(angle), 3)
        dots.append(node("Dot%d" % i, [centred(34, 34, dx, dy), image((1, 1, 1, 0.3), raycast=False)],
                         [node("Lit", [rect(), image(GOLD, raycast=False)])]))
        curves.append({"path": "Dot%d/Lit" % i, "property": "active",
                       "keys": step_keys(round(i * slot, 4), round((i + 1) * slot, 4), WHEEL_TURN)})
    clip = {"name": "wheel_turn", "length": WHEEL_TURN, "loop": True, "curves": curves, "events": []}
    return node("Wheel", [centred(240, 240, 0, -260), {"class": "Animation.Animator",
                                                       "fields": {"controller": looping_controller(clip)}}], dots)


def loading_canvas():
    return canvas("LoadingScreenCanvas", UI + "LoadingScreenCanvasController", [
        node("Background", [rect(), image(NAVY), group()]),
        node("Content", [rect(), group()], [
            node("Title", [centred(900, 200, 0, 200), label("QB", 150, GOLD)]),
            node("Subtitle", [centred(900, 80, 0, 60), label("Bubble shooter", 48, SOFT_TEXT, bold=False)]),
            wheel(),
            node("Caption", [centred(900, 80, 0, -440), label("Loading…", 44)]),
        ]),
    ], extra=[transition_data("Background", "Content", background_image=False)], camera=False)


def loading_storyboard():
    return {"name": "LoadingScreen", "initial": "LoadingCanvas", "initialAnimator": "LoadingScreenFade",
            "screens": [{"name": "LoadingCanvas", "controller": UI + "LoadingScreenCanvasController",
                         "template": "LoadingScreenCanvas"}],
            "edges": [{"id": "Hide", "from": "LoadingCanvas", "to": "", "upstream": True,
                       "animator": "LoadingScreenFade"}]}


def fade(duration, mode=0):
    return {"type": "MoveAndFade", "mode": mode, "useScaledTime": False, "intro": True, "outro": True,
            "introBackgroundFade": {"enabled": True, "duration": duration},
            "introContentFade": {"enabled": True, "duration": duration},
            "outroBackgroundFade": {"enabled": True, "duration": duration},
            "outroContentFade": {"enabled": True, "duration": duration}}


# ---- the spinner and the connection overlay ----

def spinner_canvas():
    return canvas("SpinnerCanvas", UI + "SpinnerCanvasController", [
        node("Dim", [rect(), image((0, 0, 0, 0.45)), group()]),
        node("Wheel", [centred(180, 180), image(GOLD), group()],
             [node("Hub", [centred(80, 80), image(NAVY, raycast=False)])]),
        node("Caption", [rect((0, 0.5), (1, 0.5), (40, -220), (-40, -130)), label("Please wait", 40)]),
    ], extra=[transition_data("Dim", "Wheel")])


def scale_and_fade(content):
    return {"type": "ScaleAndFade", "upstreamDuration": 0.3, "downstreamDuration": 0.15, "useScaledTime": False,
            "contentToScalePropertyName": content}


def connection_overlay():
    frame = node("Frame", [centred(880, 640), image(PANEL)], [
        node("Title", [rect((0, 1), (1, 1), (20, -170), (-20, -40)), label("No connection", 56)]),
        node("Text", [rect((0, 0.5), (1, 0.5), (30, -70), (-30, 70)),
                      label("We could not reach the server. Check your connection and try again.", 34, SOFT_TEXT,
                            bold=False)]),
        button("Button", rect((0.5, 0), (0.5, 0), (-220, 40), (220, 170)), BLUE, "OK", 48),
    ])
    # The controller finds "Waiting", "Popup" and "Popup/Frame/Button" below its root; the whole
    # canvas fades as one group, the dim behind it being its background image.
    return canvas("NoInternetConnectionCanvas", UI + "NoInternetConnectionCanvasController", [
        node("Dim", [rect(), image((0, 0, 0, 0.55))]),
        node("Waiting", [rect((0, 0.5), (1, 0.5), (40, -60), (-40, 60))],
             [caption("Connecting to the server…", 44, name="Caption")]),
        node("Popup", [rect()], [frame]),
    ], extra=[group(), {"class": "UI.CanvasControllerTransitionData", "fields": {
        "backgroundCanvasGroup": {"ref": "."}, "backgroundImage": {"ref": "Dim"}}}])


def background_fade(duration):
    """Fades the background group alone (a screen that is one group)."""
    return {"type": "MoveAndFade", "mode": 0, "useScaledTime": False, "intro": True, "outro": True,
            "introBackgroundFade": {"enabled": True, "duration": duration},
            "outroBackgroundFade": {"enabled": True, "duration": duration}}


# ---- commons_ui: popups over the game ----

def confirmation_popup():
    frame = node("Frame", [centred(880, 640), image(PANEL), group()], [
        node("Title", [rect((0, 1), (1, 1), (20, -160), (-20, -40)), label("Are you sure?", 56)]),
        node("Text", [rect((0, 0.5), (1, 0.5), (30, -60), (-30, 80)), label("", 36, SOFT_TEXT, bold=False)]),
        button("Accept", rect((0.5, 0), (0.5, 0), (-400, 40), (-20, 170)), GREEN, "Yes"),
        button("Cancel", rect((0.5, 0), (0.5, 0), (20, 40), (400, 170)), RED, "No"),
        button("Close", rect((1, 1), (1, 1), (-100, -100), (-20, -20)), GREY, "X", 40),
    ])
    return canvas("GenericConfirmationPopup", UI + "GenericConfirmationPopupCanvasController", [
        node("Fill", [rect(), image((0, 0, 0, 0.6)), group(), {"class": "UI.Button", "fields": {"transition": 0}}]),
        frame,
    ], extra=[transition_data("Fill", "Frame")])


def quit_popup():
    cls = UI + "QuitApplicationConfirmationPopupCanvasController"
    frame = node("Frame", [centred(880, 560), image(PANEL), group()], [
        node("Title", [rect((0, 1), (1, 1), (20, -160), (-20, -40)), label("Quit the game?", 56)]),
        node("Text", [rect((0, 0.5), (1, 0.5), (30, -40), (-30, 80)),
                      label("Your progress is saved.", 36, SOFT_TEXT, bold=False)]),
        button("Quit", rect((0.5, 0), (0.5, 0), (-400, 40), (-20, 170)), RED, "Quit",
               on_click="OnQuitButtonPressed"),
        button("Continue", rect((0.5, 0), (0.5, 0), (20, 40), (400, 170)), GREEN, "Play on",
               on_click="OnContinueButtonPressed"),
    ])
    return canvas("QuitApplicationConfirmationPopup", cls, [
        node("Fill", [rect(), image((0, 0, 0, 0.6)), group()]),
        frame,
    ], extra=[transition_data("Fill", "Frame")])


TOASTER_IN = 0.25
TOASTER_HOLD = 2.0
TOASTER_OUT = 0.25


def toaster_clip():
    """Pops the toaster in, holds it, shrinks it away, then calls Dispose."""
    length = TOASTER_IN + TOASTER_HOLD + TOASTER_OUT
    keys = [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0},
            {"time": TOASTER_IN, "value": 1, "inTangent": 0, "outTangent": 0},
            {"time": TOASTER_IN + TOASTER_HOLD, "value": 1, "inTangent": 0, "outTangent": 0},
            {"time": length, "value": 0, "inTangent": 0, "outTangent": 0}]
    curves = [{"path": "Panel", "property": "localScale." + axis, "keys": keys} for axis in ("x", "y")]
    return {"name": "toaster_show_and_leave", "length": length, "loop": False, "curves": curves,
            "events": [{"time": length, "method": "Dispose", "args": None}]}


def toaster_view():
    return node("ToasterView", [
        rect((0, 1), (1, 1), (60, -400), (-60, -250)),
        {"class": "UI.ToasterView", "fields": {"contentContainer": {"ref": "Panel/Content"}}},
        {"class": "Animation.Animator", "fields": {"controller": {
            "parameters": [], "layers": [{"name": "Base Layer", "defaultState": "show",
                                          "states": [{"name": "show", "clip": toaster_clip()}],
                                          "transitions": []}]}}},
    ], [node("Panel", [rect()], [node("Content", [rect()])])])


def toasters_canvas():
    return canvas("ToastersCanvas", UI + "ToastersCanvasController", [], raycaster=False, camera=False)


def main():
    resources = {
        "LoadingScreen": node("LoadingScreen", [{"class": UI + "LoadingScreen"}]),
        "LoadingScreenStoryboard": loading_storyboard(),
        "LoadingScreenCanvas": loading_canvas(),
        "LoadingScreenFade": fade(0.25),
        "SpinnerCanvas": spinner_canvas(),
        "SpinnerScaleAndFade": scale_and_fade("Wheel"),
        "NoInternetConnectionCanvas": connection_overlay(),
        "ConnectionOverlayFade": background_fade(0.2),
    }
    commons_ui = {
        "GenericConfirmationPopup": confirmation_popup(),
        "QuitApplicationConfirmationPopup": quit_popup(),
        "ToastersCanvas": toasters_canvas(),
        "ToasterView": toaster_view(),
        "PopupCaptureMoveAndFade": dict(fade(0.25, mode=2), introContentMove={
            "enabled": True, "duration": 0.3, "value": vec2(0, -300), "fromTransition": True, "easing": "OutCubic"}),
        "PopupFade": fade(0.25),
        "PopupScaleAndFade": scale_and_fade("Frame"),
    }
    for folder, assets in ((RESOURCES_DIR, resources), (UI_DIR, commons_ui)):
        os.makedirs(folder, exist_ok=True)
        for name, data in assets.items():
            with open(os.path.join(folder, name + ".json"), "w", encoding="utf-8") as out:
                json.dump(data, out, indent=1, ensure_ascii=False)
                out.write("\n")


if __name__ == "__main__":
    main()
