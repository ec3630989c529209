/*
 * Gates a screen's input through the interactable flag of one CanvasGroup, which
 * ContentCanvasGroup finds and ChangeInteractableState writes. Awake, the appear and disappear
 * callbacks and PerformTransitionWithIdentifier all go through that pair. After an accepted edge
 * the screen is left locked, and this class unlocks it again in CanvasDidAppear.
 */
#include "ui/framework/BaseCanvasController.hpp"

#include "platform/ui/Button.hpp"

#include "platform/engine/GameObject.hpp"

namespace qb::ui::framework {

::ui::CanvasGroup* BaseCanvasController::ContentCanvasGroup() {
    // The group is looked up again only when the stored reference no longer yields one.
    if (auto* group = contentCanvasGroup_.Get()) return group;
    ::ui::Canvas* canvas = Canvas();
    if (canvas == nullptr) return nullptr;
    engine::GameObject& object = canvas->GetGameObject();
    ::ui::CanvasGroup* group = object.GetComponent<::ui::CanvasGroup>();
    if (group == nullptr) group = &object.AddComponent<::ui::CanvasGroup>();
    contentCanvasGroup_ = engine::ObjectRef<::ui::CanvasGroup>(group);
    return group;
}

void BaseCanvasController::ChangeInteractableState(bool isActive) {
    auto* group = ContentCanvasGroup();
    if (group == nullptr) return;
    // The old value is compared before the write, so the buttons are refreshed only on a real
    // change.
    const bool changed = group->interactable != isActive;
    group->interactable = isActive;
    // The buttons below show their state again: a screen unlocked at did-appear must not keep
    // the disabled tint its buttons took while it was locked.
    if (changed) {
        for (::ui::Button* button : group->GetGameObject().GetComponentsInChildren<::ui::Button>(true)) button->Refresh();
    }
}

bool BaseCanvasController::PerformTransitionWithIdentifier(const std::string& identifier) {
    ::ui::CanvasGroup* group = ContentCanvasGroup();
    // The earlier state is remembered because a refusal must not unlock a screen that was already
    // locked when the edge was tried.
    const bool wasInteractable = group != nullptr && group->interactable;
    ChangeInteractableState(false);
    if (PerformTransition(identifier)) return true;
    // A refused edge starts no transition that would unlock the screen again.
    ChangeInteractableState(wasInteractable);
    return false;
}

void BaseCanvasController::Awake() { ChangeInteractableState(false); }

void BaseCanvasController::CanvasWillAppear() { OnWillAppear.Invoke(*this); }

void BaseCanvasController::CanvasDidAppear() {
    // The unlock comes before the event, so listeners find the screen interactable and may lock it
    // again.
    ChangeInteractableState(true);
    OnDidAppear.Invoke(*this);
}

void BaseCanvasController::CanvasWillDisappear() {
    // Listeners of OnWillDisappear find the content already locked.
    ChangeInteractableState(false);
    OnWillDisappear.Invoke(*this);
}

void BaseCanvasController::CanvasDidDisappear() { OnDidDisappear.Invoke(*this); }

void BaseCanvasController::PrepareForStoryboardTransition(const storyboard::StoryboardTransition& transition) {
    OnPrepareForStoryboardTransition.Invoke(transition);
}

}  // namespace qb::ui::framework
