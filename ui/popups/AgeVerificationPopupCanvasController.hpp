#pragma once
// The age gate of the first start: the player types an age with ten digit buttons (the button at
// index d enters d) and a delete button; ages 1 to 200 are kept, a leading zero or a digit that
// would pass 200 is refused. Continue puts the player in age group A below the legal notice's
// border, B from it, and opens the legal notice. With its tutorial step switched off the gate
// hides itself and opens the legal notice at once.
#include <memory>
#include <string>
#include <vector>

#include "foundation/legal/ILegalNoticeService.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "ui/framework/BasePopupCanvasController.hpp"
#include "ui/popups/FTUEConfiguration.hpp"

namespace kq::lib::configuration {
class ConfigsProvider;
}

namespace qb::ui::popups {

class AgeVerificationPopupCanvasController final : public framework::BasePopupCanvasController {
public:
    static constexpr const char* FullName = "KQ.QB.UI.AgeVerificationPopupCanvasController";
    static constexpr const char* AGE_VERIFICATION__TO__LEGAL_NOTICE = "AgeVerification->LegalNotice";
    static constexpr int maxTextFieldCharacters = 3;
    static constexpr int maxAge = 200;
    // Where the template keeps its views; the digit buttons are "Frame/Numbers/0" to "…/9".
    static constexpr const char* kFramePath = "Frame";
    static constexpr const char* kNumbersPath = "Frame/Numbers";
    static constexpr const char* kAgeTextPath = "Frame/Age";
    static constexpr const char* kDeletePath = "Frame/Delete";
    static constexpr const char* kContinuePath = "Frame/Continue";

    using Inject = di::Deps<kq::lib::legal::ILegalNoticeService&, kq::lib::configuration::ConfigsProvider*>;
    // Without a provider (or an authored asset) every tutorial step is on.
    void Construct(kq::lib::legal::ILegalNoticeService& legalNoticeService,
                   kq::lib::configuration::ConfigsProvider* configsProvider);
    void SetConfiguration(std::shared_ptr<const FTUEConfiguration> configuration) { configuration_ = std::move(configuration); }

    void OnNumberPressed(int digit);
    void OnDeletePressed();
    void OnContinuePressed();

    int Age() const { return age_; }
    const std::string& AgeText() const { return ageText_; }

protected:
    void Start() override;

private:
    void Validate(const std::string& text);
    void SetContinueInteractable(bool on);

    kq::lib::legal::ILegalNoticeService* legalNoticeService_ = nullptr;
    std::shared_ptr<const FTUEConfiguration> configuration_;
    std::vector<engine::ObjectRef<::ui::Button>> numbersButtons_;
    engine::ObjectRef<::ui::Label> ageDisplayText_;
    engine::ObjectRef<::ui::Button> deleteButton_, continueButton_;
    std::string ageText_;
    int age_ = 0;
};

}  // namespace qb::ui::popups
