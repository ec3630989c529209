#include "level/services/BareEntityViewManager.hpp"

#include "platform/engine/GameObject.hpp"

namespace kq::qb::bubbleshooter {

engine::Transform& BareEntityViewManager::CreateView(const lib::rack::HexCellEntityPtr& entity) {
    auto [it, made] = views_.try_emplace(entity, nullptr);
    if (made) it->second = &scenes_.CreateObject("EntityView");
    return it->second->GetTransform();
}

engine::Transform* BareEntityViewManager::GetView(const lib::rack::HexCellEntityPtr& entity) const {
    const auto it = views_.find(entity);
    return it == views_.end() ? nullptr : &it->second->GetTransform();
}

void BareEntityViewManager::RemoveView(const lib::rack::HexCellEntityPtr& entity) {
    const auto it = views_.find(entity);
    if (it == views_.end()) return;
    scenes_.Destroy(*it->second);
    views_.erase(it);
}

}  // namespace kq::qb::bubbleshooter
