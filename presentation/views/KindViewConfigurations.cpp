/*
 * Binds the view configuration classes to their JSON form and holds the lookups that pick a clip
 * or sprite from them. Each kind is registered with a check that runs over its clips when it is
 * read. The collection has a hand-written reader, which creates each entry's class by the name
 * given in the data, fills it through the same registry and then lets the collection index itself.
 * Clip lookups clamp their index, while the collectible and critter lookups may return nothing.
 */
#include "presentation/views/KindViewConfigurations.hpp"

#include <algorithm>
#include <memory>

#include "foundation/configuration/ConfigurationRegistration.hpp"
#include "foundation/text/Format.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter {

QB_JSON_RECORD(EventCollectible, type, sprite)

QB_JSON_RECORD(ActiveBlockerEntityViewConfiguration, prefab, memoryPoolSettings, idleClip, impactClip, switchGateDuration,
               switchGateEasing, bubbleColorScale, bubbleColorDisabled, bubbleColorChangeDuration, bubbleColorChangeEasing)
QB_JSON_RECORD(ClearVisibleRackEntityViewConfiguration, prefab, memoryPoolSettings, texture)
QB_JSON_RECORD(CollectibleBubbleEntityViewConfiguration, prefab, memoryPoolSettings, collectibles)
QB_JSON_RECORD(ColorBombEntityViewConfiguration, prefab, memoryPoolSettings, texture)
QB_JSON_RECORD(ColorCopierEntityViewConfiguration, prefab, memoryPoolSettings, colors, colorCopierBubbleMaterial,
               bubbleMaterial)
QB_JSON_RECORD(ColoredBubbleEntityViewConfiguration, prefab, memoryPoolSettings, colors)
QB_JSON_RECORD(ColorRemoverEntityViewConfiguration, prefab, memoryPoolSettings, texture)
QB_JSON_RECORD(DurableBubbleEntityViewConfiguration, prefab, memoryPoolSettings, idleCLips, impactCLips, dropClips)
QB_JSON_RECORD(HazardousBlockerEntityViewConfiguration, prefab, memoryPoolSettings, idleClip, impactClip, dropClip)
QB_JSON_RECORD(HiddenBubbleEntityViewConfiguration, prefab, memoryPoolSettings, colors, hiddenBubbleColor,
               hiddenBubbleSwitchDuration, hiddenBubbleSwitchEasing, hiddenBubbleMaterial, bubbleMaterial)
QB_JSON_RECORD(HopperThiefEntityViewConfiguration, prefab, memoryPoolSettings, idleClips, impactClips, counterChangeClips,
               dropClip)
QB_JSON_RECORD(MultiMatcherEntityViewConfiguration, prefab, memoryPoolSettings, texture)
QB_JSON_RECORD(RescueCharacterBubbleEntityViewConfiguration, prefab, memoryPoolSettings, critters)
QB_JSON_RECORD(RotatorEntityViewConfiguration, prefab, memoryPoolSettings, idleClip, impactClip, rotateClip,
               rotatorBubbleMoveDuration, rotatorBubbleMoveEasing)
QB_JSON_RECORD(SpawnerEntityViewConfiguration, prefab, memoryPoolSettings, idleClips, impactClips, spawnClip, dropClip,
               leftOrientationX)
QB_JSON_RECORD(StateSwitcherEntityViewConfiguration, prefab, memoryPoolSettings, hazardousIdleClip, hazardousDropClip,
               hazardousImpactClip, hazardousToStaticClip, staticIdleClip, staticDropClip, staticImpactClip,
               staticToHazardousClip, changeStateDelayMax)
QB_JSON_RECORD(StaticBlockerEntityViewConfiguration, prefab, memoryPoolSettings, idleClip, impactClip)

const Clip* ClampedClip(const std::vector<Clip>& clips, int index, const char* owner) {
    // Must come before the clamp: an empty list would make last -1, and std::clamp is undefined
    // when its upper bound is below its lower one.
    if (clips.empty()) {
        engine::Log::Error(std::string(owner) + ": the clip list is empty");
        return nullptr;
    }
    const int last = static_cast<int>(clips.size()) - 1;
    // With three clips, index 5 gives the clip at 2 and index -1 the clip at 0. The pointer leads
    // into the caller's vector, so it holds only while that vector lives and is not resized.
    return &clips[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

// Health counts from 1 and the list from 0: health 3 reads index 2, and health 0 becomes -1, which
// clamps to the first clip.
const Clip* DurableBubbleEntityViewConfiguration::GetClipByHealth(const std::vector<Clip>& clips, int health) {
    return ClampedClip(clips, health - 1, "DurableBubbleEntityViewConfiguration");
}

// The counter is the index itself, so 0 picks the first clip and a counter beyond the list stays
// on the last one.
const Clip* HopperThiefEntityViewConfiguration::GetClipByCounter(const std::vector<Clip>& clips, int counter) {
    return ClampedClip(clips, counter, "HopperThiefEntityViewConfiguration");
}

// Indexed from 0 like the counter lookup: with four clips, a count of 6 gives the clip at index 3.
const Clip* SpawnerEntityViewConfiguration::GetClipByCount(const std::vector<Clip>& clips, int count) {
    return ClampedClip(clips, count, "SpawnerEntityViewConfiguration");
}

// Searches for the type itself, then falls back to the entry for None; nothing is returned when
// neither has a sprite.
std::optional<std::string> CollectibleBubbleEntityViewConfiguration::GetCollectible(CollectibleType type) const {
    for (const EventCollectible& entry : collectibles) {
        if (entry.type != type) continue;
        if (!entry.sprite.empty()) return entry.sprite;
        // Only the first entry of a type counts. If its sprite is empty, a later duplicate is not
        // tried and the search moves on to the fallback.
        break;
    }
    for (const EventCollectible& entry : collectibles) {
        if (entry.type != CollectibleType::None) continue;
        if (!entry.sprite.empty()) return entry.sprite;
        break;
    }
    return std::nullopt;
}

namespace {
std::string ColorName(lib::rack::BubbleColor color) {
    static const char* const names[] = {"Random", "None", "Color1", "Color2", "Color3", "Color4", "Color5", "Color6", "Rainbow"};
    const int value = static_cast<int>(color);
    // The table starts at value -1, hence the shift by one: -1 reads "Random" and 7 reads
    // "Rainbow". A value outside the table is printed as its number, such as "8".
    return value >= -1 && value <= 7 ? names[value + 1] : std::to_string(value);
}
}  // namespace

// Critters are stored from Color1 on, so value 1 reads index 0. With four critters, value 4 reads
// index 3, while value 5 warns and returns nothing. Values outside Color1 to Color6 are refused
// even if the list is longer than six.
std::optional<std::string> RescueCharacterBubbleEntityViewConfiguration::GetCritter(lib::rack::BubbleColor color) const {
    const int value = static_cast<int>(color);
    const bool coloured = value >= static_cast<int>(lib::rack::BubbleColor::Color1) &&
                          value <= static_cast<int>(lib::rack::BubbleColor::Color6);
    // A list shorter than six has no critter for the later colours: the same warning, no read.
    if (coloured && static_cast<std::size_t>(value - 1) < critters.size()) return critters[static_cast<std::size_t>(value - 1)];
    engine::Log::Warning(lib::Format("No rescue character for {0}!", ColorName(color)));
    return std::nullopt;
}

namespace {

// The read callback keeps shortName as a bare pointer, so callers must pass text that outlives the
// registry, such as a string literal.
template <class T>
void RegisterKind(lib::registry::ClassRegistry& classes, const char* shortName) {
    lib::configuration::RegisterConfiguration<T>(
        classes, std::string("KQ.QB.BubbleShooter.EntityView.") + shortName,
        lib::configuration::RecordConfigurationBinding<T>([shortName](T& config, const lib::registry::ClassRegistry&) {
            // A clip that would never complete is mended (and logged) where it is read.
            QbJsonVisit(config, [shortName](const char* field, auto& value) {
                using V = std::decay_t<decltype(value)>;
                // The visitor is instantiated for every field type, and the branch is chosen at
                // compile time, so Validate is compiled only for clips; other fields pass through
                // untouched.
                if constexpr (std::is_same_v<V, Clip>) {
                    value.Validate(shortName, field);
                } else if constexpr (std::is_same_v<V, std::vector<Clip>>) {
                    // An empty list plays no clip (its lookups give none); named here, where it is read.
                    if (value.empty()) engine::Log::Error(std::string(shortName) + "." + field + ": the clip list is empty");
                    for (Clip& clip : value) clip.Validate(shortName, field);
                }
            });
        }));
}

}  // namespace

// Entry types are looked up when the data is read, not here, so the kinds need only be registered
// before the first collection is read.
void RegisterEntityViewConfigurations(lib::registry::ClassRegistry& classes) {
    RegisterKind<ActiveBlockerEntityViewConfiguration>(classes, "ActiveBlockerEntityViewConfiguration");
    RegisterKind<ClearVisibleRackEntityViewConfiguration>(classes, "ClearVisibleRackEntityViewConfiguration");
    RegisterKind<CollectibleBubbleEntityViewConfiguration>(classes, "CollectibleBubbleEntityViewConfiguration");
    RegisterKind<ColorBombEntityViewConfiguration>(classes, "ColorBombEntityViewConfiguration");
    RegisterKind<ColorCopierEntityViewConfiguration>(classes, "ColorCopierEntityViewConfiguration");
    RegisterKind<ColoredBubbleEntityViewConfiguration>(classes, "ColoredBubbleEntityViewConfiguration");
    RegisterKind<ColorRemoverEntityViewConfiguration>(classes, "ColorRemoverEntityViewConfiguration");
    RegisterKind<DurableBubbleEntityViewConfiguration>(classes, "DurableBubbleEntityViewConfiguration");
    RegisterKind<HazardousBlockerEntityViewConfiguration>(classes, "HazardousBlockerEntityViewConfiguration");
    RegisterKind<HiddenBubbleEntityViewConfiguration>(classes, "HiddenBubbleEntityViewConfiguration");
    RegisterKind<HopperThiefEntityViewConfiguration>(classes, "HopperThiefEntityViewConfiguration");
    RegisterKind<MultiMatcherEntityViewConfiguration>(classes, "MultiMatcherEntityViewConfiguration");
    RegisterKind<RescueCharacterBubbleEntityViewConfiguration>(classes, "RescueCharacterBubbleEntityViewConfiguration");
    RegisterKind<RotatorEntityViewConfiguration>(classes, "RotatorEntityViewConfiguration");
    RegisterKind<SpawnerEntityViewConfiguration>(classes, "SpawnerEntityViewConfiguration");
    RegisterKind<StateSwitcherEntityViewConfiguration>(classes, "StateSwitcherEntityViewConfiguration");
    RegisterKind<StaticBlockerEntityViewConfiguration>(classes, "StaticBlockerEntityViewConfiguration");

    // The entries differ in class, which a fixed list of fields cannot express, so this binding
    // creates and reads them itself.
    lib::registry::ClassBinding<lib::configuration::IConfiguration> binding;
    binding.Create = [] { return std::make_shared<EntityViewConfigurationCollection>(); };
    binding.Read = [](const lib::serialization::Json& data, lib::configuration::IConfiguration& instance,
                      const lib::registry::ClassRegistry& registry, std::string& error) {
        if (!data.is_object()) {
            error = std::string("expected an object, found ") + data.type_name();
            return false;
        }
        // Filled locally and moved into the instance at the very end, so a failed read leaves the
        // instance as it was.
        EntityViewConfigurationCollection collection;
        const auto list = data.find("viewConfigs");
        if (list != data.end() && !list->is_array()) {
            error = "viewConfigs: expected an array";
            return false;
        }
        // A missing "viewConfigs" is accepted and gives an empty collection; testing the iterator
        // first keeps it from being dereferenced in that case.
        for (std::size_t i = 0; list != data.end() && i < list->size(); ++i) {
            const auto& entry = (*list)[i];
            const std::string where = "viewConfigs[" + std::to_string(i) + "]";
            // The order matters: the object test precedes the key tests, and each key is known to
            // exist before it is read, because a lookup on constant JSON does not add a missing
            // key.
            if (!entry.is_object() || !entry.contains("tag") || !entry["tag"].is_string() || !entry.contains("type") ||
                !entry["type"].is_string()) {
                error = where + ": expected an object with the texts \"tag\" and \"type\"";
                return false;
            }
            const std::string tag = entry["tag"].get<std::string>();
            const std::string type = entry["type"].get<std::string>();
            auto config = std::dynamic_pointer_cast<EntityViewConfiguration>(registry.Create<lib::configuration::IConfiguration>(type));
            // The cast gives null both for a class of another family and for a null result from
            // Create, so both end in this error.
            if (!config) {
                error = where + ": " + type + " is not a view configuration class";
                return false;
            }
            const auto fields = entry.find("config");
            // "config" is optional; without it the entry keeps the values it was created with. A
            // nested failure is prefixed with its place, for example "viewConfigs[2].config: ".
            if (fields != entry.end() && !registry.Read<lib::configuration::IConfiguration>(*fields, *config, error)) {
                error = where + ".config: " + error;
                return false;
            }
            collection.viewConfigs.push_back({tag, std::move(config)});
        }
        // Runs once all entries are in, since a repeated tag shows only across the whole list; a
        // false result rejects the entire collection.
        if (!collection.OnAfterLoad(registry)) {
            error = "viewConfigs: a tag has two entries";
            return false;
        }
        // The cast is unchecked and relies on Create above, which makes exactly this class.
        static_cast<EntityViewConfigurationCollection&>(instance) = std::move(collection);
        return true;
    };
    lib::configuration::RegisterConfiguration<EntityViewConfigurationCollection>(
        classes, "KQ.QB.BubbleShooter.EntityViewConfigurationCollection", std::move(binding));
}

}  // namespace kq::qb::bubbleshooter
