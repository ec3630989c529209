#pragma once
// The base of every screen of the game: its content is interactable only while it is the top
// screen and not transitioning, and it republishes the navigator's callbacks as events:
//   creation: the content is locked;
//   will appear: OnWillAppear;           did appear: unlocked, then OnDidAppear;
//   will disappear: locked, then OnWillDisappear;   did disappear: OnDidDisappear;
//   before an edge fires from it: OnPrepareForStoryboardTransition.
// Firing an edge locks the screen first, so a second tap during the transition does nothing; an
// edge the navigator refuses unlocks it again (the navigator logs why).
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/ObjectRef.hpp"
#include "platform/storyboard/CanvasController.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Event.hpp"

namespace qb::ui::framework {

class BaseCanvasController : public storyboard::CanvasController {
public:
    // The group whose interactable flag gates input: the one set, else the canvas object's
    // (added when it has none); null without a canvas.
    ::ui::CanvasGroup* ContentCanvasGroup();
    void SetContentCanvasGroup(::ui::CanvasGroup* group) { contentCanvasGroup_ = engine::ObjectRef<::ui::CanvasGroup>(group); }
    // Sets the content group's interactable flag; nothing without one.
    void ChangeInteractableState(bool isActive);

    // Locks the content and fires the edge; a refused edge unlocks it again. False when refused.
    bool PerformTransitionWithIdentifier(const std::string& identifier);
    // Fires the edge and hands the destination to onConfiguration before its will-appear, when it
    // is a T. When it is not, the handler waits for the next edge fired from this screen.
    template <class T>
    bool PerformTransitionWithIdentifier(const std::string& transitionIdentifier, std::function<void(T&)> onConfiguration);

    ::ui::Event<BaseCanvasController&> OnWillAppear, OnDidAppear, OnWillDisappear, OnDidDisappear;
    ::ui::Event<const storyboard::StoryboardTransition&> OnPrepareForStoryboardTransition;

    void CanvasWillAppear() override;
    void CanvasDidAppear() override;
    void CanvasWillDisappear() override;
    void CanvasDidDisappear() override;
    void PrepareForStoryboardTransition(const storyboard::StoryboardTransition& transition) override;

protected:
    void Awake() override;

private:
    engine::ObjectRef<::ui::CanvasGroup> contentCanvasGroup_;
};

template <class T>
bool BaseCanvasController::PerformTransitionWithIdentifier(const std::string& transitionIdentifier,
                                                           std::function<void(T&)> onConfiguration) {
    auto id = std::make_shared<::ui::Event<const storyboard::StoryboardTransition&>::ListenerId>(0);
    *id = OnPrepareForStoryboardTransition.AddListener(
        [this, id, onConfiguration = std::move(onConfiguration)](const storyboard::StoryboardTransition& transition) {
            auto* destination = dynamic_cast<T*>(transition.destination);
            if (destination == nullptr) return;
            OnPrepareForStoryboardTransition.RemoveListener(*id);
            if (onConfiguration) onConfiguration(*destination);
        });
    if (PerformTransitionWithIdentifier(transitionIdentifier)) return true;
    // Refused: nothing was prepared, so there is nothing to configure later.
    OnPrepareForStoryboardTransition.RemoveListener(*id);
    return false;
}

}  // namespace qb::ui::framework
