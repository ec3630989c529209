#pragma once
// The legal notice of the first start. A player of age group A reads the continue wording and
// goes on with one tap; every other player reads the accept wording and must switch the toggle on
// before the button takes a tap. Three link buttons open the privacy policy, the terms of service
// and the licence agreement through the allow-listed opener (their addresses are localised
// texts). Continue accepts the notice, which lets the start-up go on, and returns to the boot
// screen. With its tutorial step switched off the notice hides itself and accepts at once.
#include <memory>
#include <string>

#include "foundation/legal/ILegalNoticeService.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/Toggle.hpp"
#include "ui/framework/BasePopupCanvasController.hpp"
#include "ui/popups/FTUEConfiguration.hpp"

namespace kq::lib::configuration {
class ConfigsProvider;
}
namespace kq::lib::localisation {
class LocalisationService;
}

namespace qb::ui::popups {

class LegalNoticePopupCanvasController final : public framework::BasePopupCanvasController {
public:
    static constexpr const char* FullName = "KQ.QB.UI.LegalNoticePopupCanvasController";
    static constexpr const char* LEGAL_NOTICE__TO__BOOTSTRAP = "LegalNotice->Bootstrap";
    static constexpr const char* PRIVACY_POLICY_URL_LOCA_KEY = "common_url_privacy_policy";
    static constexpr const char* TERMS_OF_SERVICE_URL_LOCA_KEY = "common_url_terms_of_service";
    static constexpr const char* EULA_URL_LOCA_KEY = "common_url_eula";
    static constexpr const char* LOCALISATION_CONTINUE_NAME_KEY = "mg_legalnoticepopup_continue_name";
    static constexpr const char* LOCALISATION_ACCEPT_NAME_KEY = "mg_legalnoticepopup_accept_name";
    static constexpr const char* kFramePath = "Frame";
    static constexpr const char* kAcceptButtonPath = "Frame/Accept";
    static constexpr const char* kAcceptTextPath = "Frame/Accept/Text";
    static constexpr const char* kAcceptTogglePath = "Frame/Toggle";
    static constexpr const char* kPrivacyPath = "Frame/Privacy";
    static constexpr const char* kTermsPath = "Frame/Terms";
    static constexpr const char* kEulaPath = "Frame/Eula";

    using Inject = di::Deps<kq::lib::legal::ILegalNoticeService&, kq::lib::localisation::LocalisationService*,
                            kq::lib::configuration::ConfigsProvider*>;
    // Without a localisation service the labels show their keys; without a provider every
    // tutorial step is on.
    void Construct(kq::lib::legal::ILegalNoticeService& legalNoticeService,
                   kq::lib::localisation::LocalisationService* localisationService,
                   kq::lib::configuration::ConfigsProvider* configsProvider);
    void SetConfiguration(std::shared_ptr<const FTUEConfiguration> configuration) { configuration_ = std::move(configuration); }

    void OnToggleValueChanged(bool value);
    void OnPrivacyPolicyButtonPressed();
    void OnTOSButtonPressed();
    void OnEULAButtonPressed();
    void OnContinueButtonPressed();

    void CanvasWillAppear() override;
    void CanvasDidAppear() override;

protected:
    void Awake() override;

private:
    std::string Phrase(const std::string& key) const;
    void OpenLink(const std::string& key);

    kq::lib::legal::ILegalNoticeService* legalNoticeService_ = nullptr;
    kq::lib::localisation::LocalisationService* localisationService_ = nullptr;
    std::shared_ptr<const FTUEConfiguration> configuration_;
    engine::ObjectRef<::ui::Label> acceptButtonText_;
    engine::ObjectRef<::ui::Button> acceptButton_;
    engine::ObjectRef<::ui::Toggle> acceptToggle_;
    bool wired_ = false;
    bool passThrough_ = false;
};

}  // namespace qb::ui::popups
