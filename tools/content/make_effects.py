#!/usr/bin/env python3
"""Writes the pooled effects' templates (content/bubbleshooter/Vfx*.json) and the effect pool
configuration (content/commons_config/VFXConfigurationCollection.json). Run it after changing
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
        "VfxPowerUpColorBombImpact": node("VfxPowerUpColorBombImpact", layer=EFFECTS_LAYER, components=[particles()]),
        "VfxPowerUpColorRemoverImpact": node("VfxPowerUpColorRemoverImpact", layer=EFFECTS_LAYER,
                                             components=[particles()]),
        "VfxPowerUpMultiMatcherImpact": node("VfxPowerUpMultiMatcherImpact", layer=EFFECTS_LAYER,
                                             components=[particles()]),
        "VfxHiddenBubbleRevealVFXBehaviour": reveal("HiddenBubbleRevealVFXBehaviour"),
        "VfxColorCopierRevealVFXBehaviour": reveal("ColorCopierRevealVFXBehaviour"),
        "VfxHiddenBubbleIdleVFXBehaviour": node("VfxHiddenBubbleIdleVFXBehaviour", layer=EFFECTS_LAYER, components=[
            {"class": QB + "HiddenBubbleIdleVFXBehaviour", "fields": {}}, particles()]),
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
        ],
        "simpleVfxConfigs": [
            {"prefabPool": 2, "config": pool("VfxBubbleMatch", 8, expand=1)},
            {"prefabPool": 11, "config": pool("VfxPowerUpColorBombImpact", 1)},
            {"prefabPool": 12, "config": pool("VfxPowerUpColorRemoverImpact", 2)},
            {"prefabPool": 13, "config": pool("VfxPowerUpMultiMatcherImpact", 1)},
        ],
    }


def main():
    for name, template in templates().items():
        write(LEVEL_DIR, name, template)
    write(CONFIG_DIR, "VFXConfigurationCollection", collection())


if __name__ == "__main__":
    main()
