/*
 * Holds one table of the preview rule classes and uses it both to register their names and to
 * create them. KindOf turns a class into a table row with its type id and two functions;
 * RegisterHighlightSystems walks all rows, while Create looks for the one whose id matches. A
 * class added to the table is thereby covered on both sides, and one left out can't be made here.
 */
#include "level/highlighting/HighlightSystemFactory.hpp"

#include <functional>
#include <string>

#include "level/highlighting/HighlightSystemsConfiguration.hpp"
#include "level/highlighting/systems/BlastHighlightSystem.hpp"
#include "level/highlighting/systems/ClearScreenHighlightSystem.hpp"
#include "level/highlighting/systems/ColorBubbleHighlightSystem.hpp"
#include "level/highlighting/systems/DestroyColorHighlightSystem.hpp"
#include "level/highlighting/systems/MultiMatchingHighlightSystem.hpp"
#include "level/highlighting/systems/PopNeighbourColorBubblesHighlightSystem.hpp"
#include "level/highlighting/systems/RecolorEntitiesHighlightSystem.hpp"

namespace kq::lib::bubbleshooter::highlighting {

namespace {

using Maker = std::unique_ptr<systems::IHighlightSystem> (*)(const rack::IGridManager&);

// Put before the short class name, so "BlastHighlightSystem" is registered as
// "KQ.Lib.BubbleShooter.Highlighting.Systems.BlastHighlightSystem". Configurations store these
// full names, so a changed prefix would stop stored lists from resolving.
constexpr const char* kNamespace = "KQ.Lib.BubbleShooter.Highlighting.Systems.";

// A row with the class itself erased: the two function pointers remember which class to construct
// or register, so plain loops can handle different classes alike.
struct Kind {
    const char* name;
    registry::TypeId type;
    Maker make;
    void (*registerName)(registry::ClassRegistry& registry, const char* name);
};

// The lambdas capture nothing, which is what lets them convert to the plain function pointers in
// Kind. T must derive from IHighlightSystem and be constructible from a const grid reference.
template <class T>
Kind KindOf(const char* name) {
    return {name, registry::TypeIdOf<T>(),
            [](const rack::IGridManager& grid) -> std::unique_ptr<systems::IHighlightSystem> {
                return std::make_unique<T>(grid);
            },
            [](registry::ClassRegistry& registry, const char* className) {
                // An already registered class is skipped, so registering twice on the same
                // registry is harmless.
                if (registry.Find(registry::TypeIdOf<T>()) == nullptr) {
                    registry.RegisterName<T>(std::string(kNamespace) + className);
                }
            }};
}

// Built on the first call and kept for the rest of the run. Each class has one row, so the order
// of rows doesn't affect which system Create returns.
const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        KindOf<systems::ColorBubbleHighlightSystem>("ColorBubbleHighlightSystem"),
        KindOf<systems::MultiMatchingHighlightSystem>("MultiMatchingHighlightSystem"),
        KindOf<systems::PopNeighbourColorBubblesHighlightSystem>("PopNeighbourColorBubblesHighlightSystem"),
        KindOf<systems::BlastHighlightSystem>("BlastHighlightSystem"),
        KindOf<systems::ClearScreenHighlightSystem>("ClearScreenHighlightSystem"),
        KindOf<systems::DestroyColorHighlightSystem>("DestroyColorHighlightSystem"),
        KindOf<systems::RecolorEntitiesHighlightSystem>("RecolorEntitiesHighlightSystem"),
    };
    return kinds;
}

}  // namespace

// Call this before a configuration is resolved against the same registry, since a name that isn't
// registered yet comes back as an empty entry.
void RegisterHighlightSystems(registry::ClassRegistry& registry) {
    for (const Kind& kind : Kinds()) {
        kind.registerName(registry, kind.name);
    }
    // The list of preview rules is a configuration record served by this name.
    if (registry.Find(registry::TypeIdOf<HighlightSystemsConfiguration>()) == nullptr) {
        registry.RegisterName<HighlightSystemsConfiguration>(
            "KQ.Lib.BubbleShooter.Highlighting.HighlightSystemsConfiguration");
    }
}

// The system is built on the factory's own grid reference, so the grid has to stay alive while the
// system reads it.
std::unique_ptr<systems::IHighlightSystem> HighlightSystemFactory::Create(registry::TypeId type) const {
    for (const Kind& kind : Kinds()) {
        if (kind.type == type) {
            return kind.make(gridManager_);
        }
    }
    return nullptr;
}

}  // namespace kq::lib::bubbleshooter::highlighting
