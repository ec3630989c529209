/*
 * Turns a JSON description and its WAV assets into a template, or logs the first fault and gives
 * null. Small helpers fetch typed members and throw a TemplateError naming the place in the
 * document, which Load catches. Reader works in an order its checks depend on: mixer names, then
 * buses, which refer to mixers, then mixer bodies and sound groups, which refer to buses. Clips
 * are fetched and parsed while the variations are read, once per asset name.
 */
#include "platform/audio/AudioTemplateLoader.hpp"

#include <set>
#include <stdexcept>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.hpp"

namespace audio {
namespace {

using nlohmann::json;

// A fault in the description at `path`; caught once at the top and logged.
struct TemplateError : std::runtime_error {
    TemplateError(const std::string& path, const std::string& what) : std::runtime_error(path + ": " + what) {}
};

// Builds the place names used in errors: key groups with index 2 gives groups[2], and adding the
// key bus to that path gives groups[2].bus.
std::string At(const std::string& path, const char* key) { return path.empty() ? key : path + "." + key; }
std::string At(const std::string& path, const char* key, size_t index) {
    return At(path, key) + "[" + std::to_string(index) + "]";
}

// The pointer leads into the document and lives as long as it does. A member set to JSON null
// counts as present, so the type checks reject it instead of using the fallback.
const json* Member(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// The fallback stands in for a missing member, not for an empty one: an optional empty string
// comes back as it is, while a required one is refused.
std::string String(const json& object, const char* key, const std::string& path, bool required,
                   std::string fallback = {}) {
    const json* value = Member(object, key);
    if (!value) {
        if (required) throw TemplateError(At(path, key), "is missing");
        return fallback;
    }
    if (!value->is_string()) throw TemplateError(At(path, key), "must be a string");
    std::string text = value->get<std::string>();
    if (required && text.empty()) throw TemplateError(At(path, key), "must not be empty");
    return text;
}

float Number(const json& object, const char* key, const std::string& path, float fallback) {
    const json* value = Member(object, key);
    if (!value) return fallback;
    if (!value->is_number()) throw TemplateError(At(path, key), "must be a number");
    return value->get<float>();
}

float NonNegative(const json& object, const char* key, const std::string& path, float fallback) {
    const float value = Number(object, key, path, fallback);
    // The negated comparison also refuses NaN, which compares false with everything; a description
    // built in code can hold one.
    if (!(value >= 0.0f)) throw TemplateError(At(path, key), "must not be negative");
    return value;
}

bool Bool(const json& object, const char* key, const std::string& path, bool fallback) {
    const json* value = Member(object, key);
    if (!value) return fallback;
    if (!value->is_boolean()) throw TemplateError(At(path, key), "must be true or false");
    return value->get<bool>();
}

// The array at `key` (empty when absent); each element must be an object.
std::vector<const json*> Objects(const json& object, const char* key, const std::string& path) {
    // The pointers lead into the document, so it must stay unchanged while they are in use.
    std::vector<const json*> items;
    const json* value = Member(object, key);
    if (!value) return items;
    if (!value->is_array()) throw TemplateError(At(path, key), "must be an array");
    for (size_t i = 0; i < value->size(); ++i) {
        if (!(*value)[i].is_object()) throw TemplateError(At(path, key, i), "must be an object");
        items.push_back(&(*value)[i]);
    }
    return items;
}

void RequireUnique(std::set<std::string>& seen, const std::string& name, const std::string& path,
                   const char* what) {
    if (!seen.insert(name).second) throw TemplateError(path, std::string("duplicate ") + what + " '" + name + "'");
}

// Serves one load: result_ points at a local of Read, so the checks that use it work just while
// Read runs, and loaded_ shares clips within that load. The clip source is held by reference and
// must outlive the reader.
class Reader {
public:
    explicit Reader(const ClipSource& clips) : clips_(clips) {}

    AudioSystemTemplate Read(const json& root) {
        if (!root.is_object()) throw TemplateError("(root)", "must be an object");
        AudioSystemTemplate result;
        result_ = &result;
        // Mixer names are collected first, without their bodies, because buses name mixers while
        // snapshots and parameters name buses.
        const auto mixers = Objects(root, "mixers", "");
        std::set<std::string> mixerNames;
        for (size_t i = 0; i < mixers.size(); ++i) {
            MixerDesc mixer;
            mixer.name = String(*mixers[i], "name", At("", "mixers", i), true);
            RequireUnique(mixerNames, mixer.name, At("", "mixers", i), "mixer");
            result.mixers.push_back(std::move(mixer));
        }
        ReadBuses(root, mixerNames, result);
        // Index i pairs a JSON mixer with its description, which holds because a faulty mixer
        // throws instead of being skipped.
        for (size_t i = 0; i < mixers.size(); ++i) ReadMixerBody(*mixers[i], At("", "mixers", i), result.mixers[i]);
        ReadGroups(root, result);
        return result;
    }

private:
    // Works in three passes: gather the buses, check that parents exist, then settle the mixers.
    // Parents wait for the second pass because a bus may name one listed after it.
    void ReadBuses(const json& root, const std::set<std::string>& mixerNames, AudioSystemTemplate& result) {
        const auto buses = Objects(root, "buses", "");
        std::set<std::string> names;
        for (size_t i = 0; i < buses.size(); ++i) {
            const std::string path = At("", "buses", i);
            BusDesc bus;
            bus.name = String(*buses[i], "name", path, true);
            RequireUnique(names, bus.name, path, "bus");
            bus.parent = String(*buses[i], "parent", path, false);
            bus.mixer = String(*buses[i], "mixer", path, false);
            if (!bus.mixer.empty() && !mixerNames.count(bus.mixer))
                throw TemplateError(At(path, "mixer"), "no mixer '" + bus.mixer + "'");
            result.buses.push_back(std::move(bus));
        }
        for (size_t i = 0; i < result.buses.size(); ++i) {
            const std::string& parent = result.buses[i].parent;
            if (!parent.empty() && !names.count(parent))
                throw TemplateError(At(At("", "buses", i), "parent"), "no bus '" + parent + "'");
        }
        // A bus without its own mixer outputs to its parent's; a cycle or a different mixer is a fault.
        for (size_t i = 0; i < result.buses.size(); ++i) {
            BusDesc& bus = result.buses[i];
            // Walks from the bus up to its top-level ancestor. If Music has no mixer and its
            // parent Master is on Main, Music gets Main too; the walk still goes on, so a
            // different mixer higher up is found as well. An ancestor without a mixer is passed
            // over, even when the bus has one.
            std::set<std::string> chain{bus.name};
            for (std::string parent = bus.parent; !parent.empty();) {
                // A name met twice means the parents form a ring; without this check the walk
                // would not end.
                if (!chain.insert(parent).second)
                    throw TemplateError(At("", "buses", i), "bus '" + bus.name + "' is its own ancestor");
                // The pass above has shown that the parent exists, so the pointer is not null.
                const BusDesc& up = *FindBus(result, parent);
                if (!up.mixer.empty()) {
                    if (bus.mixer.empty()) bus.mixer = up.mixer;
                    if (bus.mixer != up.mixer)
                        throw TemplateError(At("", "buses", i), "bus '" + bus.name + "' is on mixer '" + bus.mixer +
                                                                   "' but its parent on '" + up.mixer + "'");
                }
                parent = up.parent;
            }
        }
    }

    static const BusDesc* FindBus(const AudioSystemTemplate& result, const std::string& name) {
        for (const auto& bus : result.buses)
            if (bus.name == name) return &bus;
        return nullptr;
    }

    // Compares against the mixer after inheritance, so a bus that took its parent's mixer passes.
    // ReadBuses must therefore have finished before this is called.
    void RequireBusOnMixer(const std::string& bus, const MixerDesc& mixer, const std::string& path) const {
        const BusDesc* found = FindBus(*result_, bus);
        if (!found) throw TemplateError(path, "no bus '" + bus + "'");
        if (found->mixer != mixer.name)
            throw TemplateError(path, "bus '" + bus + "' is not on mixer '" + mixer.name + "'");
    }

    // Fills in the mixer whose name Read has already set. Snapshots are read first so that
    // startSnapshot can be checked against their names; it may be left out.
    void ReadMixerBody(const json& object, const std::string& path, MixerDesc& mixer) {
        std::set<std::string> snapshotNames;
        const auto snapshots = Objects(object, "snapshots", path);
        for (size_t i = 0; i < snapshots.size(); ++i) {
            const std::string at = At(path, "snapshots", i);
            SnapshotDesc snapshot;
            snapshot.name = String(*snapshots[i], "name", at, true);
            RequireUnique(snapshotNames, snapshot.name, at, "snapshot");
            if (const json* levels = Member(*snapshots[i], "levels")) {
                if (!levels->is_object()) throw TemplateError(At(at, "levels"), "must be an object of bus levels in dB");
                for (const auto& [bus, level] : levels->items()) {
                    const std::string levelPath = At(at, "levels") + "." + bus;
                    RequireBusOnMixer(bus, mixer, levelPath);
                    if (!level.is_number()) throw TemplateError(levelPath, "must be a number (dB)");
                    snapshot.levelsDb[bus] = level.get<float>();
                }
            }
            mixer.snapshots.push_back(std::move(snapshot));
        }
        mixer.startSnapshot = String(object, "startSnapshot", path, false);
        if (!mixer.startSnapshot.empty() && !snapshotNames.count(mixer.startSnapshot))
            throw TemplateError(At(path, "startSnapshot"), "no snapshot '" + mixer.startSnapshot + "'");

        std::set<std::string> parameterNames;
        const auto parameters = Objects(object, "parameters", path);
        for (size_t i = 0; i < parameters.size(); ++i) {
            const std::string at = At(path, "parameters", i);
            ParameterDesc parameter;
            parameter.name = String(*parameters[i], "name", at, true);
            RequireUnique(parameterNames, parameter.name, at, "parameter");
            parameter.bus = String(*parameters[i], "bus", at, true);
            RequireBusOnMixer(parameter.bus, mixer, At(at, "bus"));
            // The default value depends on the target, since the two use different units: 0 dB
            // leaves a volume unchanged, and a ratio of 1 leaves a pitch unchanged.
            const std::string target = String(*parameters[i], "target", at, false, "volume");
            if (target == "volume") {
                parameter.target = ParameterTarget::Volume;
                parameter.value = Number(*parameters[i], "value", at, 0.0f);
            } else if (target == "pitch") {
                parameter.target = ParameterTarget::Pitch;
                parameter.value = Number(*parameters[i], "value", at, 1.0f);
                if (!(parameter.value > 0.0f)) throw TemplateError(At(at, "value"), "a pitch must be above 0");
            } else {
                throw TemplateError(At(at, "target"), "must be \"volume\" or \"pitch\", not \"" + target + "\"");
            }
            mixer.parameters.push_back(std::move(parameter));
        }
    }

    void ReadGroups(const json& root, AudioSystemTemplate& result) {
        const auto groups = Objects(root, "groups", "");
        std::set<std::string> names;
        for (size_t i = 0; i < groups.size(); ++i) {
            const std::string path = At("", "groups", i);
            const json& object = *groups[i];
            SoundGroupDesc group;
            group.name = String(object, "name", path, true);
            RequireUnique(names, group.name, path, "sound group");
            group.bus = String(object, "bus", path, true);
            // The bus must exist but may be without a mixer, unlike the buses that snapshots and
            // parameters name.
            if (!FindBus(result, group.bus)) throw TemplateError(At(path, "bus"), "no bus '" + group.bus + "'");
            const std::string mode = String(object, "mode", path, false, "random");
            if (mode == "random") group.mode = GroupMode::Random;
            else if (mode == "sequence") group.mode = GroupMode::Sequence;
            else throw TemplateError(At(path, "mode"), "must be \"random\" or \"sequence\", not \"" + mode + "\"");
            group.loop = Bool(object, "loop", path, false);
            group.volume = NonNegative(object, "volume", path, 1.0f);
            group.fadeOutTime = NonNegative(object, "fadeOutTime", path, 0.0f);
            ReadVariations(object, path, group);
            result.groups.push_back(std::move(group));
        }
    }

    void ReadVariations(const json& object, const std::string& path, SoundGroupDesc& group) {
        const auto variations = Objects(object, "variations", path);
        // A group without variations would leave Play nothing to choose from, so it is refused
        // here.
        if (variations.empty()) throw TemplateError(At(path, "variations"), "group '" + group.name + "' has no variations");
        std::set<std::string> names;
        for (size_t i = 0; i < variations.size(); ++i) {
            const std::string at = At(path, "variations", i);
            const json& item = *variations[i];
            VariationDesc variation;
            variation.name = String(item, "name", at, true);
            RequireUnique(names, variation.name, at, "variation");
            const json* limit = Member(item, "voiceLimit");
            if (limit) {
                // The type is checked before the value is read, and 2.0 is refused because the
                // JSON library stores it as floating point. The range is tested on 64 bits, so the
                // narrowing to int below cannot overflow.
                if (!limit->is_number_integer() || limit->get<int64_t>() < 1 || limit->get<int64_t>() > 64)
                    throw TemplateError(At(at, "voiceLimit"), "must be a whole number from 1 to 64");
                variation.voiceLimit = limit->get<int>();
            }
            variation.volume = NonNegative(item, "volume", at, 1.0f);
            variation.pitch = Number(item, "pitch", at, 1.0f);
            // AudioSystem multiplies clip time by this pitch, so at 0 the position would stand
            // still and the voice would not run out.
            if (!(variation.pitch > 0.0f)) throw TemplateError(At(at, "pitch"), "must be above 0");
            variation.clip = Clip(String(item, "clip", at, true), At(at, "clip"));
            group.variations.push_back(std::move(variation));
        }
    }

    // Variations naming the same asset get the same AudioClip object, and AudioSystem hands a clip
    // object to the output once, so repeated names cost one load. An unset source counts as a
    // missing asset. Failures are not remembered, as the throw ends the whole load.
    std::shared_ptr<const AudioClip> Clip(const std::string& assetName, const std::string& path) {
        if (auto it = loaded_.find(assetName); it != loaded_.end()) return it->second;
        auto bytes = clips_ ? clips_(assetName) : std::nullopt;
        if (!bytes) throw TemplateError(path, "clip asset '" + assetName + "' not found");
        std::string error;
        // Parsing comes before the clip is made because making it moves the bytes away; a clip
        // therefore exists just for files whose header could be read.
        const auto info = ParseWav(*bytes, error);
        if (!info) throw TemplateError(path, "clip asset '" + assetName + "' is not a usable WAV: " + error);
        auto clip = std::make_shared<AudioClip>(AudioClip{assetName, std::move(*bytes), *info});
        loaded_.emplace(assetName, clip);
        return clip;
    }

    const ClipSource& clips_;
    const AudioSystemTemplate* result_ = nullptr;
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> loaded_;
};

}  // namespace

// Gives a complete template or null, not a partial one: a fault throws out of Read and its result
// is dropped. The second catch covers other exceptions, such as one thrown by the clip source.
std::shared_ptr<const AudioSystemTemplate> AudioTemplateLoader::Load(const nlohmann::json& description,
                                                                    const ClipSource& clips) {
    try {
        Reader reader(clips);
        return std::make_shared<const AudioSystemTemplate>(reader.Read(description));
    } catch (const TemplateError& error) {
        engine::Log::Error(std::string("Audio template: ") + error.what());
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("Audio template: ") + error.what());
    }
    return nullptr;
}

std::shared_ptr<const AudioSystemTemplate> AudioTemplateLoader::Load(std::string_view jsonText,
                                                                    const ClipSource& clips) {
    // With exceptions turned off, the parser marks bad text as discarded instead of throwing, so
    // that check must come before the value is used.
    json description = json::parse(jsonText, nullptr, false);
    if (description.is_discarded()) {
        engine::Log::Error("Audio template: the description is not valid JSON");
        return nullptr;
    }
    return Load(description, clips);
}

}  // namespace audio
