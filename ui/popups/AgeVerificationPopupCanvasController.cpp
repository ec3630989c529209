/*
 * Turns button presses into an age. Digit and delete presses each build a candidate text and pass
 * it to Validate, the one place that changes ageText_ and age_, always together, and that then
 * switches the continue button. The configuration has to be in place before Start, which asks it
 * whether to show the gate at all.
 */
#include "ui/popups/AgeVerificationPopupCanvasController.hpp"

#include "foundation/configuration/ConfigsProvider.hpp"
#include "platform/engine/GameObject.hpp"
#include "ui/framework/ChildPath.hpp"

namespace qb::ui::popups {

using kq::lib::legal::AgeGroupType;

void AgeVerificationPopupCanvasController::Construct(kq::lib::legal::ILegalNoticeService& legalNoticeService,
                                                     kq::lib::configuration::ConfigsProvider* configsProvider) {
    legalNoticeService_ = &legalNoticeService;
    if (configsProvider != nullptr) configuration_ = configsProvider->Get<FTUEConfiguration>();
}

void AgeVerificationPopupCanvasController::Start() {
    BasePopupCanvasController::Start();
    engine::GameObject& root = GetGameObject();
    // This path wires no buttons and sets no age group; it goes straight on to the transition. A
    // null configuration shows the gate.
    if (configuration_ != nullptr && !configuration_->IsTutorialStepEnabled(FtueStepId::AgeGate)) {
        if (engine::GameObject* frame = framework::FindChild(root, kFramePath)) frame->SetActive(false);
        PerformTransitionWithIdentifier(AGE_VERIFICATION__TO__LEGAL_NOTICE);
        return;
    }
    ageDisplayText_ = engine::ObjectRef<::ui::Label>(framework::FindChildComponent<::ui::Label>(root, kAgeTextPath));
    for (int digit = 0; digit <= 9; ++digit) {
        auto* button = framework::FindChildComponent<::ui::Button>(root, std::string(kNumbersPath) + "/" + std::to_string(digit));
        // Stored even when the button was not found, so that the index in the vector stays equal
        // to the digit.
        numbersButtons_.emplace_back(button);
        if (button != nullptr) button->onClick.AddListener([this, digit] { OnNumberPressed(digit); });
    }
    deleteButton_ = engine::ObjectRef<::ui::Button>(framework::FindChildComponent<::ui::Button>(root, kDeletePath));
    if (auto* button = deleteButton_.Get()) button->onClick.AddListener([this] { OnDeletePressed(); });
    continueButton_ = engine::ObjectRef<::ui::Button>(framework::FindChildComponent<::ui::Button>(root, kContinuePath));
    if (auto* button = continueButton_.Get()) button->onClick.AddListener([this] { OnContinuePressed(); });
    SetContinueInteractable(false);
}

void AgeVerificationPopupCanvasController::OnNumberPressed(int digit) {
    if (digit < 0 || digit > 9) return;
    // Keeps the candidate at three characters or fewer, which bounds the number Validate computes
    // at 999.
    if (static_cast<int>(ageText_.size()) >= maxTextFieldCharacters) return;
    Validate(ageText_ + static_cast<char>('0' + digit));
}

void AgeVerificationPopupCanvasController::OnDeletePressed() {
    if (ageText_.empty()) return;
    Validate(ageText_.substr(0, ageText_.size() - 1));
}

// From "20", typing 0 gives 200, which is kept, while typing 5 gives 205, which leaves "20" and 20
// in place. Deleting from "20" gives "2". A lone 0 clears the field, so a kept text never starts
// with a zero.
void AgeVerificationPopupCanvasController::Validate(const std::string& text) {
    int parsed = 0;
    for (char c : text) parsed = parsed * 10 + (c - '0');  // at most three digits: no overflow
    if (text.empty() || parsed == 0) {
        // Nothing typed, or a leading zero: the field is cleared.
        ageText_.clear();
        age_ = 0;
    } else if (parsed <= maxAge) {
        ageText_ = text;
        age_ = parsed;
    }
    // Above the highest age the digit is refused: the text and the age stay.
    if (auto* label = ageDisplayText_.Get()) label->SetText(ageText_);
    // Tests the kept age, not the candidate: a refused digit leaves the button on, a cleared field
    // turns it off.
    SetContinueInteractable(age_ >= 1 && age_ <= maxAge);
}

void AgeVerificationPopupCanvasController::SetContinueInteractable(bool on) {
    if (auto* button = continueButton_.Get()) {
        button->interactable = on;
        button->Refresh();  // the button shows its new state at once
    }
}

void AgeVerificationPopupCanvasController::OnContinuePressed() {
    if (legalNoticeService_ != nullptr) {
        // With a border of 16, age 15 gives A and age 16 gives B. The age is not checked here; the
        // continue button is only interactable once Validate has kept one.
        legalNoticeService_->SetAgeGroup(age_ < legalNoticeService_->CoppaAgeGroupBorder() ? AgeGroupType::A : AgeGroupType::B);
    }
    PerformTransitionWithIdentifier(AGE_VERIFICATION__TO__LEGAL_NOTICE);
}

}  // namespace qb::ui::popups
