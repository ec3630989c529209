#pragma once
// The base of the main screen's five panels: a side swipe switches the panel's own input off (its
// scroll views stop and are disabled, its raycaster too) until the swipe ends, so a horizontal
// swipe never scrolls a panel's list or presses one of its buttons.
#include <vector>

#include "level/input/InputManager.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/storyboard/CanvasController.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "ui/framework/BaseCanvasController.hpp"

namespace qb::ui::metagame {

class PanelMenuCanvasController : public storyboard::CanvasController {
public:
    using Inject = di::Deps<kq::lib::input::InputManager&>;
    void Construct(kq::lib::input::InputManager& inputManager) { inputManager_ = &inputManager; }

    // Called by the strip before the panel starts.
    virtual void Initialize(framework::BaseCanvasController& parentCanvasController);
    virtual void ParentPrepareForStoryboardTransition(const storyboard::StoryboardTransition&) {}
    framework::BaseCanvasController* ParentCanvasController() const { return parent_.Get(); }
    bool IsSwiping() const { return isSwiping_; }

protected:
    void OnDestroy() override;

private:
    void SetPanelInput(bool enabled);

    kq::lib::input::InputManager* inputManager_ = nullptr;
    engine::ObjectRef<framework::BaseCanvasController> parent_;
    ::ui::Event<const storyboard::StoryboardTransition&>::ListenerId prepareListener_ = 0;
    std::vector<engine::ObjectRef<::ui::ScrollRect>> scrollRects_;
    engine::ObjectRef<::ui::GraphicRaycaster> graphicRaycaster_;
    bool isSwiping_ = false;
};

}  // namespace qb::ui::metagame
