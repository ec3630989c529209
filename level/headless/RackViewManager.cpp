/*
 * Builds the scene objects of the board and keeps them under one root. CreateRackViews measures
 * the board, replaces the root and fills it with entity views; CreateEntityView and
 * CreateRackEndGfx then attach to whatever root_ refers to. They are therefore meant to run after
 * CreateRackViews, since without a root they get a null parent.
 */
#include "level/headless/RackViewManager.hpp"

#include <typeindex>
#include <unordered_set>

#include "board/RackAnchors.hpp"
#include "level/services/EntityViewPlacement.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter {

RackViewManager::RackViewManager(const BubbleShooterConfiguration& configuration, lib::rack::IGridManager& grid,
                                 engine::SceneManager& scenes, IEntityViewManager& entityViews,
                                 INamedTemplateFactory* templates, IVfxPoolsCreator* vfxPools)
    : configuration_(configuration),
      grid_(grid),
      scenes_(scenes),
      entityViews_(entityViews),
      templates_(templates),
      vfxPools_(vfxPools) {}

// Null while there is no root object; callers here pass that null on as the parent.
engine::Transform* RackViewManager::Transform() const {
    auto* root = root_.Get();
    return root == nullptr ? nullptr : &root->GetTransform();
}

void RackViewManager::CreateRackViews() {
    const auto dimensions = lib::rack::RackAnchors::PlaceRack(configuration_, grid_.Columns(), grid_.Rows());
    rackWidth_ = dimensions.RackWidth;
    rackHeight_ = dimensions.RackHeight;
    // A repeated call replaces the root, so two board roots do not stand side by side.
    if (auto* old = root_.Get()) scenes_.Destroy(*old);
    auto& root = scenes_.CreateObject("Rack");
    // The root stands at cell (0, 0), as the drawn board's does, so templates placed under it (the
    // escort object, the rack-end graphics) land in the same place in both presentations.
    root.GetTransform().SetPosition(lib::rack::RackAnchors::RackPosition);
    // Has to be set before the loop, because CreateEntityView finds its parent through
    // Transform(), which reads root_.
    root_ = root.Ref();
    std::unordered_set<std::type_index> tags;
    for (const auto& entity : grid_.GetAllEntities()) {
        CreateEntityView(entity);
        // Entities without a tag add nothing, and equal classes collapse: twenty entities sharing
        // one tag class leave a single entry.
        if (const auto tag = entity->GetTagComponent()) tags.insert(std::type_index(typeid(*tag)));
    }
    // Runs after the loop, when the set of tag classes is complete.
    if (vfxPools_ != nullptr) vfxPools_->CreatePools(tags);
}

engine::Transform& RackViewManager::CreateEntityView(const lib::rack::HexCellEntityPtr& entity) {
    engine::Transform& view = entityViews_.CreateView(entity);
    PlaceEntityView(view, *entity, grid_, Transform());
    return view;
}

void RackViewManager::CreateRackEndGfx(const std::string& rackEndGfx) {
    if (rackEndGfx.empty()) return;
    if (templates_ == nullptr) {
        engine::Log::Warning("Rack end graphics \"" + rackEndGfx + "\" skipped: no template factory");
        return;
    }
    engine::Transform* root = Transform();
    // With no root the graphics go to the origin, unparented.
    const engine::Vector3 at = root == nullptr ? engine::Vector3{} : root->Position();
    engine::GameObject* graphics = templates_->Instantiate(rackEndGfx, at, engine::Quaternion::Identity(), root);
    if (graphics == nullptr) {
        engine::Log::Error("Rack end graphics \"" + rackEndGfx + "\" not found");
        return;
    }
    // Reached only on success, so a missing template leaves the earlier reference as it was.
    rackEndGraphics_ = graphics->Ref();
}

}  // namespace kq::qb::bubbleshooter
