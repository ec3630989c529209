#!/usr/bin/env python3
"""The node of a screen template that shows a character's animated model: a raw image whose own
camera draws the model into the image's texture (`UI.UI3DObjectRenderer`), and the character
renderer (`KQ.QB.UI.Grulk3DRenderer`) that spawns the model and sends it animation triggers.

The camera, the stage the model stands on and its shadow sit under "Studio", which the renderer
moves out of the canvas when it wakes, so the model keeps its own world size. They are all on
VIEW_LAYER, the only layer the camera draws.

Run on its own, it writes "3DGrulkRendererChapterUnlock" to content/commons_ui/: the character
view the chapter-unlock outro places on the Village panel and flies to the chapter bar.

    python3 tools/content/character_view.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_overlays import UI_DIR, centred, node  # noqa: E402

# The engine layer of the models shown in screens; no scene camera draws it.
VIEW_LAYER = 20
# The model's feet stand at the stage's origin; the camera looks at its middle, with this many
# world units from the centre of the picture to its top edge.
CAMERA_HEIGHT = 1.0
CAMERA_SIZE = 1.25
SHADOW = (0.1, 0.05, 0.2, 0.45)


def _colour(rgba):
    return {"r": rgba[0], "g": rgba[1], "b": rgba[2], "a": rgba[3]}


def studio():
    camera = {"name": "Camera", "layer": VIEW_LAYER, "transform": {"position": {"x": 0, "y": CAMERA_HEIGHT, "z": -10}},
              "components": [{"class": "Render.Camera", "fields": {
                  "orthographicSize": CAMERA_SIZE, "clearFlags": 2, "backgroundColor": _colour((0, 0, 0, 0)),
                  "cullingMask": 1 << VIEW_LAYER}}]}
    stage = {"name": "Stage", "layer": VIEW_LAYER, "components": []}
    shadow = {"name": "Shadow", "layer": VIEW_LAYER, "transform": {"position": {"x": 0, "y": 0.02, "z": 0.1}},
              "components": [{"class": "Render.ShadowProjector", "fields": {
                  "shadowColor": _colour(SHADOW), "size": {"x": 1.7, "y": 0.42}, "sortingOrder": 1}}]}
    return {"name": "Studio", "layer": VIEW_LAYER, "components": [], "children": [camera, stage, shadow]}


def character_view(name, path, placement, grulk=0, trigger=0):
    """The character view called name at path (from the template's root; "" when it is the root)
    placed by the rect transform placement; at start it shows the character grulk (0: none) with
    the animator trigger of that GrulkAnimationParameters value (0: none), and draws every frame."""
    path = path + "/" if path else ""
    return node(name, [placement, {"class": "UI.RawImage", "fields": {"raycastTarget": False}},
                       {"class": "UI.UI3DObjectRenderer", "fields": {
                           "layer": VIEW_LAYER, "renderCamera": {"ref": path + "Studio/Camera"},
                           "container": {"ref": path + "Studio/Stage"}}},
                       {"class": "KQ.QB.UI.Grulk3DRenderer", "fields": {
                           "mode": 0, "grulk": grulk, "entryStateTrigger": trigger, "renderOnSpawn": True,
                           "renderEveryFrame": True, "studio": {"ref": path + "Studio"}}}],
                [studio()])


def shadow_path(path):
    return path + "/Studio/Shadow"


def main():
    from make_startup_popups import write_template
    write_template(UI_DIR, character_view("3DGrulkRendererChapterUnlock", "", centred(360, 360)))


if __name__ == "__main__":
    main()
