/*
 * Maps a bubble colour to particle colours through one of two setting lists, chosen by the
 * component's type. ReadFields parses the template into copies, commits them, queues the target
 * paths and validates the active list; Awake then resolves the paths to particle systems. Set can
 * colour the targets only after that, since unresolved ones are skipped. The validated_ flag keeps
 * Awake from repeating a check that ReadFields has already made or given up.
 */
#include "presentation/effects/SetColors.hpp"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/engine/JsonFields.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter {
namespace {

using lib::rack::BubbleColor;

// Every bubble colour, in ascending unsigned order: None, Color1 … Color6, Rainbow, then Random.
std::vector<BubbleColor> BubbleColorsInUnsignedOrder() {
    std::vector<BubbleColor> colors;
    // Random is the lowest value when signed, so counting from it up to Rainbow covers the whole
    // range, provided the enumeration has no gaps.
    for (auto v = static_cast<std::int32_t>(BubbleColor::Random); v <= static_cast<std::int32_t>(BubbleColor::Rainbow);
         ++v) {
        colors.push_back(static_cast<BubbleColor>(v));
    }
    // As unsigned numbers negative values sort last: -1, for instance, becomes 4294967295.
    std::sort(colors.begin(), colors.end(), [](BubbleColor a, BubbleColor b) {
        return static_cast<std::uint32_t>(a) < static_cast<std::uint32_t>(b);
    });
    return colors;
}

// An enumeration field read as an integer; a value outside [0, last] is refused by name.
template <class E>
void ReadEnum(const nlohmann::json& fields, const char* key, E last, const char* names, E& value) {
    // A missing or null field leaves the value passed in, so the component's present setting
    // stands.
    const auto it = fields.find(key);
    if (it == fields.end() || it->is_null()) return;
    if (!it->is_number_integer()) throw std::invalid_argument(std::string("field \"") + key + "\" is not an integer");
    const auto raw = it->get<std::int64_t>();
    // Checked on the 64-bit number before the cast, so a large value cannot wrap into range. With
    // "type" at 2 and last at 1, the error reads: field "type" is 2, outside SetColors.Type (0
    // Color, 1 Gradient).
    if (raw < 0 || raw > static_cast<std::int64_t>(last)) {
        throw std::invalid_argument(std::string("field \"") + key + "\" is " + std::to_string(raw) +
                                    ", outside SetColors." + names);
    }
    value = static_cast<E>(raw);
}

// A given array replaces the whole list rather than adding to it, while a missing or null one
// keeps it. The read callback adds the part that differs between colour and gradient settings.
template <class Setting, class Read>
void ReadSettings(const nlohmann::json& fields, const char* key, std::vector<Setting>& settings, Read read) {
    const auto it = fields.find(key);
    if (it == fields.end() || it->is_null()) return;
    if (!it->is_array()) throw std::invalid_argument(std::string("field \"") + key + "\" is not an array");
    std::vector<Setting> read_settings;
    for (const auto& entry : *it) {
        Setting setting;
        engine::ReadField(entry, "bubbleColor", setting.bubbleColor);
        read(entry, setting);
        read_settings.push_back(setting);
    }
    settings = std::move(read_settings);
}

template <class Setting>
bool HasDuplicate(const std::vector<Setting>& settings) {
    // Compares each pair once, which is cheap for lists of about one entry per colour. For Color1,
    // Color2, Color1 the match is found at i = 0, j = 2.
    for (size_t i = 0; i < settings.size(); ++i) {
        for (size_t j = i + 1; j < settings.size(); ++j) {
            if (settings[i].bubbleColor == settings[j].bubbleColor) return true;
        }
    }
    return false;
}

template <class Setting>
void Validate(std::vector<Setting>& settings) {
    // The default entries are white, so once they are filled in Set paints the targets white for
    // every listed colour instead of leaving them alone.
    if (settings.empty()) {
        for (BubbleColor color : BubbleColorsInUnsignedOrder()) {
            Setting setting;
            setting.bubbleColor = color;
            settings.push_back(setting);
        }
    }
    // Duplicates are logged but kept; Find returns the first, so the later ones have no effect.
    if (HasDuplicate(settings)) engine::Log::Error("Color settings have duplicated entries");
}

// The pointer refers into the list and holds only until the list is changed.
template <class Setting>
const Setting* Find(const std::vector<Setting>& settings, BubbleColor color) {
    for (const auto& s : settings) {
        if (s.bubbleColor == color) return &s;
    }
    return nullptr;
}

}  // namespace

void SetColors::Set(BubbleColor color) {
    // The colour as the particle system takes it: a constant is a gradient from it to itself.
    ColorGradient value;
    if (IsColorMode()) {
        const ColorSetting* setting = Find(colorSettings, color);
        // Returns before the first target is touched, so the previous colours stay on all of them.
        if (setting == nullptr) return;
        value = {setting->color, setting->color};
    } else {
        const GradientSetting* setting = Find(gradientSettings, color);
        if (setting == nullptr) return;
        value = setting->gradient;
    }
    for (const auto& target : targets) {
        render::ParticleSystem* system = target.Get();
        // A target is empty when its path has not been resolved or its particle system is gone.
        if (system == nullptr) continue;
        render::ParticleSettings& s = system->Settings();
        // Start colour takes the two ends as its minimum and maximum, equal for a constant colour;
        // the other mode spreads them from a particle's birth to its death.
        if (mode == Mode::StartColor) {
            s.startColorMin = value.start;
            s.startColorMax = value.end;
        } else {
            s.colorAtBirth = value.start;
            s.colorAtDeath = value.end;
        }
    }
}

void SetColors::ValidateSettings() {
    validated_ = true;
    // Only the active list is filled and checked. Code that changes type afterwards must call this
    // again, or the other list may still be empty.
    if (IsColorMode()) {
        Validate(colorSettings);
    } else {
        Validate(gradientSettings);
    }
}

void SetColors::ReadFields(const nlohmann::json& fields) {
    // A refused read is not filled in later either: the component stays without settings.
    validated_ = true;
    // Everything is read into copies first, so that a refused field leaves the component as it was.
    Type readType = type;
    Mode readMode = mode;
    ReadEnum(fields, "type", Type::Gradient, "Type (0 Color, 1 Gradient)", readType);
    ReadEnum(fields, "mode", Mode::ColorOverLifetime, "Mode (0 StartColor, 1 ColorOverLifetime)", readMode);
    std::vector<ColorSetting> readColors = colorSettings;
    std::vector<GradientSetting> readGradients = gradientSettings;
    ReadSettings(fields, "colorSettings", readColors,
                 [](const nlohmann::json& entry, ColorSetting& s) { engine::ReadField(entry, "color", s.color); });
    ReadSettings(fields, "gradientSettings", readGradients, [](const nlohmann::json& entry, GradientSetting& s) {
        // An entry whose gradient is missing or not an object keeps the default, white to white.
        if (const auto g = entry.find("gradient"); g != entry.end() && g->is_object()) {
            engine::ReadField(*g, "start", s.gradient.start);
            engine::ReadField(*g, "end", s.gradient.end);
        }
    });
    std::vector<std::string> paths;
    const auto t = fields.find("targets");
    const bool hasTargets = t != fields.end() && !t->is_null();
    // Throws on anything but an array of strings, still before the first setting is assigned
    // below.
    if (hasTargets) paths = t->get<std::vector<std::string>>();

    type = readType;
    mode = readMode;
    colorSettings = std::move(readColors);
    gradientSettings = std::move(readGradients);
    if (hasTargets) {
        // Sized in full before references to its elements are handed out; resizing the vector
        // before Awake resolves them would leave those references dangling.
        targets.assign(paths.size(), {});
        for (size_t i = 0; i < paths.size(); ++i) {
            references_.AddComponent("targets[" + std::to_string(i) + "]", paths[i], targets[i]);
        }
    }
    ValidateSettings();
}

void SetColors::Awake() {
    // Paths are looked up from this component's own transform, which is why they wait for Awake
    // instead of being resolved during the read.
    references_.Resolve(GetTransform());
    // A template entry without fields is never read: it is checked when it wakes instead (as is
    // one added by code).
    if (!validated_) ValidateSettings();
}

// The reader runs only for entries that have fields; the others rely on the check in Awake.
void RegisterEffectComponents(engine::ComponentRegistry& registry) {
    registry.Register<SetColors>(SetColors::FullName,
                                 [](SetColors& c, const nlohmann::json& fields) { c.ReadFields(fields); });
}

}  // namespace kq::qb::bubbleshooter
