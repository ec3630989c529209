/*
 * Decides on each appearance between two paths: with the tutorial step switched off it hides the
 * frame, accepts the notice and leaves once the popup has appeared; otherwise it wires the buttons
 * and sets up the accept button and toggle for the player's age group. Awake must have run first,
 * since it caches the accept controls that CanvasWillAppear fills. passThrough_ carries the first
 * path's decision from CanvasWillAppear to CanvasDidAppear, and wired_ keeps the handlers from
 * being bound twice.
 */
#include "ui/popups/LegalNoticePopupCanvasController.hpp"

#include "foundation/configuration/ConfigsProvider.hpp"
#include "foundation/localisation/LocalisationService.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/UrlOpener.hpp"
#include "ui/framework/ChildPath.hpp"

namespace qb::ui::popups {

using kq::lib::legal::AgeGroupType;

void LegalNoticePopupCanvasController::Construct(kq::lib::legal::ILegalNoticeService& legalNoticeService,
                                                 kq::lib::localisation::LocalisationService* localisationService,
                                                 kq::lib::configuration::ConfigsProvider* configsProvider) {
    legalNoticeService_ = &legalNoticeService;
    localisationService_ = localisationService;
    // A configuration set through SetConfiguration stays when there is no provider. A null one
    // counts as step enabled in CanvasWillAppear.
    if (configsProvider != nullptr) configuration_ = configsProvider->Get<FTUEConfiguration>();
}

void LegalNoticePopupCanvasController::Awake() {
    BasePopupCanvasController::Awake();
    engine::GameObject& root = GetGameObject();
    acceptButton_ = engine::ObjectRef<::ui::Button>(framework::FindChildComponent<::ui::Button>(root, kAcceptButtonPath));
    acceptButtonText_ = engine::ObjectRef<::ui::Label>(framework::FindChildComponent<::ui::Label>(root, kAcceptTextPath));
    acceptToggle_ = engine::ObjectRef<::ui::Toggle>(framework::FindChildComponent<::ui::Toggle>(root, kAcceptTogglePath));
}

// A key without a phrase comes back unchanged: with no localisation service, "common_url_eula" is
// both what OpenLink asks for and what it passes to the opener.
std::string LegalNoticePopupCanvasController::Phrase(const std::string& key) const {
    if (localisationService_ == nullptr) return key;
    return localisationService_->GetPhrase(key).value_or(key);
}

void LegalNoticePopupCanvasController::CanvasWillAppear() {
    BasePopupCanvasController::CanvasWillAppear();
    engine::GameObject& root = GetGameObject();
    if (configuration_ != nullptr && !configuration_->IsTutorialStepEnabled(FtueStepId::LegalNotice)) {
        if (engine::GameObject* frame = framework::FindChild(root, kFramePath)) frame->SetActive(false);
        // Accepted here already; just the way back waits for CanvasDidAppear.
        if (legalNoticeService_ != nullptr) legalNoticeService_->Accept();
        // The navigator takes no edge while this popup's own presentation runs: the way back is
        // taken as soon as it has appeared (hidden, so nothing shows meanwhile).
        passThrough_ = true;
        return;
    }
    if (!wired_) {
        // The handlers are bound once; the popup may appear again after a re-entry.
        wired_ = true;
        const struct {
            const char* path;
            void (LegalNoticePopupCanvasController::*handler)();
        } buttons[] = {{kPrivacyPath, &LegalNoticePopupCanvasController::OnPrivacyPolicyButtonPressed},
                       {kTermsPath, &LegalNoticePopupCanvasController::OnTOSButtonPressed},
                       {kEulaPath, &LegalNoticePopupCanvasController::OnEULAButtonPressed},
                       {kAcceptButtonPath, &LegalNoticePopupCanvasController::OnContinueButtonPressed}};
        for (const auto& b : buttons) {
            if (auto* button = framework::FindChildComponent<::ui::Button>(root, b.path)) {
                // The member pointer is copied into the lambda because the buttons table is a
                // local that ends with this call.
                button->onClick.AddListener([this, handler = b.handler] { (this->*handler)(); });
            }
        }
    }
    // Without a service the player is treated as outside group A, so the toggle is required.
    const bool groupA = legalNoticeService_ != nullptr && legalNoticeService_->AgeGroup() == AgeGroupType::A;
    if (auto* label = acceptButtonText_.Get()) {
        label->SetText(Phrase(groupA ? LOCALISATION_CONTINUE_NAME_KEY : LOCALISATION_ACCEPT_NAME_KEY));
    }
    ::ui::Toggle* toggle = acceptToggle_.Get();
    if (toggle != nullptr) toggle->GetGameObject().SetActive(!groupA);
    // Group A leaves here, so its accept button keeps the interactable state it already has.
    if (groupA) return;
    if (toggle != nullptr) {
        // This part runs again on a later appearance, so old listeners go first or one switch
        // would run the handler several times.
        toggle->onValueChanged.RemoveAllListeners();
        toggle->SetIsOnWithoutNotify(false);
        toggle->onValueChanged.AddListener([this](bool value) { OnToggleValueChanged(value); });
    }
    // The toggle was reset without notifying, so the handler is called by hand. A notice that
    // reappears with the toggle on thus starts again with the toggle off and the button disabled.
    OnToggleValueChanged(false);
}

void LegalNoticePopupCanvasController::CanvasDidAppear() {
    BasePopupCanvasController::CanvasDidAppear();
    if (!passThrough_) return;
    // Cleared before leaving, so a later appearance does not repeat the transition by itself.
    passThrough_ = false;
    PerformTransitionWithIdentifier(LEGAL_NOTICE__TO__BOOTSTRAP);
}

void LegalNoticePopupCanvasController::OnToggleValueChanged(bool value) {
    if (auto* button = acceptButton_.Get()) {
        button->interactable = value;
        button->Refresh();  // the button shows its new state at once
    }
}

void LegalNoticePopupCanvasController::OpenLink(const std::string& key) {
    // The opener refuses (and logs) any address outside the build's allowed hosts.
    engine::UrlOpener::Open(Phrase(key));
}

void LegalNoticePopupCanvasController::OnPrivacyPolicyButtonPressed() { OpenLink(PRIVACY_POLICY_URL_LOCA_KEY); }
void LegalNoticePopupCanvasController::OnTOSButtonPressed() { OpenLink(TERMS_OF_SERVICE_URL_LOCA_KEY); }
void LegalNoticePopupCanvasController::OnEULAButtonPressed() { OpenLink(EULA_URL_LOCA_KEY); }

void LegalNoticePopupCanvasController::OnContinueButtonPressed() {
    if (legalNoticeService_ != nullptr) legalNoticeService_->Accept();
    PerformTransitionWithIdentifier(LEGAL_NOTICE__TO__BOOTSTRAP);
}

}  // namespace qb::ui::popups
