/*
 * Binds the name of each component class to functions that create an instance, read its fields
 * from JSON and write them back. A single map per class lists its data keys and serves both
 * directions, so reading and writing cannot drift apart. The Add templates wrap that map in a
 * binding, and three helpers call them for the library components, the tags and the
 * character-power components. The class names and key strings form the data format: changing one
 * breaks existing data, while a C++ member can be renamed freely.
 */
#include "board/components/RackComponentRegistration.hpp"

#include <string>

#include "board/components/BlastComponent.hpp"
#include "board/components/BombComponent.hpp"
#include "board/components/BubbleColorComponent.hpp"
#include "board/components/ClearScreenComponent.hpp"
#include "board/components/ColorCopyComponent.hpp"
#include "board/components/CounterComponent.hpp"
#include "board/components/DestroyColorComponent.hpp"
#include "board/components/EventCollectibleComponent.hpp"
#include "board/components/FogOfWarComponent.hpp"
#include "board/components/GateBlockerComponent.hpp"
#include "board/components/GateComponent.hpp"
#include "board/components/GateSpikesComponent.hpp"
#include "board/components/HealthComponent.hpp"
#include "board/components/HopperThiefComponent.hpp"
#include "board/components/IgnoreColorComponent.hpp"
#include "board/components/MultiMatchComponent.hpp"
#include "board/components/PopNeighbourColorBubblesComponent.hpp"
#include "board/components/PositionComponent.hpp"
#include "board/components/RackResolutionComponent.hpp"
#include "board/components/RecolorComponent.hpp"
#include "board/components/RepeaterComponent.hpp"
#include "board/components/RotatorComponent.hpp"
#include "board/components/SpawnerComponent.hpp"
#include "board/components/SpikesComponent.hpp"
#include "board/components/TagInteractionFilterComponent.hpp"
#include "board/components/TargetComponent.hpp"
#include "board/components/TriggerComponent.hpp"
#include "board/components/TriggerOnResolutionComponent.hpp"
#include "board/components/qb/FairyPowerComponent.hpp"
#include "board/components/qb/GrulkPowerComponent.hpp"
#include "board/components/qb/GrulkPowerPlacementComponent.hpp"
#include "board/components/tags/ActiveBlockerTag.hpp"
#include "board/components/tags/ClearVisibleRackTag.hpp"
#include "board/components/tags/ColorBombTag.hpp"
#include "board/components/tags/ColorCopierTag.hpp"
#include "board/components/tags/ColorRemoverTag.hpp"
#include "board/components/tags/ColoredBubbleTag.hpp"
#include "board/components/tags/DurableBubbleTag.hpp"
#include "board/components/tags/EventCollectibleTag.hpp"
#include "board/components/tags/HazardousBlockerTag.hpp"
#include "board/components/tags/HazardousStateSwitcherTag.hpp"
#include "board/components/tags/HiddenBubbleTag.hpp"
#include "board/components/tags/HopperThiefTag.hpp"
#include "board/components/tags/MultiMatcherTag.hpp"
#include "board/components/tags/RescueCharacterTag.hpp"
#include "board/components/tags/RotatorTag.hpp"
#include "board/components/tags/SpawnerTag.hpp"
#include "board/components/tags/StaticBlockerTag.hpp"
#include "board/json/BoardJson.hpp"

namespace kq::lib::rack::components {
namespace {

using json::JsonFieldReader;
using json::JsonFieldWriter;
using json::Json;

// Registers T as a component whose data members are those that map names (map(io, component) calls
// io.Field for each data key; it is called with a reader to read and with a writer to write).
template <class T, class Map>
void Add(registry::ClassRegistry& registry, const std::string& name, Map map) {
    // The functions stored here outlive this call, so Read and Write each capture their own copy
    // of map rather than a reference to the parameter.
    registry::ClassBinding<IComponent> binding;
    // Each call makes a separate object with the default member values, which Read then overwrites
    // for the mapped keys.
    binding.Create = [] { return std::make_shared<T>(); };
    binding.Read = [map](const Json& data, IComponent& instance, const registry::ClassRegistry& classes,
                         std::string& error) {
        JsonFieldReader reader(data, classes);
        // The cast is unchecked: the instance must really be a T, as it is when it came from
        // Create of this same binding.
        map(reader, static_cast<T&>(instance));
        // The message is copied out before the reader goes out of scope, and on success too, so
        // callers should judge the result by the returned flag and not by the text.
        error = reader.Error();
        return reader.Ok();
    };
    binding.Write = [map](const IComponent& instance, Json& data, const registry::ClassRegistry& classes) {
        JsonFieldWriter writer(data, classes);
        // Here the component is const, so map is instantiated a second time with a const T. A map
        // may therefore only pass members to io.Field; one that assigned to a member would not
        // compile.
        map(writer, static_cast<const T&>(instance));
    };
    registry.Register<T, IComponent>(name, std::move(binding));
}

// A component or tag without data members.
template <class T>
void Add(registry::ClassRegistry& registry, const std::string& name) {
    // The empty map makes Read leave the defaults alone and Write add no keys, yet the class can
    // still be created by name. The three-argument overload is chosen by the argument count.
    Add<T>(registry, name, [](auto&, auto&) {});
}

void AddLibraryComponents(registry::ClassRegistry& r) {
    // The trailing dot matters, as names are joined by plain concatenation: HealthComponent
    // becomes "KQ.Lib.Rack.Components.HealthComponent".
    const std::string ns = "KQ.Lib.Rack.Components.";
    Add<BubbleColorComponent>(r, ns + "BubbleColorComponent", [](auto& io, auto& c) { io.Field("color", c.Color); });
    // Both coordinates are stored as given and neither is derived from the other here, so data
    // that sets one must set a matching value for the other.
    Add<PositionComponent>(r, ns + "PositionComponent", [](auto& io, auto& c) {
        io.Field("offset", c.Offset);
        io.Field("cube", c.Cube);
    });
    // An instance created by name is a new object and not SharedInstance, so the mark has to be
    // recognised by its class, never by comparing pointers.
    Add<RackResolutionComponent>(r, ns + "RackResolutionComponent");
    Add<TriggerComponent>(r, ns + "TriggerComponent", [](auto& io, auto& c) { io.Field("radius", c.Radius); });
    Add<TriggerOnResolutionComponent>(r, ns + "TriggerOnResolutionComponent",
                                      [](auto& io, auto& c) { io.Field("triggers", c.Triggers); });
    // An empty set lifts the filter, since Allows then accepts every entity.
    Add<TagInteractionFilterComponent>(r, ns + "TagInteractionFilterComponent",
                                       [](auto& io, auto& c) { io.Field("tags", c.Tags); });
    Add<BlastComponent>(r, ns + "BlastComponent", [](auto& io, auto& c) { io.Field("offsets", c.Offsets); });
    Add<BombComponent>(r, ns + "BombComponent", [](auto& io, auto& c) { io.Field("radius", c.Radius); });
    Add<RecolorComponent>(r, ns + "RecolorComponent", [](auto& io, auto& c) { io.Field("radius", c.Radius); });
    Add<DestroyColorComponent>(r, ns + "DestroyColorComponent", [](auto& io, auto& c) { io.Field("count", c.Count); });
    Add<ClearScreenComponent>(r, ns + "ClearScreenComponent");
    Add<MultiMatchComponent>(r, ns + "MultiMatchComponent");
    Add<PopNeighbourColorBubblesComponent>(r, ns + "PopNeighbourColorBubblesComponent");
    Add<ColorCopyComponent>(r, ns + "ColorCopyComponent");
    Add<IgnoreColorComponent>(r, ns + "IgnoreColorComponent");
    Add<HealthComponent>(r, ns + "HealthComponent", [](auto& io, auto& c) { io.Field("current", c.Current); });
    // The running count is data as well as the limit, so a counter written at 2 of 3 is read back
    // at 2 and does not start over.
    Add<CounterComponent>(r, ns + "CounterComponent", [](auto& io, auto& c) {
        io.Field("current", c.Current);
        io.Field("limit", c.Limit);
    });
    Add<RepeaterComponent>(r, ns + "RepeaterComponent");
    Add<HopperThiefComponent>(r, ns + "HopperThiefComponent", [](auto& io, auto& c) {
        io.Field("amount", c.Amount);
        io.Field("count", c.Count);
    });
    Add<SpawnerComponent>(r, ns + "SpawnerComponent", [](auto& io, auto& c) {
        io.Field("amount", c.Amount);
        io.Field("radius", c.Radius);
    });
    // Open is true before the data is read, unlike the numeric fields in this function, which
    // start at 0.
    Add<GateComponent>(r, ns + "GateComponent", [](auto& io, auto& c) { io.Field("open", c.Open); });
    Add<GateBlockerComponent>(r, ns + "GateBlockerComponent");
    Add<GateSpikesComponent>(r, ns + "GateSpikesComponent");
    Add<SpikesComponent>(r, ns + "SpikesComponent");
    Add<FogOfWarComponent>(r, ns + "FogOfWarComponent");
    // Only the turning direction is data. Incoming, StartingCell and HeadRotator are left out, as
    // in Clone, so a rotator that is written and read back begins with fresh working state.
    Add<RotatorComponent>(r, ns + "RotatorComponent", [](auto& io, auto& c) { io.Field("rotation", c.Rotation); });
    Add<TargetComponent>(r, ns + "TargetComponent");
    Add<EventCollectibleComponent>(r, ns + "EventCollectibleComponent", [](auto& io, auto& c) { io.Field("type", c.Type); });
}

// Tags carry no fields, so the short form of Add serves for all of them; their names differ from
// the other components' by the extra "Tags." part.
void AddTags(registry::ClassRegistry& r) {
    const std::string ns = "KQ.Lib.Rack.Components.Tags.";
    Add<tags::ActiveBlockerTag>(r, ns + "ActiveBlockerTag");
    Add<tags::ClearVisibleRackTag>(r, ns + "ClearVisibleRackTag");
    Add<tags::ColorBombTag>(r, ns + "ColorBombTag");
    Add<tags::ColorCopierTag>(r, ns + "ColorCopierTag");
    Add<tags::ColorRemoverTag>(r, ns + "ColorRemoverTag");
    Add<tags::ColoredBubbleTag>(r, ns + "ColoredBubbleTag");
    Add<tags::DurableBubbleTag>(r, ns + "DurableBubbleTag");
    Add<tags::EventCollectibleTag>(r, ns + "EventCollectibleTag");
    Add<tags::HazardousBlockerTag>(r, ns + "HazardousBlockerTag");
    Add<tags::HazardousStateSwitcherTag>(r, ns + "HazardousStateSwitcherTag");
    Add<tags::HiddenBubbleTag>(r, ns + "HiddenBubbleTag");
    Add<tags::HopperThiefTag>(r, ns + "HopperThiefTag");
    Add<tags::MultiMatcherTag>(r, ns + "MultiMatcherTag");
    Add<tags::RescueCharacterTag>(r, ns + "RescueCharacterTag");
    Add<tags::RotatorTag>(r, ns + "RotatorTag");
    Add<tags::SpawnerTag>(r, ns + "SpawnerTag");
    Add<tags::StaticBlockerTag>(r, ns + "StaticBlockerTag");
}

// These classes live in another namespace and keep their own name prefix. The local alias hides
// the outer kq::qb inside this function, so qb:: means the character-power components here and
// nowhere else.
void AddCharacterPowerComponents(registry::ClassRegistry& r) {
    namespace qb = kq::qb::rack::components;
    const std::string ns = "KQ.QB.Rack.Components.";
    Add<qb::FairyPowerComponent>(r, ns + "FairyPowerComponent");
    // The power type is the only field in this group; the other two classes are pure markers.
    Add<qb::GrulkPowerComponent>(r, ns + "GrulkPowerComponent",
                                 [](auto& io, auto& c) { io.Field("powerType", c.PowerType); });
    Add<qb::GrulkPowerPlacementComponent>(r, ns + "GrulkPowerPlacementComponent");
}

}  // namespace

// Has to run before components are created from data, because ComponentData::Create returns null
// for a name that is not registered. The three groups do not depend on each other's order.
void RegisterRackComponents(registry::ClassRegistry& registry) {
    AddLibraryComponents(registry);
    AddTags(registry);
    AddCharacterPowerComponents(registry);
}

}  // namespace kq::lib::rack::components
