#pragma once
// Gives each entity a bare scene node as its view, so parenting and positions behave, until the
// pooled entity views exist. Each node shows the plain bubble: a disc of the cell's width in a
// fixed colour per bubble colour (grey for an entity without colour), following the entity's
// colour as it changes.
#include <map>

#include "level/services/IEntityViewManager.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/SceneManager.hpp"

namespace kq::qb::bubbleshooter {

class BareEntityViewManager final : public IEntityViewManager {
public:
    // diameter: the bubble's size in world units (0: the node draws nothing).
    explicit BareEntityViewManager(engine::SceneManager& scenes, float diameter = 0.0f)
        : scenes_(scenes), diameter_(diameter) {}

    engine::Transform& CreateView(const lib::rack::HexCellEntityPtr& entity) override;
    engine::Transform* GetView(const lib::rack::HexCellEntityPtr& entity) const override;
    void RemoveView(const lib::rack::HexCellEntityPtr& entity) override;

    std::size_t ViewCount() const { return views_.size(); }

    // The plain bubble's colour for an entity: one fixed colour per bubble colour, grey without.
    static engine::Color PlainBubbleColor(const lib::rack::HexCellEntityPtr& entity);

private:
    engine::SceneManager& scenes_;
    float diameter_;
    std::map<lib::rack::HexCellEntityPtr, engine::GameObject*> views_;  // keeps the entity while its view lives
};

}  // namespace kq::qb::bubbleshooter
