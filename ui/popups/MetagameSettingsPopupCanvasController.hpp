#pragma once
// The settings popup of the main screen: music and sound on or off (taking effect at once), the
// consent to personalised ads, connecting or disconnecting a Facebook or Sign in with Apple
// account, the support FAQ, the privacy policy and terms of service links (through the
// allow-listed opener), and the player's backend id and build description for support requests.
// Every appearance reads the preferences, the consent, the linked accounts and the build anew.
//
// Account linking is age-gated: only a player known to be in age group B may use the account
// toggles; group A and an unknown or unreadable age group get both toggles non-interactable.
// A tap on an account toggle without a connection shows the information popup and sets the toggle
// back, so it never shows a link that was not made.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/environment/BuildEnums.hpp"
#include "foundation/legal/AgeGroupType.hpp"
#include "platform/di/Container.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Event.hpp"
#include "platform/ui/Label.hpp"
#include "ui/framework/BaseCanvasController.hpp"
#include "ui/framework/IDismissable.hpp"
#include "ui/framework/ToggleButton.hpp"

namespace kq::lib::localisation {
class LocalisationService;
}
namespace kq::lib::audio {
class AudioManager;
}
namespace kq::lib::scenes {
class SceneService;
}
namespace kq::lib::support {
class ISupportService;
}
namespace kq::qb::account {
class PlayerAccountService;
}
namespace kq::qb::playfab {
class PlayerDataService;
}
namespace qb::ui::notifications {
class NotificationsManager;
}

namespace qb::ui::popups {

class IPersonalAdsConsent;

// The account provider the settings show as linked (the first one the account lists).
enum class LinkedAccount { None, Facebook, SignInWithApple };

// Everything the settings popup asks of the rest of the game, so that the popup's rules can be
// checked without a backend, a mixer or a scene switch.
class ISettingsPopupServices {
public:
    using LinkCallback = std::function<void(bool linked, bool reloadGame)>;
    virtual ~ISettingsPopupServices() = default;

    virtual std::string Phrase(const std::string& key) const = 0;
    // The player data value, or `fallback` when there is none.
    virtual std::string PlayerDataValue(const std::string& key, const std::string& fallback) const = 0;
    virtual kq::lib::BuildEnvironment Environment() const = 0;

    virtual bool IsAppleAccountSupported() const = 0;
    virtual LinkedAccount FirstLinkedAccount() const = 0;
    virtual std::string PlayFabId() const = 0;
    virtual void LinkFacebookAccount(LinkCallback callback) = 0;
    virtual void LinkAppleAccount(LinkCallback callback) = 0;
    virtual void DeleteLocalAccount() = 0;

    virtual void UpdateAudioPreferences() = 0;
    virtual bool PersonalAdsConsent() const = 0;
    virtual void SetPersonalAdsConsent(bool consent) = 0;
    // False when the game has no support service.
    virtual bool ShowFaq() = 0;
    virtual void ClearAllNotifications() = 0;
    // Restarts the game: the bootstrap scene.
    virtual void LoadBootstrapScene() = 0;

    virtual bool HasInternetConnection() const = 0;
    virtual void ShowNoConnectionInfo() = 0;
    virtual void ShowSpinner() = 0;
    virtual void HideSpinner() = 0;
};

// The age group the settings read from the player data text: "A", "B" or "Unknown"; anything
// else counts as Unknown.
kq::lib::legal::AgeGroupType ParseAgeGroup(const std::string& text);
// Whether the account toggles may be used: group B only (an unknown group is treated as A).
bool AccountLinkingAllowed(kq::lib::legal::AgeGroupType group);

class MetagameSettingsPopupCanvasController final : public framework::BaseCanvasController,
                                                    public framework::IDismissable {
public:
    static constexpr const char* FullName = "KQ.QB.UI.MetagameSettingsPopupCanvasController";
    static constexpr const char* PRIVACY_POLICY_URL_LOCA_KEY = "common_url_privacy_policy";
    static constexpr const char* TERMS_OF_SERVICE_URL_LOCA_KEY = "common_url_terms_of_service";
    static constexpr const char* kOnKey = "commons_on";
    static constexpr const char* kOffKey = "commons_off";
    static constexpr const char* kEnabledKey = "common_enabled";
    static constexpr const char* kDisabledKey = "common_disabled";
    static constexpr const char* kDisconnectKey = "mg_settingspopup_disconnect_name";
    static constexpr const char* kConnectKey = "mg_settingspopup_connect_name";
    static constexpr const char* kAgeGroupKey = "ageGroup";
    static constexpr const char* SETTINGS__TO__CREDITS = "Settings->Credits";

    // The template's parts.
    static constexpr const char* kFillPath = "Fill";
    static constexpr const char* kClosePath = "Frame/Close";
    static constexpr const char* kMusicPath = "Frame/Music";
    static constexpr const char* kMusicTextPath = "Frame/Music/Text";
    static constexpr const char* kSoundPath = "Frame/Sound";
    static constexpr const char* kSoundTextPath = "Frame/Sound/Text";
    static constexpr const char* kAdsPath = "Frame/Ads";
    static constexpr const char* kAdsTextPath = "Frame/Ads/Text";
    static constexpr const char* kFacebookPath = "Frame/Facebook";
    static constexpr const char* kFacebookTextPath = "Frame/Facebook/Text";
    static constexpr const char* kAppleRowPath = "Frame/AppleRow";
    static constexpr const char* kApplePath = "Frame/AppleRow/Apple";
    static constexpr const char* kAppleTextPath = "Frame/AppleRow/Apple/Text";
    static constexpr const char* kPrivacyPath = "Frame/Privacy";
    static constexpr const char* kTermsPath = "Frame/Terms";
    static constexpr const char* kSupportPath = "Frame/Support";
    static constexpr const char* kCreditsPath = "Frame/Credits";
    static constexpr const char* kPlayerIdPath = "Frame/PlayerId";
    static constexpr const char* kBuildPath = "Frame/Build";
    static constexpr const char* kDebugPath = "Frame/Debug";

    using Inject = di::Deps<kq::lib::localisation::LocalisationService*, kq::qb::account::PlayerAccountService*,
                            kq::lib::audio::AudioManager*, kq::lib::support::ISupportService*,
                            kq::qb::playfab::PlayerDataService*, kq::lib::scenes::SceneService*,
                            notifications::NotificationsManager*, IPersonalAdsConsent*>;
    // Any service may be missing: its part of the popup then does nothing (labels show keys).
    void Construct(kq::lib::localisation::LocalisationService* localisationService,
                   kq::qb::account::PlayerAccountService* playerAccountService, kq::lib::audio::AudioManager* audioManager,
                   kq::lib::support::ISupportService* supportService, kq::qb::playfab::PlayerDataService* playerDataService,
                   kq::lib::scenes::SceneService* sceneService, notifications::NotificationsManager* notificationsManager,
                   IPersonalAdsConsent* adsConsent);
    // Replaces the game's services (checks use their own).
    void UseServices(ISettingsPopupServices& services) { services_ = &services; }
    ~MetagameSettingsPopupCanvasController() override;

    void OnMusicButtonToggled();
    void OnSoundButtonToggled();
    void OnPersonalAdsButtonToggled();
    void OnFacebookButtonToggled();
    void OnSignInWithAppleButtonToggled();
    void OnPrivacyPolicyButtonPressed();
    void OnTermsOfServiceButtonPressed();
    void OnSupportButtonPressed();

    void CanvasWillAppear() override;
    void CanvasDidDisappear() override;
    // Closes the popup, animated, unless a transition is running.
    void Dismiss() override;
    using CanvasController::Dismiss;

protected:
    void Awake() override;

private:
    // A listener on an event of a control; dropped only while the control lives.
    struct Subscription {
        engine::ObjectRef<::ui::Button> owner;
        ::ui::Event<>* event = nullptr;
        ::ui::Event<>::ListenerId id{};
    };
    void Subscribe(::ui::Button* owner, ::ui::Event<>* event, std::function<void()> handler);
    void UnsubscribeAll();
    void UpdateLabels();
    void SetLabel(engine::ObjectRef<::ui::Label>& label, const std::string& key);
    void ToggleAudio(engine::ObjectRef<framework::ToggleButton>& toggle, const char* prefsKey,
                     engine::ObjectRef<::ui::Label>& label);
    // Both account toggles: a connect with `link` or a disconnect, `other` being the other toggle.
    void AccountToggled(engine::ObjectRef<framework::ToggleButton>& toggle,
                        engine::ObjectRef<framework::ToggleButton>& other,
                        void (ISettingsPopupServices::*link)(ISettingsPopupServices::LinkCallback));
    void Restart();
    void OpenLink(const char* key);

    ISettingsPopupServices* services_ = nullptr;
    std::unique_ptr<ISettingsPopupServices> gameServices_;
    engine::ObjectRef<framework::ToggleButton> musicToggleButton_, soundToggleButton_, facebookToggleButton_,
        signInWithAppleToggleButton_, personalAdsToggleButton_;
    engine::ObjectRef<::ui::Label> musicText_, soundText_, facebookText_, signInWithAppleText_, personalAdsButtonText_;
    engine::ObjectRef<engine::GameObject> signInWithAppleContainer_;
    engine::ObjectRef<::ui::Button> privacyPolicyButton_, termsOfServiceButton_;
    engine::ObjectRef<::ui::Label> playfabIdText_, buildNumberText_, debugText_;
    std::vector<Subscription> subscriptions_;
    engine::Lifetime lifetime_;
};

}  // namespace qb::ui::popups
