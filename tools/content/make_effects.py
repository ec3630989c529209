#!/usr/bin/env python3
"""Writes the pooled effects' templates (content/bubbleshooter/Vfx*.json), the effect pool
configuration (content/commons_config/VFXConfigurationCollection.json) and the charge-bar flight's
configuration (content/commons_config/ChargeBarVfxConfig.json). Run it after changing
them and commit its output; the build packs content/ as it stands.

    python3 tools/content/make_effects.py

Each pooled effect lists the board tags that need it; an effect listing none is pooled for every
level.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_presentation import CONFIG_DIR, EFFECTS_LAYER, LEVEL_DIR, QB, node, write  # noqa: E402

TAGS = "KQ.Lib.Rack.Components.Tags."
PARTICLES = "Render.ParticleSystem"


def particles(**fields):
    return {"class": PARTICLES, "fields": dict({"playOnAwake": True}, **fields)}


def reveal(cls):
    return node("Vfx" + cls, layer=EFFECTS_LAYER, components=[
        {"class": "Render.MeshRenderer", "fields": {}},
        {"class": QB + cls, "fields": {"duration": 0.3, "easing": 0, "startDissolve": 0.0, "endDissolve": 1.0,
                                        "dissolveScale": 1.0, "useRandomRotation": False}}])


def templates():
    return {
        "VfxBubbleMatch": node("VfxBubbleMatch", layer=EFFECTS_LAYER, components=[particles()]),
        # A popped bubble's burst: punched, then dissolved on its mesh renderer and given back. It has
        # no art yet, so the renderer stays switched off and only times the burst.
        "VfxBubbleBurst": node("VfxBubbleBurst", layer=EFFECTS_LAYER, children=[
            node("Mesh", layer=EFFECTS_LAYER, active=False, components=[{"class": "Render.MeshRenderer", "fields": {}}])]),
        "VfxPowerUpColorBombImpact": node("VfxPowerUpColorBombImpact", layer=EFFECTS_LAYER, components=[particles()]),
        "VfxPowerUpColorRemoverImpact": node("VfxPowerUpColorRemoverImpact", layer=EFFECTS_LAYER,
                                             components=[particles()]),
        "VfxPowerUpMultiMatcherImpact": node("VfxPowerUpMultiMatcherImpact", layer=EFFECTS_LAYER,
                                             components=[particles()]),
        "VfxHiddenBubbleRevealVFXBehaviour": reveal("HiddenBubbleRevealVFXBehaviour"),
        "VfxColorCopierRevealVFXBehaviour": reveal("ColorCopierRevealVFXBehaviour"),
        "VfxHiddenBubbleIdleVFXBehaviour": node("VfxHiddenBubbleIdleVFXBehaviour", layer=EFFECTS_LAYER, components=[
            {"class": QB + "HiddenBubbleIdleVFXBehaviour", "fields": {}}, particles()]),
        "VfxBubbleScore": node("VfxBubbleScore", layer=EFFECTS_LAYER, children=[
            node("Label", layer=EFFECTS_LAYER, components=[
                {"class": "UI.WorldLabel", "fields": {"height": 0.45, "bold": True, "pixelSize": 48}}])]),
        "VfxLeafHealthOne": node("VfxLeafHealthOne", layer=EFFECTS_LAYER, components=[
            particles(looping=False, duration=0.8)]),
        "VfxLeafHealthTwo": node("VfxLeafHealthTwo", layer=EFFECTS_LAYER, components=[
            particles(looping=False, duration=0.8)]),
        "VfxGrulkPowerVfx": node("VfxGrulkPowerVfx", layer=EFFECTS_LAYER, children=[
            node("Icon", layer=EFFECTS_LAYER, scale=(0.5, 0.5, 1.0),
                 components=[{"class": "Render.SpriteRenderer", "fields": {}}])]),
        "VfxChargeBarBubble": node("VfxChargeBarBubble", layer=EFFECTS_LAYER, components=[
            {"class": QB + "ChargeBarVfxController", "fields": {}},
            {"class": QB + "ChargeBarVfxView", "fields": {"bubbleRenderer": "Bubble", "trailRenderer": "Trail"}}],
            children=[
                node("Bubble", layer=EFFECTS_LAYER, scale=(0.6, 0.6, 1.0),
                     components=[{"class": "Render.SpriteRenderer", "fields": {}}]),
                node("Trail", layer=EFFECTS_LAYER, components=[
                    {"class": "Render.TrailRenderer", "fields": {"time": 0.3, "minVertexDistance": 0.1,
                                                                "widthMultiplier": 0.35}}])]),
        "VfxColorRemoverTrail": node("VfxColorRemoverTrail", layer=EFFECTS_LAYER, components=[
            {"class": QB + "ColorRemoverTrailVfxController", "fields": {}},
            {"class": QB + "ColorRemoverTrailVfxView", "fields": {"lookAtRoot": "LookAt", "spinRoot": "LookAt/Spin"}}],
            children=[node("LookAt", children=[node("Spin")])]),
    }


def pool(prefab, initial, used_by=(), maximum=64, expand=0):
    return {"prefab": prefab, "memoryPoolSettings": {"InitialSize": initial, "MaxSize": maximum, "ExpandMethod": expand},
            "usedByEntities": [TAGS + tag for tag in used_by]}


def collection():
    return {
        "vfxConfigs": [
            {"type": QB + "HiddenBubbleRevealVFXBehaviour",
             "config": pool("VfxHiddenBubbleRevealVFXBehaviour", 2, ["HiddenBubbleTag"])},
            {"type": QB + "HiddenBubbleIdleVFXBehaviour",
             "config": pool("VfxHiddenBubbleIdleVFXBehaviour", 4, ["HiddenBubbleTag"])},
            {"type": QB + "ColorCopierRevealVFXBehaviour",
             "config": pool("VfxColorCopierRevealVFXBehaviour", 2, ["ColorCopierTag"])},
            # The colour remover comes as a power-up in the launcher, whatever the board holds.
            {"type": QB + "ColorRemoverTrailVfxController", "config": pool("VfxColorRemoverTrail", 1)},
            # Every level charges its character's power with popped bubbles.
            {"type": QB + "ChargeBarVfxController", "config": pool("VfxChargeBarBubble", 6, expand=1)},
        ],
        "simpleVfxConfigs": [
            {"prefabPool": 0, "config": pool("VfxGrulkPowerVfx", 1)},
            {"prefabPool": 1, "config": pool("VfxBubbleBurst", 8, expand=1)},
            {"prefabPool": 2, "config": pool("VfxBubbleMatch", 8, expand=1)},
            {"prefabPool": 3, "config": pool("VfxBubbleScore", 8, expand=1)},
            {"prefabPool": 5, "config": pool("VfxLeafHealthOne", 2, ["DurableBubbleTag"])},
            {"prefabPool": 6, "config": pool("VfxLeafHealthTwo", 2, ["DurableBubbleTag"])},
            {"prefabPool": 11, "config": pool("VfxPowerUpColorBombImpact", 1)},
            {"prefabPool": 12, "config": pool("VfxPowerUpColorRemoverImpact", 2)},
            {"prefabPool": 13, "config": pool("VfxPowerUpMultiMatcherImpact", 1)},
        ],
    }


# The bubble colours' tints, entry 0 (no colour) to 7 (Rainbow), for the charge-bar flight.
BUBBLE_TINTS = [(1.0, 1.0, 1.0), (0.86, 0.2, 0.2), (0.22, 0.66, 0.27), (0.2, 0.4, 0.86), (0.95, 0.78, 0.18),
                (0.6, 0.3, 0.8), (0.95, 0.55, 0.2), (1.0, 1.0, 1.0)]


def color(r, g, b, a=1.0):
    return {"r": r, "g": g, "b": b, "a": a}


def gradient(start, end):
    return {"colorKeys": [{"color": color(*start), "time": 0.0}, {"color": color(*end), "time": 1.0}],
            "alphaKeys": [{"alpha": 1.0, "time": 0.0}, {"alpha": 0.0, "time": 1.0}], "mode": 0}


def curve(*points):
    """A smooth curve through (time, value) points: each key's slope is that of its neighbours."""
    keys = []
    for i, (t, v) in enumerate(points):
        before = points[max(0, i - 1)]
        after = points[min(len(points) - 1, i + 1)]
        slope = (after[1] - before[1]) / (after[0] - before[0]) if after[0] > before[0] else 0.0
        keys.append({"time": t, "value": v, "inTangent": slope, "outTangent": slope})
    return {"keys": keys}


def charge_bar_flight():
    return {
        "colorConfigs": [{"bubbleSprite": "tex_bubble_plain", "trailGradient": gradient(tint, tint),
                          "flareColorGradient": gradient(tint, (1.0, 1.0, 1.0)),
                          "confettiColorGradient": gradient(tint, (1.0, 1.0, 1.0))} for tint in BUBBLE_TINTS],
        "moveAnimationDuration": 0.6,
        "trailDuration": 0.3,
        "despawnDelay": 0.5,
        # Slightly past the bar and back.
        "animationEasing": curve((0.0, 0.0), (0.8, 1.08), (1.0, 1.0)),
        "animationNoiseAmplitudeOverDuration": curve((0.0, 0.0), (0.5, 1.0), (1.0, 0.0)),
        "animationNoiseFrequency": 0.5,
        "animationNoiseDivergence": 3.0,
        "animationNoiseAmplitude": {"x": 1.5, "y": 0.5, "z": 0.0},
        "trailMinVertexDistance": 0.1,
        "bubbleOverlayDuration": 0.3,
        "bubbleOverlayColor": color(1.0, 1.0, 1.0),
        "bubbleOverlayIntensityOverDuration": curve((0.0, 0.0), (1.0, 1.0)),
        "trailColorMultiplierOverDuration": gradient((1.0, 1.0, 1.0), (1.0, 1.0, 1.0)),
    }


def main():
    for name, template in templates().items():
        write(LEVEL_DIR, name, template)
    write(CONFIG_DIR, "VFXConfigurationCollection", collection())
    write(CONFIG_DIR, "ChargeBarVfxConfig", charge_bar_flight())


if __name__ == "__main__":
    main()
