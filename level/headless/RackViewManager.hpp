#pragma once
// The board's views in a headless level: the board's size and anchor from the rack anchors, a root
// scene object for the board at cell (0, 0), a node per board entity at its cell, and the board-end graphics
// instantiated from their template when a template factory is available.
#include <string>

#include "board/config/BubbleShooterConfiguration.hpp"
#include "board/grid/IGridManager.hpp"
#include "level/headless/INamedTemplateFactory.hpp"
#include "level/services/IVfxPoolsCreator.hpp"
#include "level/services/IEntityViewManager.hpp"
#include "level/services/IRackViewManager.hpp"
#include "platform/di/Container.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/engine/SceneManager.hpp"

namespace kq::qb::bubbleshooter {

class RackViewManager final : public IRackViewManager {
public:
    using Inject = di::Deps<const BubbleShooterConfiguration&, lib::rack::IGridManager&, engine::SceneManager&,
                            IEntityViewManager&, INamedTemplateFactory*, IVfxPoolsCreator*>;
    using Interfaces = di::Interfaces<IRackViewManager>;

    RackViewManager(const BubbleShooterConfiguration& configuration, lib::rack::IGridManager& grid,
                    engine::SceneManager& scenes, IEntityViewManager& entityViews, INamedTemplateFactory* templates,
                    IVfxPoolsCreator* vfxPools = nullptr);

    // Places the board (RackPosition, width, height), makes its root and a view for every entity,
    // and has the effect pools built for the tag classes on the board (when there are pools).
    void CreateRackViews() override;
    // Instantiates the graphics under the board's root; an empty name does nothing, a missing
    // factory or template is logged and skipped.
    void CreateRackEndGfx(const std::string& rackEndGfx) override;
    // The entity's view under the board's root, at its cell's world position.
    engine::Transform& CreateEntityView(const lib::rack::HexCellEntityPtr& entity) override;

    float RackWidth() const override { return rackWidth_; }
    float RackHeight() const override { return rackHeight_; }
    engine::Transform* Transform() const override;
    engine::GameObject* RackEndGraphics() const override { return rackEndGraphics_.Get(); }

private:
    const BubbleShooterConfiguration& configuration_;
    lib::rack::IGridManager& grid_;
    engine::SceneManager& scenes_;
    IEntityViewManager& entityViews_;
    INamedTemplateFactory* templates_;
    IVfxPoolsCreator* vfxPools_;
    engine::ObjectRef<engine::GameObject> root_;
    engine::ObjectRef<engine::GameObject> rackEndGraphics_;
    float rackWidth_ = 0.0f;
    float rackHeight_ = 0.0f;
};

}  // namespace kq::qb::bubbleshooter
