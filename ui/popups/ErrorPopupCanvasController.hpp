#pragma once
// The error popup any screen can raise with one static call. The presenting screen's content is
// locked while the popup is up (it unlocks when that screen appears again); the three texts fall
// back to the common error headline, description and okay phrases when left out. The popup
// brings its own animator: the project's error-popup animator unless the caller passes another.
// Its button and its dimmed fill close it; closing skips the dismissable flag (only a running
// transition holds it back).
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/ObjectRef.hpp"
#include "platform/storyboard/TransitionAnimator.hpp"
#include "platform/ui/Label.hpp"
#include "ui/framework/BasePopupCanvasController.hpp"
#include "ui/framework/Overlays.hpp"
#include "ui/framework/TransitionAnimators.hpp"

namespace kq::lib::localisation {
class LocalisationService;
}

namespace qb::ui::popups {

class ErrorPopupCanvasController final : public framework::BasePopupCanvasController,
                                         public framework::OwnTransitionAnimator {
public:
    static constexpr const char* FullName = "KQ.QB.UI.ErrorPopupCanvasController";
    static constexpr const char* KEY_ERROR_HEADLINE = "common_error";
    static constexpr const char* KEY_ERROR_DESC = "common_error_desc";
    static constexpr const char* KEY_ERROR_BUTTON = "common_okay";
    static constexpr const char* kTemplate = "ErrorPopup";
    static constexpr const char* kFillPath = "Fill";
    static constexpr const char* kHeadlinePath = "Frame/Headline";
    static constexpr const char* kDescriptionPath = "Frame/Description";
    static constexpr const char* kButtonPath = "Frame/Button";
    static constexpr const char* kButtonTextPath = "Frame/Button/Text";

    using Inject = di::Deps<kq::lib::localisation::LocalisationService*,
                            const framework::DefaultTransitionAnimatorConfiguration*>;
    // Without a localisation service the default texts are their keys.
    void Construct(kq::lib::localisation::LocalisationService* localisationService,
                   const framework::DefaultTransitionAnimatorConfiguration* animators);

    // Presents the popup over the presenting screen; null texts show the defaults, a given
    // animator replaces the configured one. Null when the navigator refused (the presenting
    // screen is then left unlocked).
    static ErrorPopupCanvasController* Present(storyboard::CanvasController& presentingCanvasController,
                                               const std::optional<std::string>& headline,
                                               const std::optional<std::string>& description,
                                               const std::optional<std::string>& button, bool animated = true,
                                               std::shared_ptr<storyboard::ITransitionAnimator> transitionAnimator = {});

    void SetTexts(const std::optional<std::string>& headline, const std::optional<std::string>& description,
                  const std::optional<std::string>& button);
    std::string Headline() const;
    std::string Description() const;
    std::string ButtonText() const;
    const std::shared_ptr<storyboard::ITransitionAnimator>& TransitionAnimator() const { return transitionAnimator_; }

    // Closes the popup without asking the dismissable flag.
    void Dismiss() override;
    using CanvasController::Dismiss;

protected:
    void Awake() override;

private:
    std::string Phrase(const char* key) const;
    static std::string TextOf(const engine::ObjectRef<::ui::Label>& label);

    kq::lib::localisation::LocalisationService* localisationService_ = nullptr;
    engine::ObjectRef<::ui::Label> headlineText_, descriptionText_, buttonText_;
};

}  // namespace qb::ui::popups
