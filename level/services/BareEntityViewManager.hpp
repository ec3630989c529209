#pragma once
// Gives each entity a bare scene node as its view, so parenting and positions behave, until the
// pooled entity views exist.
#include <map>

#include "level/services/IEntityViewManager.hpp"
#include "platform/engine/SceneManager.hpp"

namespace kq::qb::bubbleshooter {

class BareEntityViewManager final : public IEntityViewManager {
public:
    explicit BareEntityViewManager(engine::SceneManager& scenes) : scenes_(scenes) {}

    engine::Transform& CreateView(const lib::rack::HexCellEntityPtr& entity) override;
    engine::Transform* GetView(const lib::rack::HexCellEntityPtr& entity) const override;
    void RemoveView(const lib::rack::HexCellEntityPtr& entity) override;

    std::size_t ViewCount() const { return views_.size(); }

private:
    engine::SceneManager& scenes_;
    std::map<lib::rack::HexCellEntityPtr, engine::GameObject*> views_;  // keeps the entity while its view lives
};

}  // namespace kq::qb::bubbleshooter
