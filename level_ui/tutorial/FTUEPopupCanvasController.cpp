/*
 * Runs a tutorial popup from injection to dismissal. Construct reads the configuration and hooks
 * the close button, and CanvasWillAppear schedules the character's entrance. Close unhooks the
 * button, triggers the exit and schedules the dismissal. Both delayed calls capture this, so they
 * are linked to the popup's lifetime token.
 */
#include "level_ui/tutorial/FTUEPopupCanvasController.hpp"

#include "foundation/assets/AssetFactory.hpp"
#include "level_ui/tutorial/FtueStates.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"

namespace kq::qb::ftue {

void FTUEPopupCanvasController::Construct(lib::assetbundles::AssetFactory* assetFactory,
                                          lib::configuration::ConfigsProvider* configsProvider) {
    assetFactory_ = assetFactory;
    configuration_ = ReadConfiguration(configsProvider);
    SetAnimatorVendor(configuration_->TransitioningAnimatorVendor());
    // An id of zero means no listener is held, so a repeated Construct does not attach Close
    // twice.
    if (closeButton != nullptr && closeListener_ == 0) closeListener_ = closeButton->onClick.AddListener([this] { Close(); });
}

void FTUEPopupCanvasController::SetHeadline(const std::string& text) {
    if (headline != nullptr) headline->SetText(text);
}

void FTUEPopupCanvasController::SetDescription(const std::string& text) {
    if (description != nullptr) description->SetText(text);
}

bool FTUEPopupCanvasController::SetContent(const std::string& templateName) {
    if (assetFactory_ == nullptr) return false;
    engine::GameObject* made =
        assetFactory_->Instantiate(templateName, contentRoot != nullptr ? &contentRoot->GetTransform() : &GetTransform());
    content_ = engine::ObjectRef<engine::GameObject>(made);
    return made != nullptr;
}

void FTUEPopupCanvasController::CanvasWillAppear() {
    BaseCanvasController::CanvasWillAppear();
    // The entrance is not sent at all without a tween manager, whereas Close still dismisses.
    if (!tween::TweenManager::HasCurrent()) return;
    introCall_ = tween::TweenManager::Current()
                     .DelayedCall(introDelay, [this] {
                         if (grulkRenderer != nullptr) grulkRenderer->SetAnimationTrigger(EnterTrigger);
                     }, false)
                     .SetLink(Token());
}

void FTUEPopupCanvasController::Close() {
    // The popup goes once: after the first close the button has no listener left.
    if (closed_) return;
    closed_ = true;
    if (closeButton != nullptr && closeListener_ != 0) closeButton->onClick.RemoveListener(closeListener_);
    closeListener_ = 0;
    if (grulkRenderer != nullptr) grulkRenderer->SetAnimationTrigger(ExitTrigger);
    auto dismiss = [this] {
        // Checked when the delay runs out, because the popup may have been dismissed another way
        // in the meantime.
        if (!Dismissed()) Dismiss(true, {});
    };
    // The button is already unhooked here, so without a manager to time the delay the popup is
    // dismissed at once rather than left open.
    if (!tween::TweenManager::HasCurrent()) {
        dismiss();
        return;
    }
    outroCall_ = tween::TweenManager::Current().DelayedCall(outroDelay, dismiss, false).SetLink(Token());
}

}  // namespace kq::qb::ftue
