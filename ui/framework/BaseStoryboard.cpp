/*
 * Listens for the storyboard's first presentation while enabled, keeps its destination as the root
 * screen and announces it.
 */
#include "ui/framework/BaseStoryboard.hpp"

#include "foundation/signals/UiStoryboardLoadedSignal.hpp"

namespace qb::ui::framework {

void BaseStoryboard::OnEnable() {
    listener_ = OnWillPresentInitial.AddListener(
        [this](const storyboard::StoryboardTransition& transition) { WillPresentInitial(transition); });
}

void BaseStoryboard::OnDisable() { OnWillPresentInitial.RemoveListener(listener_); }

void BaseStoryboard::WillPresentInitial(const storyboard::StoryboardTransition& transition) {
    // The root is stored before the signal goes out, so a listener can already call GetController.
    rootCanvasController_ = engine::ObjectRef<storyboard::CanvasController>(transition.destination);
    if (signalBus_ != nullptr) signalBus_->Fire(kq::lib::signals::UiStoryboardLoadedSignal{});
}

}  // namespace qb::ui::framework
