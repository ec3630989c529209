#!/usr/bin/env python3
"""Writes the sound recipes of the game's effects, interface sounds and character voices into
content/commons_audio/recipes, and their sound groups into content/commons_audio/AudioSystem.json.
The mixers, buses and the groups this script does not make (music, ambience, "bubble_pop",
"ui_victory_start") are kept as authored. Run it after changing the tables below and commit its
output (the build synthesises the clips from the recipes; it never runs this script).

    python3 tools/content/make_audio.py
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
AUDIO_DIR = os.path.join(ROOT, "content", "commons_audio")
RECIPES_DIR = os.path.join(AUDIO_DIR, "recipes")
SYSTEM_FILE = os.path.join(AUDIO_DIR, "AudioSystem.json")
RATE = 22050

NOTE_NAMES = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]

# The key of each gameplay track; sounds played with the music's suffix are authored once per key
# so that they sound in tune with the playing track. Plain (village music, silence) is in C.
HARMONIC_KEYS = {"": 0, "_grk111": 0, "_grk101": 9, "_grk206": 2}  # semitones above C
SUFFIXES = ["", "_grk111", "_grk101", "_grk206"]

# The 19 voice words, in voice-group order; the audio manager appends "_" + word to a voice action.
VOICE_WORDS = ["brum", "pip", "zorg", "lulu", "mox", "tiko", "grub", "fizz", "nob", "wump",
               "kiki", "bolo", "ruff", "snig", "dax", "yip", "moss", "taff", "quib"]
# Voice actions and the pitch contour of each (start and end factor on the voice's base pitch).
VOICE_ACTIONS = {
    "anm_hitsuccess": (1.0, 1.25, 0.30),
    "anm_hitgood": (1.0, 1.4, 0.35),
    "anm_hitgreat": (1.1, 1.7, 0.45),
    "anm_levelwin": (1.0, 2.0, 0.70),
    "anm_levelfail": (1.3, 0.7, 0.70),
    "anm_powerup": (0.9, 1.8, 0.50),
    "anm_changecostume": (1.2, 1.5, 0.40),
    "anm_enter": (1.0, 1.3, 0.40),
    "anm_levelstart": (0.9, 1.5, 0.50),
}


def note(semitones_above_c4):
    return NOTE_NAMES[semitones_above_c4 % 12] + str(4 + semitones_above_c4 // 12)


def env(attack=0.005, decay=0.05, sustain=0.5, release=0.05):
    return {"attack": attack, "decay": decay, "sustain": sustain, "release": release}


def tone(frequency, wave="sine", start=0.0, duration=None, gain=1.0, envelope=None):
    layer = {"type": "tone", "frequency": frequency, "wave": wave, "start": start, "gain": gain,
             "envelope": envelope or env()}
    if duration is not None:
        layer["duration"] = duration
    return layer


def chirp(start_hz, end_hz, wave="sine", start=0.0, duration=None, gain=1.0, envelope=None):
    layer = {"type": "chirp", "from": start_hz, "to": end_hz, "wave": wave, "start": start, "gain": gain,
             "envelope": envelope or env()}
    if duration is not None:
        layer["duration"] = duration
    return layer


def noise(seed, smoothing, start=0.0, duration=None, gain=1.0, envelope=None):
    layer = {"type": "noise", "seed": seed, "smoothing": smoothing, "start": start, "gain": gain,
             "envelope": envelope or env()}
    if duration is not None:
        layer["duration"] = duration
    return layer


def melody(steps, root, bpm, wave="triangle", gain=1.0, envelope=None, start=0.0):
    """steps: (semitones above the root or None for a rest, beats)."""
    return {"type": "notes", "wave": wave, "bpm": bpm, "gain": gain, "start": start,
            "envelope": envelope or env(0.005, 0.06, 0.5, 0.05),
            "notes": [["-" if s is None else note(root + s), beats] for s, beats in steps]}


def clip(name, duration, layers, gain=0.7):
    return {"name": name, "duration": duration, "gain": gain, "layers": layers}


# ---- the sounds -----------------------------------------------------------------------------------
# Each entry: group id -> (bus, clip description builder or list of clips, group options).


def interface_clips():
    return {
        "button_generic": clip("button_generic", 0.08, [tone(1200, "square", gain=0.25, envelope=env(0.001, 0.03, 0.2, 0.03)),
                                                         noise(3, 0.7, duration=0.02, gain=0.3)], 0.5),
        "button_switch": clip("button_switch", 0.1, [chirp(700, 1100, "square", gain=0.25, envelope=env(0.001, 0.04, 0.2, 0.04))], 0.5),
        "ui_chest_button_unlock": clip("ui_chest_button_unlock", 0.6, [melody([(0, 1), (7, 1), (12, 2)], 12, 360, "square", 0.3)]),
        "ui_desperatebuy_popup": clip("ui_desperatebuy_popup", 0.5, [melody([(7, 1), (4, 1), (0, 2)], 12, 320, "triangle", 0.5)]),
        "ui_desperatebuy_continue": clip("ui_desperatebuy_continue", 0.7, [melody([(0, 1), (4, 1), (7, 1), (12, 2)], 12, 400, "square", 0.3)]),
        "ui_grulk_unlocked": clip("ui_grulk_unlocked", 1.4, [melody([(0, 1), (4, 1), (7, 1), (12, 1), (16, 3)], 12, 300, "triangle", 0.5),
                                                              tone(1568, start=0.8, gain=0.2, envelope=env(0.01, 0.2, 0.4, 0.3))]),
        # The level's HUD: the character power's bar full, and the game-mode badge coming and going.
        "ui_powerup_ready": clip("ui_powerup_ready", 0.7, [melody([(0, 1), (7, 1), (12, 1), (19, 2)], 12, 400, "triangle", 0.45),
                                                            chirp(900, 1800, "sine", start=0.3, duration=0.3, gain=0.2)]),
        "ui_gametype_badge_appear": clip("ui_gametype_badge_appear", 0.35, [chirp(300, 900, "triangle", gain=0.45,
                                                                                  envelope=env(0.01, 0.1, 0.5, 0.1))]),
        "ui_gametype_badge_hide": clip("ui_gametype_badge_hide", 0.3, [chirp(900, 300, "triangle", gain=0.4,
                                                                             envelope=env(0.005, 0.1, 0.4, 0.1))]),
    }


def tuned_clips():
    """Sounds in tune with the music: one clip per harmonic suffix."""
    result = {}
    for suffix in SUFFIXES:
        root = HARMONIC_KEYS[suffix]
        for star in (1, 2, 3):
            # Each star rises one chord tone higher.
            top = [4, 7, 12][star - 1]
            name = "ui_victory_star%d%s" % (star, suffix)
            result[name] = clip(name, 0.45, [melody([(0, 1), (top, 2)], 12 + root, 400, "square", 0.3)])
            name = "fx_victory_star_sing%d%s" % (star, suffix)
            result[name] = clip(name, 0.7, [melody([(top, 3)], 24 + root, 240, "sine", 0.5, env(0.03, 0.1, 0.6, 0.3))])
        name = "fx_magic_dust" + suffix
        result[name] = clip(name, 0.9, [melody([(12, 1), (16, 1), (19, 1), (24, 1), (28, 2)], 12 + root, 400, "sine", 0.4),
                                        noise(21, 0.2, gain=0.15, envelope=env(0.05, 0.3, 0.3, 0.4))])
        name = "fx_cupcake_pop" + suffix
        result[name] = clip(name, 0.25, [melody([(7, 1), (12, 1)], 12 + root, 400, "sine", 0.5),
                                         noise(5, 0.5, duration=0.03, gain=0.4)])
    return result


def effect_clips():
    return {
        "fx_bubble_launch": clip("fx_bubble_launch", 0.2, [chirp(300, 900, gain=0.5, envelope=env(0.002, 0.06, 0.3, 0.08)),
                                                           noise(7, 0.8, duration=0.08, gain=0.25)]),
        "fx_special_rocketlaunch": clip("fx_special_rocketlaunch", 0.45, [noise(11, 0.4, gain=0.5, envelope=env(0.01, 0.2, 0.4, 0.2)),
                                                                          chirp(200, 1400, "saw", gain=0.25)]),
        "fx_special_colorchange": clip("fx_special_colorchange", 0.4, [chirp(500, 1500, "triangle", gain=0.4),
                                                                       chirp(1500, 700, "sine", start=0.15, gain=0.3)]),
        "fx_special_paint": clip("fx_special_paint", 0.4, [noise(13, 0.85, gain=0.4, envelope=env(0.02, 0.15, 0.4, 0.15)),
                                                           chirp(400, 800, gain=0.3)]),
        "fx_special_bubbledrop": clip("fx_special_bubbledrop", 0.5, [chirp(1200, 200, "triangle", gain=0.5)]),
        "fx_special_explosion": clip("fx_special_explosion", 0.8, [noise(17, 0.9, gain=0.8, envelope=env(0.003, 0.3, 0.3, 0.4)),
                                                                   chirp(120, 40, "sine", gain=0.6)]),
        "fx_matching_nomatch": clip("fx_matching_nomatch", 0.15, [tone(220, "triangle", gain=0.5, envelope=env(0.002, 0.05, 0.3, 0.06)),
                                                                   noise(19, 0.9, duration=0.04, gain=0.3)]),
        "fx_matching_smallmatch": clip("fx_matching_smallmatch", 0.25, [chirp(600, 1000, gain=0.5)]),
        "fx_matching_mediummatch": clip("fx_matching_mediummatch", 0.35, [chirp(600, 1200, gain=0.5),
                                                                          chirp(900, 1600, "triangle", start=0.08, gain=0.3)]),
        "fx_matching_largematch": clip("fx_matching_largematch", 0.5, [chirp(500, 1400, gain=0.5),
                                                                       chirp(800, 2000, "triangle", start=0.1, gain=0.3),
                                                                       noise(23, 0.6, start=0.05, duration=0.2, gain=0.2)]),
        "fx_matching_largedrop": clip("fx_matching_largedrop", 0.7, [chirp(900, 150, "triangle", gain=0.5),
                                                                     noise(29, 0.85, start=0.2, gain=0.3, envelope=env(0.01, 0.2, 0.3, 0.2))]),
        "fx_target_switch": clip("fx_target_switch", 0.06, [tone(1800, "sine", gain=0.3, envelope=env(0.001, 0.02, 0.2, 0.02))], 0.5),
        "fx_targeting_loop": clip("fx_targeting_loop", 1.0, [tone(440, "sine", gain=0.12, envelope=env(0.05, 0.0, 1.0, 0.05)),
                                                             tone(442, "sine", gain=0.12, envelope=env(0.05, 0.0, 1.0, 0.05))], 0.5),
        "fx_powerup_activate": clip("fx_powerup_activate", 0.6, [chirp(300, 1200, "square", gain=0.25),
                                                                 chirp(600, 2400, "sine", start=0.1, gain=0.3)]),
        "fx_thief_suck_bubble": clip("fx_thief_suck_bubble", 0.5, [chirp(900, 150, "saw", gain=0.25),
                                                                   noise(31, 0.7, gain=0.3, envelope=env(0.05, 0.2, 0.4, 0.15))]),
        "fx_critter_jump": clip("fx_critter_jump", 0.25, [chirp(400, 1100, "triangle", gain=0.5)]),
        # One step of the charge bar's counting fill.
        "fx_ping": clip("fx_ping", 0.15, [tone(1760, "sine", gain=0.35, envelope=env(0.001, 0.05, 0.2, 0.08))]),
        # A shot bubble's wall bounce, and a critter freed from its bubble.
        "fx_bubble_rack": clip("fx_bubble_rack", 0.12, [tone(660, "triangle", gain=0.4, envelope=env(0.001, 0.04, 0.2, 0.05)),
                                                        noise(41, 0.6, gain=0.15, envelope=env(0.001, 0.03, 0.1, 0.03))]),
        "fx_bug_rescued": clip("fx_bug_rescued", 0.5, [melody([(0, 1), (4, 1), (7, 1), (12, 2)], 12, 360, "triangle", 0.45)]),
        "tovik_hello": clip("tovik_hello", 0.6, [chirp(350, 520, "triangle", gain=0.5, duration=0.25),
                                                 chirp(520, 440, "triangle", start=0.28, gain=0.5, duration=0.3)]),
        "tovik_whirl": clip("tovik_whirl", 1.5, [chirp(300, 1200, "sine", gain=0.3, duration=0.75),
                                                 chirp(1200, 400, "sine", start=0.75, gain=0.3, duration=0.75),
                                                 noise(37, 0.8, gain=0.15, envelope=env(0.2, 0.4, 0.5, 0.4))]),
        "tovik_arrive": clip("tovik_arrive", 0.8, [melody([(0, 1), (4, 1), (7, 2)], 7, 300, "triangle", 0.5)]),
        "moon_hello": clip("moon_hello", 0.9, [chirp(250, 330, "sine", gain=0.5, duration=0.4),
                                               chirp(330, 290, "sine", start=0.42, gain=0.5, duration=0.45)]),
    }


def escort_and_clock_clips():
    """The escort object's flights (longer paths, longer whooshes) and the clock's last-seconds ticks."""
    return {
        "tovik_fly_short": clip("tovik_fly_short", 0.4, [chirp(500, 800, "sine", gain=0.35, duration=0.35),
                                                         noise(41, 0.85, gain=0.12, envelope=env(0.03, 0.15, 0.4, 0.15))]),
        "tovik_fly_medium": clip("tovik_fly_medium", 0.9, [chirp(420, 900, "sine", gain=0.35, duration=0.5),
                                                           chirp(900, 650, "sine", start=0.5, gain=0.3, duration=0.35),
                                                           noise(43, 0.85, gain=0.12, envelope=env(0.05, 0.3, 0.4, 0.3))]),
        "tovik_fly_long": clip("tovik_fly_long", 1.6, [chirp(380, 1000, "sine", gain=0.35, duration=0.7),
                                                       chirp(1000, 700, "sine", start=0.7, gain=0.3, duration=0.45),
                                                       chirp(700, 950, "triangle", start=1.15, gain=0.25, duration=0.4),
                                                       noise(47, 0.85, gain=0.12, envelope=env(0.1, 0.5, 0.4, 0.5))]),
        "ui_clock_tick_slow": clip("ui_clock_tick_slow", 0.12, [tone(1600, "square", gain=0.25, envelope=env(0.001, 0.03, 0.1, 0.04)),
                                                                noise(53, 0.6, duration=0.015, gain=0.2)], 0.5),
        "ui_clock_tick_fast": clip("ui_clock_tick_fast", 0.12, [tone(2100, "square", gain=0.3, envelope=env(0.001, 0.03, 0.1, 0.04)),
                                                                tone(1050, "triangle", gain=0.25, envelope=env(0.001, 0.05, 0.1, 0.04)),
                                                                noise(59, 0.6, duration=0.015, gain=0.2)], 0.6),
    }


def voice_clips():
    """Plain voice actions (a neutral voice) and one per voice word, each word a voice of its own pitch."""
    result = {}
    voices = [("", 330.0)] + [("_" + word, 180.0 + 22.0 * i) for i, word in enumerate(VOICE_WORDS)]
    for suffix, base in voices:
        for action, (start_factor, end_factor, duration) in VOICE_ACTIONS.items():
            name = action + suffix
            # Two syllables: a gliding vowel and a short second one.
            first = round(duration * 0.6, 3)
            result[name] = clip(name, duration, [
                chirp(round(base * start_factor, 1), round(base * end_factor, 1), "triangle", duration=first, gain=0.6,
                      envelope=env(0.01, 0.05, 0.7, 0.05)),
                chirp(round(base * end_factor, 1), round(base * end_factor * 0.9, 1), "square", start=round(first + 0.02, 3),
                      gain=0.2, envelope=env(0.01, 0.04, 0.5, 0.05)),
            ], 0.6)
    return result


# Group options per id prefix; the aiming loop repeats and fades out over 0.2 s when aiming ends.
def board_step_clips():
    """The sounds of the board's replay steps: copied colours, turning gates, switching spikes,
    blinking counters, revealed fog, spike pops, rotators and spawners."""
    return {
        "fx_copy_color": clip("fx_copy_color", 0.3, [chirp(700, 1100, "triangle", gain=0.4)]),
        "fx_active_blocker_rotate": clip("fx_active_blocker_rotate", 0.35, [noise(53, 0.7, gain=0.3, envelope=env(0.01, 0.1, 0.4, 0.1)),
                                                                          chirp(300, 450, "square", gain=0.15)]),
        "fx_hazard_switch": clip("fx_hazard_switch", 0.2, [tone(520, "square", gain=0.2, envelope=env(0.001, 0.05, 0.2, 0.05)),
                                                           tone(780, "square", start=0.08, gain=0.2, envelope=env(0.001, 0.05, 0.2, 0.05))]),
        "fx_hazard_blink": clip("fx_hazard_blink", 0.15, [tone(1320, "sine", gain=0.3, envelope=env(0.001, 0.04, 0.2, 0.05))]),
        "fx_hazard_hiddenbubble": clip("fx_hazard_hiddenbubble", 0.4, [noise(59, 0.9, gain=0.3, envelope=env(0.05, 0.15, 0.3, 0.15)),
                                                                       chirp(400, 900, "sine", gain=0.25)]),
        "fx_hazard_pop_bubble": clip("fx_hazard_pop_bubble", 0.2, [noise(61, 0.3, gain=0.5, envelope=env(0.001, 0.06, 0.2, 0.08))]),
        "fx_hazard_rotator": clip("fx_hazard_rotator", 0.5, [chirp(250, 500, "saw", gain=0.15),
                                                             noise(67, 0.8, gain=0.2, envelope=env(0.02, 0.2, 0.4, 0.2))]),
        "fx_spawner_spawn_bubbles": clip("fx_spawner_spawn_bubbles", 0.4, [chirp(500, 1300, "triangle", gain=0.35),
                                                                           tone(990, "sine", start=0.2, gain=0.2, duration=0.15)]),
        # A dropped critter blocker buzzing off, and a durable bubble losing a leaf.
        "fx_insect_buzzing": clip("fx_insect_buzzing", 0.6, [tone(180, "saw", gain=0.12, envelope=env(0.02, 0.1, 0.8, 0.2)),
                                                             noise(71, 0.5, gain=0.15, envelope=env(0.02, 0.1, 0.6, 0.2))]),
        "fx_durable_lose_leaf": clip("fx_durable_lose_leaf", 0.35, [noise(73, 0.85, gain=0.35, envelope=env(0.005, 0.1, 0.3, 0.15)),
                                                                    chirp(900, 500, "sine", gain=0.2)]),
    }


def doobering_clips():
    """The HUD's reward flights: a burst when coins or experience leave, a short clink or ping for
    each particle that lands on its counter (many land close together, so at most three sound)."""
    return {
        "ui_doober_coins_emit": clip("ui_doober_coins_emit", 0.4, [chirp(900, 1800, "triangle", gain=0.35, duration=0.3),
                                                                   noise(79, 0.4, gain=0.2, envelope=env(0.005, 0.15, 0.3, 0.15))]),
        "ui_doober_coins_receive": clip("ui_doober_coins_receive", 0.12, [
            tone(2093, "square", gain=0.18, envelope=env(0.001, 0.04, 0.2, 0.05)),
            tone(2637, "sine", start=0.03, gain=0.25, envelope=env(0.001, 0.04, 0.2, 0.05))], 0.5),
        "ui_doober_xp_emit": clip("ui_doober_xp_emit", 0.45, [chirp(500, 1500, "triangle", gain=0.35),
                                                              chirp(1000, 2400, "sine", start=0.12, gain=0.2, duration=0.3)]),
        "ui_doober_xp_receive": clip("ui_doober_xp_receive", 0.1, [tone(1320, "sine", gain=0.3, envelope=env(0.001, 0.03, 0.2, 0.05)),
                                                                   tone(1980, "sine", gain=0.12, envelope=env(0.001, 0.03, 0.2, 0.05))], 0.5),
    }


def return_sequence_clips():
    """The main screen's return sequences: the play button bumping to the next level, the village
    switching to a new chapter's platform and the chapter character landing in its book."""
    return {
        "ui_play_button_bump": clip("ui_play_button_bump", 0.3, [chirp(440, 880, "triangle", gain=0.4, duration=0.12),
                                                                 tone(1046.5, "sine", start=0.1, gain=0.35,
                                                                      envelope=env(0.002, 0.05, 0.3, 0.1))]),
        "ui_world_transition": clip("ui_world_transition", 1.2, [noise(83, 0.7, gain=0.25, envelope=env(0.3, 0.3, 0.5, 0.5)),
                                                                 chirp(220, 660, "sine", gain=0.25, duration=1.0)]),
        "ui_grulk_book_sparkle": clip("ui_grulk_book_sparkle", 0.6, [melody([(12, 1), (16, 1), (19, 1), (24, 2)], 12, 400,
                                                                            "sine", 0.35)]),
    }


def tutorial_clips():
    """The tutorial: a dialog and a feature popup opening, and the power-up lesson's icon shown big
    and landing in its button."""
    return {
        "ui_ftue_dialog": clip("ui_ftue_dialog", 0.35, [melody([(7, 1), (12, 2)], 12, 360, "sine", 0.4)]),
        "ui_ftue_popup": clip("ui_ftue_popup", 0.5, [chirp(500, 1000, "triangle", gain=0.3, duration=0.2),
                                                     melody([(12, 1), (16, 1), (19, 2)], 12, 400, "sine", 0.3)]),
        "ui_introduce_powerup": clip("ui_introduce_powerup", 0.9, [chirp(200, 800, "triangle", gain=0.35, duration=0.5),
                                                                   melody([(0, 1), (7, 1), (12, 3)], 12, 300, "sine", 0.3)]),
        "ui_install_powerup": clip("ui_install_powerup", 0.45, [noise(41, 0.5, duration=0.04, gain=0.3),
                                                                melody([(12, 1), (19, 2)], 12, 400, "square", 0.25)]),
    }


def group_for(name, bus):
    group = {"name": name, "bus": bus, "variations": [{"name": name, "clip": name}]}
    if name == "fx_targeting_loop":
        group["loop"] = True
        group["fadeOutTime"] = 0.2
    if bus == "Voices":
        group["fadeOutTime"] = 0.1
    if name in ("fx_matching_smallmatch", "fx_matching_mediummatch", "fx_matching_largematch", "fx_target_switch",
                "ui_doober_coins_receive", "ui_doober_xp_receive"):
        group["variations"][0]["voiceLimit"] = 3
    return group


def main():
    families = [("interface", "UI", interface_clips()), ("tuned", "Sfx", tuned_clips()),
                ("effects", "Sfx", effect_clips()), ("board_steps", "Sfx", board_step_clips()), ("escort_clock", "Sfx", escort_and_clock_clips()),
                ("voices", "Voices", voice_clips()), ("doobering", "UI", doobering_clips()),
                ("return_sequences", "UI", return_sequence_clips()), ("tutorial", "UI", tutorial_clips())]
    with open(SYSTEM_FILE, encoding="utf-8") as source:
        system = json.load(source)
    made = {name for _, _, clips in families for name in clips}
    groups = [g for g in system["groups"] if g["name"] not in made]
    for family, bus, clips in families:
        recipe = {"sampleRate": RATE, "clips": list(clips.values())}
        with open(os.path.join(RECIPES_DIR, "recipe_" + family + ".json"), "w", encoding="utf-8") as out:
            json.dump(recipe, out, indent=1)
            out.write("\n")
        for name in clips:
            groups.append(group_for(name, "UI" if name.startswith(("ui_victory_star", "ui_clock_tick")) else bus))
    system["groups"] = groups
    with open(SYSTEM_FILE, "w", encoding="utf-8") as out:
        json.dump(system, out, indent=2, ensure_ascii=False)
        out.write("\n")


if __name__ == "__main__":
    main()
