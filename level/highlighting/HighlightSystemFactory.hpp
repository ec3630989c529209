#pragma once
// Makes highlight systems by class, each with the grid it reads. Only the game's seven preview classes
// can be made; RegisterHighlightSystems puts their names into the class registry.
#include <memory>

#include "board/grid/IGridManager.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "level/highlighting/IHighlightSystem.hpp"

namespace kq::lib::bubbleshooter::highlighting {

// Registers the seven preview classes under "KQ.Lib.BubbleShooter.Highlighting.Systems.<Class>", and
// their configuration record under "KQ.Lib.BubbleShooter.Highlighting.HighlightSystemsConfiguration".
void RegisterHighlightSystems(registry::ClassRegistry& registry);

class HighlightSystemFactory {
public:
    explicit HighlightSystemFactory(const rack::IGridManager& gridManager) : gridManager_(gridManager) {}

    // A new system of that class, or null when the class is not a highlight system.
    std::unique_ptr<systems::IHighlightSystem> Create(registry::TypeId type) const;

private:
    const rack::IGridManager& gridManager_;
};

}  // namespace kq::lib::bubbleshooter::highlighting
