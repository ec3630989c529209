/*
 * Raises an error popup over another screen and fills in its texts. Present finds a navigator,
 * locks the presenting screen and passes the navigator a setup function that applies the caller's
 * animator and texts. Construct supplies the default animator and the source of the default
 * phrases. SetTexts writes only to labels that Awake has already found, so it has to run after
 * Awake; a label that is missing is skipped without an error.
 */
#include "ui/popups/ErrorPopupCanvasController.hpp"

#include "foundation/localisation/LocalisationService.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/storyboard/Navigator.hpp"
#include "platform/ui/Button.hpp"
#include "ui/framework/BaseCanvasController.hpp"
#include "ui/framework/ChildPath.hpp"

namespace qb::ui::popups {

void ErrorPopupCanvasController::Construct(kq::lib::localisation::LocalisationService* localisationService,
                                           const framework::DefaultTransitionAnimatorConfiguration* animators) {
    localisationService_ = localisationService;
    if (animators != nullptr) transitionAnimator_ = animators->ErrorPopup();
}

void ErrorPopupCanvasController::Awake() {
    engine::GameObject& root = GetGameObject();
    // A fill button that is already set is kept; otherwise it is looked up before the base Awake
    // runs, so the base class finds it in place.
    if (OverlayFillDismissButton() == nullptr) {
        SetOverlayFillDismissButton(framework::FindChildComponent<::ui::Button>(root, kFillPath));
    }
    BasePopupCanvasController::Awake();
    // The popup answers every request for its animators with its own.
    SetAnimatorVendor(this);
    headlineText_ = engine::ObjectRef<::ui::Label>(framework::FindChildComponent<::ui::Label>(root, kHeadlinePath));
    descriptionText_ = engine::ObjectRef<::ui::Label>(framework::FindChildComponent<::ui::Label>(root, kDescriptionPath));
    buttonText_ = engine::ObjectRef<::ui::Label>(framework::FindChildComponent<::ui::Label>(root, kButtonTextPath));
    if (auto* button = framework::FindChildComponent<::ui::Button>(root, kButtonPath)) {
        button->onClick.AddListener([this] { Dismiss(); });
    }
}

ErrorPopupCanvasController* ErrorPopupCanvasController::Present(
    storyboard::CanvasController& presentingCanvasController, const std::optional<std::string>& headline,
    const std::optional<std::string>& description, const std::optional<std::string>& button, bool animated,
    std::shared_ptr<storyboard::ITransitionAnimator> transitionAnimator) {
    storyboard::Navigator* navigator = presentingCanvasController.GetNavigator();
    // Falls back to the current navigator when the presenting screen has none. If that is missing
    // too, the method returns before anything has been locked.
    if (navigator == nullptr) navigator = storyboard::Navigator::Current();
    if (navigator == nullptr) {
        engine::Log::Error("No navigator to present the error popup with");
        return nullptr;
    }
    // The screen beneath takes no taps while the popup is up; it unlocks when it appears again.
    auto* presenter = dynamic_cast<framework::BaseCanvasController*>(&presentingCanvasController);
    // The cast yields null for a controller that is not a BaseCanvasController; such a screen is
    // presented over without being locked.
    if (presenter != nullptr) presenter->ChangeInteractableState(false);
    // The lambda captures copies of the texts and the animator, so it does not rely on the
    // caller's arguments still existing when the navigator runs it.
    auto* popup = navigator->Present<ErrorPopupCanvasController>(
        presentingCanvasController,
        [headline, description, button, transitionAnimator](ErrorPopupCanvasController& shown) {
            // A null animator is not passed on, since it would overwrite the one taken from the
            // configuration.
            if (transitionAnimator != nullptr) shown.SetTransitionAnimator(transitionAnimator);
            shown.SetTexts(headline, description, button);
        },
        nullptr, animated);
    // A refused popup never covers the screen, so it must not stay locked.
    if (popup == nullptr && presenter != nullptr) presenter->ChangeInteractableState(true);
    return popup;
}

std::string ErrorPopupCanvasController::Phrase(const char* key) const {
    if (localisationService_ == nullptr) return key;
    // A key without a phrase is shown as itself, so a missing "common_okay" puts that very text on
    // the button.
    return localisationService_->GetPhrase(key).value_or(key);
}

void ErrorPopupCanvasController::SetTexts(const std::optional<std::string>& headline,
                                          const std::optional<std::string>& description,
                                          const std::optional<std::string>& button) {
    // Only an absent text falls back to the default phrase; a given but empty string is shown as
    // empty.
    if (auto* label = headlineText_.Get()) label->SetText(headline.value_or(Phrase(KEY_ERROR_HEADLINE)));
    if (auto* label = descriptionText_.Get()) label->SetText(description.value_or(Phrase(KEY_ERROR_DESC)));
    if (auto* label = buttonText_.Get()) label->SetText(button.value_or(Phrase(KEY_ERROR_BUTTON)));
}

std::string ErrorPopupCanvasController::TextOf(const engine::ObjectRef<::ui::Label>& label) {
    const auto* shown = label.Get();
    // A missing label reads as an empty string, the same as a label without text.
    return shown != nullptr ? shown->Text() : std::string();
}

std::string ErrorPopupCanvasController::Headline() const { return TextOf(headlineText_); }
std::string ErrorPopupCanvasController::Description() const { return TextOf(descriptionText_); }
std::string ErrorPopupCanvasController::ButtonText() const { return TextOf(buttonText_); }

void ErrorPopupCanvasController::Dismiss() {
    // DismissPopup itself does nothing while a transition runs.
    DismissPopup();
}

}  // namespace qb::ui::popups
