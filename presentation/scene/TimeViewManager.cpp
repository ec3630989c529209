/*
 * Gets the clock object from a template or, failing that, from an empty scene object, then keeps a
 * reference to it and lets the platform manager place it.
 */
#include "presentation/scene/TimeViewManager.hpp"

#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter {

void TimeViewManager::CreateTimeView() {
    const std::string& name = config_.TimeViewPrefab();
    engine::GameObject* view = nullptr;
    if (templates_ != nullptr && !name.empty()) {
        view = templates_->Instantiate(name, {}, engine::Quaternion::Identity(), nullptr);
        if (view == nullptr) engine::Log::Error("Clock view template \"" + name + "\" not found; a bare clock stands in");
    }
    // Reached without a log line when there is no factory or the name is empty.
    if (view == nullptr) view = &scenes_.CreateObject("TimeView");
    timeView_ = view->Ref();
    platformManager_.AddToPlatform(*view, config_.TimePosition());
}

}  // namespace kq::qb::bubbleshooter
