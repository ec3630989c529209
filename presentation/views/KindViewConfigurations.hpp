#pragma once
// The view configuration of each entity kind, read only by that kind's view and states (the
// rotator's move timing also by the rotator animation step). All values are authored data: textures,
// materials and sprites by asset name, clips as baked clips, eases as tween eases. The clip
// arrays, the collectible list and the critter list are read only through the lookups.
#include <optional>
#include <string>
#include <vector>

#include "board/BubbleColor.hpp"
#include "foundation/CollectibleType.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "foundation/serialization/MemoryPoolSettingsRecord.hpp"
#include "level/config/BubbleColorConfiguration.hpp"
#include "platform/engine/Math.hpp"
#include "platform/tween/Ease.hpp"
#include "presentation/scene/Clip.hpp"
#include "presentation/views/EntityViewConfiguration.hpp"

namespace kq::qb::bubbleshooter {

// Clamped lookups of the clip arrays: index clamped to 0 … size − 1; null (logged) for an empty
// array, which is an authoring error.
const Clip* ClampedClip(const std::vector<Clip>& clips, int index, const char* owner);

class ActiveBlockerEntityViewConfiguration final : public EntityViewConfiguration {
public:
    Clip idleClip;
    Clip impactClip;
    float switchGateDuration = 0.0f;
    tween::Ease switchGateEasing = tween::Ease::Linear;
    float bubbleColorScale = 0.0f;
    engine::Color bubbleColorDisabled{};
    float bubbleColorChangeDuration = 0.0f;
    tween::Ease bubbleColorChangeEasing = tween::Ease::Linear;

    const Clip& IdleClip() const { return idleClip; }
    const Clip& ImpactClip() const { return impactClip; }
    float SwitchGateDuration() const { return switchGateDuration; }
    tween::Ease SwitchGateEasing() const { return switchGateEasing; }
    float BubbleColorScale() const { return bubbleColorScale; }
    engine::Color BubbleColorDisabled() const { return bubbleColorDisabled; }
    float BubbleColorChangeDuration() const { return bubbleColorChangeDuration; }
    tween::Ease BubbleColorChangeEasing() const { return bubbleColorChangeEasing; }
};

// The three power-ups and the multi-matcher: one overlay texture each.
class ClearVisibleRackEntityViewConfiguration final : public EntityViewConfiguration {
public:
    std::string texture;
    const std::string& Texture() const { return texture; }
};

struct EventCollectible {
    CollectibleType type = CollectibleType::None;
    std::string sprite;  // texture asset name; empty: no texture
};

class CollectibleBubbleEntityViewConfiguration final : public EntityViewConfiguration {
public:
    std::vector<EventCollectible> collectibles;

    // The texture of the first entry of that type; else (none, or no texture) that of the first
    // None entry; else nothing.
    std::optional<std::string> GetCollectible(CollectibleType type) const;
};

class ColorBombEntityViewConfiguration final : public EntityViewConfiguration {
public:
    std::string texture;
    const std::string& Texture() const { return texture; }
};

class ColorCopierEntityViewConfiguration final : public EntityViewConfiguration {
public:
    BubbleColorConfigurationCollection colors;
    std::string colorCopierBubbleMaterial;
    std::string bubbleMaterial;

    const BubbleColorConfigurationCollection& Colors() const { return colors; }
    const std::string& ColorCopierBubbleMaterial() const { return colorCopierBubbleMaterial; }
    const std::string& BubbleMaterial() const { return bubbleMaterial; }
};

class ColoredBubbleEntityViewConfiguration final : public EntityViewConfiguration {
public:
    BubbleColorConfigurationCollection colors;
    const BubbleColorConfigurationCollection& Colors() const { return colors; }
};

class ColorRemoverEntityViewConfiguration final : public EntityViewConfiguration {
public:
    std::string texture;
    const std::string& Texture() const { return texture; }
};

class DurableBubbleEntityViewConfiguration final : public EntityViewConfiguration {
public:
    std::vector<Clip> idleCLips;
    std::vector<Clip> impactCLips;
    std::vector<Clip> dropClips;

    // The clip of index health − 1, clamped.
    const Clip* GetIdleClip(int health) const { return GetClipByHealth(idleCLips, health); }
    const Clip* GetImpactClip(int health) const { return GetClipByHealth(impactCLips, health); }
    const Clip* GetDropClip(int health) const { return GetClipByHealth(dropClips, health); }
    static const Clip* GetClipByHealth(const std::vector<Clip>& clips, int health);
};

class HazardousBlockerEntityViewConfiguration final : public EntityViewConfiguration {
public:
    Clip idleClip;
    Clip impactClip;
    Clip dropClip;

    const Clip& IdleClip() const { return idleClip; }
    const Clip& ImpactClip() const { return impactClip; }
    const Clip& DropClip() const { return dropClip; }
};

class HiddenBubbleEntityViewConfiguration final : public EntityViewConfiguration {
public:
    BubbleColorConfigurationCollection colors;
    BubbleColorConfiguration hiddenBubbleColor;
    float hiddenBubbleSwitchDuration = 0.0f;
    tween::Ease hiddenBubbleSwitchEasing = tween::Ease::Linear;
    std::string hiddenBubbleMaterial;
    std::string bubbleMaterial;

    const BubbleColorConfigurationCollection& Colors() const { return colors; }
    const BubbleColorConfiguration& HiddenBubbleColor() const { return hiddenBubbleColor; }
    float HiddenBubbleSwitchDuration() const { return hiddenBubbleSwitchDuration; }
    tween::Ease HiddenBubbleSwitchEasing() const { return hiddenBubbleSwitchEasing; }
    const std::string& HiddenBubbleMaterial() const { return hiddenBubbleMaterial; }
    const std::string& BubbleMaterial() const { return bubbleMaterial; }
};

class HopperThiefEntityViewConfiguration final : public EntityViewConfiguration {
public:
    std::vector<Clip> idleClips;
    std::vector<Clip> impactClips;
    std::vector<Clip> counterChangeClips;
    Clip dropClip;

    // The clip of index counter, clamped (a thief that has just started counting has −1).
    const Clip* GetIdleClip(int counter) const { return GetClipByCounter(idleClips, counter); }
    const Clip* GetImpactClip(int counter) const { return GetClipByCounter(impactClips, counter); }
    const Clip* GetCounterChangeClip(int counter) const { return GetClipByCounter(counterChangeClips, counter); }
    const Clip& DropClip() const { return dropClip; }
    static const Clip* GetClipByCounter(const std::vector<Clip>& clips, int counter);
};

class MultiMatcherEntityViewConfiguration final : public EntityViewConfiguration {
public:
    std::string texture;
    const std::string& Texture() const { return texture; }
};

class RescueCharacterBubbleEntityViewConfiguration final : public EntityViewConfiguration {
public:
    std::vector<std::string> critters;  // texture asset names, element k for colour k + 1

    // The critter of Color1 … Color6; for another colour, or a colour the list has no element
    // for, the warning "No rescue character for {0}!" and nothing.
    std::optional<std::string> GetCritter(lib::rack::BubbleColor color) const;
};

class RotatorEntityViewConfiguration final : public EntityViewConfiguration {
public:
    Clip idleClip;
    Clip impactClip;
    Clip rotateClip;
    float rotatorBubbleMoveDuration = 0.0f;
    tween::Ease rotatorBubbleMoveEasing = tween::Ease::Linear;

    const Clip& IdleClip() const { return idleClip; }
    const Clip& ImpactClip() const { return impactClip; }
    const Clip& RotateClip() const { return rotateClip; }
    float RotatorBubbleMoveDuration() const { return rotatorBubbleMoveDuration; }
    tween::Ease RotatorBubbleMoveEasing() const { return rotatorBubbleMoveEasing; }
};

class SpawnerEntityViewConfiguration final : public EntityViewConfiguration {
public:
    std::vector<Clip> idleClips;
    std::vector<Clip> impactClips;
    Clip spawnClip;
    Clip dropClip;
    int leftOrientationX = 0;

    // The clip of index count, clamped.
    const Clip* GetIdleClip(int count) const { return GetClipByCount(idleClips, count); }
    const Clip* GetImpactClip(int count) const { return GetClipByCount(impactClips, count); }
    const Clip& SpawnClip() const { return spawnClip; }
    const Clip& DropClip() const { return dropClip; }
    int LeftOrientationX() const { return leftOrientationX; }
    static const Clip* GetClipByCount(const std::vector<Clip>& clips, int count);
};

class StateSwitcherEntityViewConfiguration final : public EntityViewConfiguration {
public:
    Clip hazardousIdleClip;
    Clip hazardousDropClip;
    Clip hazardousImpactClip;
    Clip hazardousToStaticClip;
    Clip staticIdleClip;
    Clip staticDropClip;
    Clip staticImpactClip;
    Clip staticToHazardousClip;
    float changeStateDelayMax = 0.0f;

    const Clip& HazardousIdleClip() const { return hazardousIdleClip; }
    const Clip& HazardousDropClip() const { return hazardousDropClip; }
    const Clip& HazardousImpactClip() const { return hazardousImpactClip; }
    const Clip& HazardousToStaticClip() const { return hazardousToStaticClip; }
    const Clip& StaticIdleClip() const { return staticIdleClip; }
    const Clip& StaticDropClip() const { return staticDropClip; }
    const Clip& StaticImpactClip() const { return staticImpactClip; }
    const Clip& StaticToHazardousClip() const { return staticToHazardousClip; }
    float ChangeStateDelayMax() const { return changeStateDelayMax; }
};

class StaticBlockerEntityViewConfiguration final : public EntityViewConfiguration {
public:
    Clip idleClip;
    Clip impactClip;

    const Clip& IdleClip() const { return idleClip; }
    const Clip& ImpactClip() const { return impactClip; }
};

// Registers the seventeen classes under "KQ.QB.BubbleShooter.EntityView.<class>" and the
// collection under "KQ.QB.BubbleShooter.EntityViewConfigurationCollection" (asset
// "EntityViewConfigurationCollection"), whose entries name their configuration class:
//   { "viewConfigs": [ { "tag": "<tag class>", "type": "<configuration class>", "config": { … } } ] }
void RegisterEntityViewConfigurations(lib::registry::ClassRegistry& classes);

}  // namespace kq::qb::bubbleshooter
