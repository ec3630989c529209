/*
 * Shows and changes the player's settings through one services_ interface, so the popup's own code
 * needs no null checks for single services. Awake finds the controls and binds the fixed buttons;
 * CanvasWillAppear subscribes the toggles and link buttons, then fills states and labels from the
 * preferences, the account and the age group. A tap flips the toggle first, then its handler
 * stores the new state or starts linking or unlinking an account. Subscriptions last from one
 * appearance to the next disappearance and are released in the destructor too.
 */
#include "ui/popups/MetagameSettingsPopupCanvasController.hpp"

#include "backend/account/PlayerAccountService.hpp"
#include "backend/gateway/PlayerDataService.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/engine/DeviceUtils.hpp"
#include "foundation/environment/BuildInfo.hpp"
#include "foundation/localisation/LocalisationService.hpp"
#include "foundation/prefs/PlayerPrefsKeys.hpp"
#include "foundation/scenes/SceneService.hpp"
#include "foundation/support/ISupportService.hpp"
#include "platform/engine/EnumNames.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/UrlOpener.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "ui/framework/ChildPath.hpp"
#include "ui/framework/Overlays.hpp"
#include "ui/notifications/NotificationsManager.hpp"
#include "ui/popups/IPersonalAdsConsent.hpp"

namespace qb::ui::popups {

using kq::lib::legal::AgeGroupType;
using Keys = kq::lib::PlayerPrefsKeys;

namespace {

// The settings' services as the game binds them; a missing one makes its part do nothing.
class GameSettingsServices final : public ISettingsPopupServices {
public:
    // Plain pointers that this class does not own; Construct fills them in, and each may stay
    // null.
    kq::lib::localisation::LocalisationService* localisation = nullptr;
    kq::qb::account::PlayerAccountService* account = nullptr;
    kq::lib::audio::AudioManager* audio = nullptr;
    kq::lib::support::ISupportService* support = nullptr;
    kq::qb::playfab::PlayerDataService* playerData = nullptr;
    kq::lib::scenes::SceneService* scenes = nullptr;
    notifications::NotificationsManager* notificationsManager = nullptr;
    IPersonalAdsConsent* ads = nullptr;

    std::string Phrase(const std::string& key) const override {
        return localisation != nullptr ? localisation->GetPhrase(key).value_or(key) : key;
    }
    std::string PlayerDataValue(const std::string& key, const std::string& fallback) const override {
        return playerData != nullptr ? playerData->Get(key, fallback) : fallback;
    }
    kq::lib::BuildEnvironment Environment() const override { return kq::lib::BuildInfo::Environment(); }
    bool IsAppleAccountSupported() const override { return account != nullptr && account->IsAppleAccountSupported(); }
    // Just the first provider counts: a list of Facebook then Apple gives Facebook. The empty
    // check also guards front(), which must not be called on an empty list.
    LinkedAccount FirstLinkedAccount() const override {
        if (account == nullptr || account->LinkedAccountProviders().empty()) return LinkedAccount::None;
        switch (account->LinkedAccountProviders().front().providerType) {
            case kq::qb::account::PlayerAccountProviderType::Facebook: return LinkedAccount::Facebook;
            case kq::qb::account::PlayerAccountProviderType::SignInWithApple: return LinkedAccount::SignInWithApple;
            // An account of another type reads as not linked, which leaves both toggles open for
            // linking.
            default: return LinkedAccount::None;
        }
    }
    std::string PlayFabId() const override { return account != nullptr ? account->PlayFabId() : std::string(); }
    // The callback has to run even without an account service, since AccountToggled has put up a
    // spinner that this callback takes down. The failure it reports also switches the toggle back
    // off.
    void LinkFacebookAccount(LinkCallback callback) override {
        if (account != nullptr) {
            account->LinkFacebookAccount(std::move(callback));
        } else {
            callback(false, false);
        }
    }
    void LinkAppleAccount(LinkCallback callback) override {
        if (account != nullptr) {
            account->LinkAppleAccount(std::move(callback));
        } else {
            callback(false, false);
        }
    }
    void DeleteLocalAccount() override {
        if (account != nullptr) account->DeleteLocalAccount();
    }
    void UpdateAudioPreferences() override {
        if (audio != nullptr) audio->UpdateAudioPreferences();
    }
    bool PersonalAdsConsent() const override { return ads != nullptr && ads->PersonalAdsConsent(); }
    void SetPersonalAdsConsent(bool consent) override {
        if (ads != nullptr) ads->SetPersonalAdsConsent(consent);
    }
    bool ShowFaq() override {
        if (support == nullptr) return false;
        support->ShowFaq();
        return true;
    }
    void ClearAllNotifications() override {
        if (notificationsManager != nullptr) notificationsManager->ClearAllNotifications();
    }
    void LoadBootstrapScene() override {
        if (scenes != nullptr) scenes->LoadScene(kq::lib::scenes::SceneIndex::bootstrap);
    }
    bool HasInternetConnection() const override { return kq::lib::utils::DeviceUtils::HasInternetConnection(); }
    void ShowNoConnectionInfo() override { framework::NoInternetConnectionCanvasController::ShowInfoPopup({}); }
    void ShowSpinner() override { framework::SpinnerCanvasController::ShowSpinner(); }
    void HideSpinner() override { framework::SpinnerCanvasController::HideSpinner(); }
};

}  // namespace

// Text that names no age group becomes Unknown, which AccountLinkingAllowed turns down.
AgeGroupType ParseAgeGroup(const std::string& text) {
    return engine::EnumNames<AgeGroupType>::Parse(text).value_or(AgeGroupType::Unknown);
}

// Everything but B is refused, Unknown included, so a missing or unreadable age group keeps
// linking locked.
bool AccountLinkingAllowed(AgeGroupType group) { return group == AgeGroupType::B; }

void MetagameSettingsPopupCanvasController::Construct(
    kq::lib::localisation::LocalisationService* localisationService,
    kq::qb::account::PlayerAccountService* playerAccountService, kq::lib::audio::AudioManager* audioManager,
    kq::lib::support::ISupportService* supportService, kq::qb::playfab::PlayerDataService* playerDataService,
    kq::lib::scenes::SceneService* sceneService, notifications::NotificationsManager* notificationsManager,
    IPersonalAdsConsent* adsConsent) {
    auto services = std::make_unique<GameSettingsServices>();
    services->localisation = localisationService;
    services->account = playerAccountService;
    services->audio = audioManager;
    services->support = supportService;
    services->playerData = playerDataService;
    services->scenes = sceneService;
    services->notificationsManager = notificationsManager;
    services->ads = adsConsent;
    // gameServices_ owns the bundle and services_ is the pointer the rest of the code uses. Both
    // change together, so a second call does not leave services_ on the freed bundle.
    gameServices_ = std::move(services);
    services_ = gameServices_.get();
}

// The subscribed handlers capture this, so they come off controls that outlive the popup.
MetagameSettingsPopupCanvasController::~MetagameSettingsPopupCanvasController() { UnsubscribeAll(); }

void MetagameSettingsPopupCanvasController::Awake() {
    BaseCanvasController::Awake();
    // A popup that was not constructed gets a bundle with no services in it: phrases come back as
    // their keys, and services_ can be used without a check from here on.
    if (services_ == nullptr) Construct(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    engine::GameObject& root = GetGameObject();
    // A missing node gives an empty reference, which is skipped where the reference is read.
    auto toggle = [&root](const char* path) {
        return engine::ObjectRef<framework::ToggleButton>(framework::FindChildComponent<framework::ToggleButton>(root, path));
    };
    auto label = [&root](const char* path) {
        return engine::ObjectRef<::ui::Label>(framework::FindChildComponent<::ui::Label>(root, path));
    };
    auto button = [&root](const char* path) {
        return engine::ObjectRef<::ui::Button>(framework::FindChildComponent<::ui::Button>(root, path));
    };
    musicToggleButton_ = toggle(kMusicPath);
    soundToggleButton_ = toggle(kSoundPath);
    personalAdsToggleButton_ = toggle(kAdsPath);
    facebookToggleButton_ = toggle(kFacebookPath);
    signInWithAppleToggleButton_ = toggle(kApplePath);
    musicText_ = label(kMusicTextPath);
    soundText_ = label(kSoundTextPath);
    personalAdsButtonText_ = label(kAdsTextPath);
    facebookText_ = label(kFacebookTextPath);
    signInWithAppleText_ = label(kAppleTextPath);
    signInWithAppleContainer_ = engine::ObjectRef<engine::GameObject>(framework::FindChild(root, kAppleRowPath));
    privacyPolicyButton_ = button(kPrivacyPath);
    termsOfServiceButton_ = button(kTermsPath);
    playfabIdText_ = label(kPlayerIdPath);
    buildNumberText_ = label(kBuildPath);
    debugText_ = label(kDebugPath);
    // The support, credits and close buttons stay bound for the popup's life.
    if (auto* support = framework::FindChildComponent<::ui::Button>(root, kSupportPath)) {
        support->onClick.AddListener([this] { OnSupportButtonPressed(); });
    }
    if (auto* credits = framework::FindChildComponent<::ui::Button>(root, kCreditsPath)) {
        credits->onClick.AddListener([this] {
            ChangeInteractableState(false);  // as a hook button of the scene does
            PerformTransitionWithIdentifier(SETTINGS__TO__CREDITS);
        });
    }
    for (const char* path : {kClosePath, kFillPath}) {
        if (auto* close = framework::FindChildComponent<::ui::Button>(root, path)) {
            close->onClick.AddListener([this] { Dismiss(); });
        }
    }
}

void MetagameSettingsPopupCanvasController::Subscribe(::ui::Button* owner, ::ui::Event<>* event,
                                                      std::function<void()> handler) {
    if (owner == nullptr || event == nullptr) return;
    // The event belongs to the owner control, so its raw pointer is good just as long as that
    // control lives. Keeping the owner beside it lets UnsubscribeAll tell.
    subscriptions_.push_back({engine::ObjectRef<::ui::Button>(owner), event, event->AddListener(std::move(handler))});
}

void MetagameSettingsPopupCanvasController::UnsubscribeAll() {
    // The controls may already be gone with the popup's object.
    for (const Subscription& subscription : subscriptions_) {
        // The owner is checked before the event is touched, because a destroyed control takes its
        // event with it.
        if (subscription.owner.Get() != nullptr) subscription.event->RemoveListener(subscription.id);
    }
    // With the list empty a second call does nothing, as when the destructor follows
    // CanvasDidDisappear.
    subscriptions_.clear();
}

void MetagameSettingsPopupCanvasController::CanvasWillAppear() {
    BaseCanvasController::CanvasWillAppear();
    UnsubscribeAll();  // an appearance without a disappearance before it subscribes only once
    auto toggled = [this](engine::ObjectRef<framework::ToggleButton>& toggle, std::function<void()> handler) {
        if (auto* button = toggle.Get()) Subscribe(button, &button->OnToggled, std::move(handler));
    };
    auto clicked = [this](engine::ObjectRef<::ui::Button>& button, std::function<void()> handler) {
        if (auto* target = button.Get()) Subscribe(target, &target->onClick, std::move(handler));
    };
    toggled(musicToggleButton_, [this] { OnMusicButtonToggled(); });
    toggled(soundToggleButton_, [this] { OnSoundButtonToggled(); });
    toggled(personalAdsToggleButton_, [this] { OnPersonalAdsButtonToggled(); });
    clicked(privacyPolicyButton_, [this] { OnPrivacyPolicyButtonPressed(); });
    clicked(termsOfServiceButton_, [this] { OnTermsOfServiceButtonPressed(); });

    // The age group is read anew on each appearance; without a stored value it is Unknown and
    // linking stays locked.
    const AgeGroupType ageGroup = ParseAgeGroup(services_->PlayerDataValue(kAgeGroupKey, "Unknown"));
    if (!services_->IsAppleAccountSupported()) {
        if (auto* row = signInWithAppleContainer_.Get()) row->SetActive(false);
    }
    auto* facebook = facebookToggleButton_.Get();
    auto* apple = signInWithAppleToggleButton_.Get();
    if (AccountLinkingAllowed(ageGroup)) {
        const LinkedAccount linked = services_->FirstLinkedAccount();
        if (facebook != nullptr) {
            // One linked account locks out the other. With none, both toggles can be tapped and
            // are off; with Facebook linked, its toggle is on and can be tapped to unlink, while
            // the Apple one is off and locked.
            facebook->interactable = linked == LinkedAccount::None || linked == LinkedAccount::Facebook;
            facebook->SetIsToggled(linked == LinkedAccount::Facebook);
        }
        if (apple != nullptr) {
            apple->interactable = linked == LinkedAccount::None || linked == LinkedAccount::SignInWithApple;
            apple->SetIsToggled(linked == LinkedAccount::SignInWithApple);
        }
        // Subscribed in this branch alone, so a locked account toggle has no handler here.
        toggled(facebookToggleButton_, [this] { OnFacebookButtonToggled(); });
        toggled(signInWithAppleToggleButton_, [this] { OnSignInWithAppleButtonToggled(); });
    } else {
        if (facebook != nullptr) facebook->interactable = false;
        if (apple != nullptr) apple->interactable = false;
    }

    if (auto* id = playfabIdText_.Get()) id->SetText(services_->PlayFabId());
    if (auto* build = buildNumberText_.Get()) build->SetText("v" + std::string(kq::lib::BuildInfo::VersionFormatted));
    if (auto* debug = debugText_.Get()) {
        const bool store = services_->Environment() == kq::lib::BuildEnvironment::Store;
        debug->GetGameObject().SetActive(!store);
        if (!store) {
            debug->SetText(std::string(kq::lib::BuildInfo::GitBranchName) + ", " + kq::lib::BuildInfo::GitCommitId);
        }
    }
    // Just the value 1 counts as on, matching the 1 or 0 that ToggleAudio writes.
    if (auto* music = musicToggleButton_.Get()) music->SetIsToggled(prefs::PlayerPrefs::GetInt(Keys::MUSIC_ENABLED) == 1);
    if (auto* sound = soundToggleButton_.Get()) sound->SetIsToggled(prefs::PlayerPrefs::GetInt(Keys::SFX_ENABLED) == 1);
    if (auto* ads = personalAdsToggleButton_.Get()) ads->SetIsToggled(services_->PersonalAdsConsent());
    // Last, because the labels are read off the toggle states set above.
    UpdateLabels();
}

void MetagameSettingsPopupCanvasController::CanvasDidDisappear() {
    BaseCanvasController::CanvasDidDisappear();
    UnsubscribeAll();
}

void MetagameSettingsPopupCanvasController::Dismiss() {
    // A tap on close or fill during a running transition is dropped, not queued, so it has to be
    // repeated.
    if (IsTransitioning()) return;
    CanvasController::Dismiss(true, {});
}

void MetagameSettingsPopupCanvasController::SetLabel(engine::ObjectRef<::ui::Label>& label, const std::string& key) {
    if (auto* text = label.Get()) text->SetText(services_->Phrase(key));
}

void MetagameSettingsPopupCanvasController::UpdateLabels() {
    // A missing toggle reads as off, so its label gets the off, disabled or connect wording.
    auto isOn = [](engine::ObjectRef<framework::ToggleButton>& toggle) {
        return toggle.Get() != nullptr && toggle.Get()->IsToggled();
    };
    SetLabel(musicText_, isOn(musicToggleButton_) ? kOnKey : kOffKey);
    SetLabel(soundText_, isOn(soundToggleButton_) ? kOnKey : kOffKey);
    SetLabel(personalAdsButtonText_, isOn(personalAdsToggleButton_) ? kEnabledKey : kDisabledKey);
    SetLabel(facebookText_, isOn(facebookToggleButton_) ? kDisconnectKey : kConnectKey);
    SetLabel(signInWithAppleText_, isOn(signInWithAppleToggleButton_) ? kDisconnectKey : kConnectKey);
}

void MetagameSettingsPopupCanvasController::ToggleAudio(engine::ObjectRef<framework::ToggleButton>& toggle,
                                                       const char* prefsKey, engine::ObjectRef<::ui::Label>& label) {
    auto* button = toggle.Get();
    if (button == nullptr) return;
    // The toggle has already flipped when this runs, so its state is the new one: a tap from on to
    // off stores 0 and shows kOffKey.
    prefs::PlayerPrefs::SetInt(prefsKey, button->IsToggled() ? 1 : 0);
    SetLabel(label, button->IsToggled() ? kOnKey : kOffKey);
    // Told after the preference is written, since the call carries no value of its own.
    services_->UpdateAudioPreferences();
}

void MetagameSettingsPopupCanvasController::OnMusicButtonToggled() {
    ToggleAudio(musicToggleButton_, Keys::MUSIC_ENABLED, musicText_);
}

void MetagameSettingsPopupCanvasController::OnSoundButtonToggled() {
    ToggleAudio(soundToggleButton_, Keys::SFX_ENABLED, soundText_);
}

void MetagameSettingsPopupCanvasController::OnPersonalAdsButtonToggled() {
    auto* button = personalAdsToggleButton_.Get();
    if (button == nullptr) return;
    services_->SetPersonalAdsConsent(button->IsToggled());
    SetLabel(personalAdsButtonText_, button->IsToggled() ? kEnabledKey : kDisabledKey);
}

void MetagameSettingsPopupCanvasController::OnFacebookButtonToggled() {
    // The first toggle is the tapped one and the second is the one to lock when linking succeeds.
    AccountToggled(facebookToggleButton_, signInWithAppleToggleButton_, &ISettingsPopupServices::LinkFacebookAccount);
}

void MetagameSettingsPopupCanvasController::OnSignInWithAppleButtonToggled() {
    AccountToggled(signInWithAppleToggleButton_, facebookToggleButton_, &ISettingsPopupServices::LinkAppleAccount);
}

// Handles a tap on either account toggle. The state after the tap picks the way: now on means
// link, now off means unlink, and without a connection neither happens. The link argument names
// the service method to call for linking; the unlinking way does not use it.
void MetagameSettingsPopupCanvasController::AccountToggled(
    engine::ObjectRef<framework::ToggleButton>& toggle, engine::ObjectRef<framework::ToggleButton>& other,
    void (ISettingsPopupServices::*link)(ISettingsPopupServices::LinkCallback)) {
    auto* button = toggle.Get();
    if (button == nullptr) return;
    if (!services_->HasInternetConnection()) {
        // The tap has flipped the toggle already: without an action it goes back to what it showed.
        button->SetIsToggled(!button->IsToggled());
        services_->ShowNoConnectionInfo();
        return;
    }
    services_->ShowSpinner();
    // Off after the tap means the account was shown as linked before. Unlinking ends in the
    // bootstrap scene, so toggles and labels are not refreshed here, and the spinner is taken down
    // before that scene is loaded.
    if (!button->IsToggled()) {
        services_->ClearAllNotifications();
        services_->DeleteLocalAccount();
        services_->HideSpinner();
        services_->LoadBootstrapScene();
        return;
    }
    // The callback may run after this call has returned, so it gets its own copies of both
    // references.
    engine::ObjectRef<framework::ToggleButton> linked = toggle;
    engine::ObjectRef<framework::ToggleButton> otherRef = other;
    (services_->*link)([this, alive = lifetime_.Token(), linked, otherRef](bool success, bool reloadGame) mutable {
        // The check comes before any use of a member, because the captured popup pointer dangles
        // once the token is dead.
        if (!alive.Alive()) return;  // the popup went with its scene meanwhile
        // The tap has left the tapped toggle on. Success keeps it so and locks the other, the same
        // picture CanvasWillAppear draws for a linked account; failure switches it back off and
        // leaves the other as it was.
        if (success) {
            if (auto* otherButton = otherRef.Get()) otherButton->interactable = false;
        } else if (auto* linkedButton = linked.Get()) {
            linkedButton->SetIsToggled(false);
        }
        // Runs after the toggles are settled, since the labels follow them: a successful Facebook
        // link shows kDisconnectKey, a failed one kConnectKey.
        UpdateLabels();
        services_->HideSpinner();
        // reloadGame is judged apart from success, and last, because Restart leaves for another
        // scene.
        if (reloadGame) Restart();
    });
}

// Unlike unlinking, this keeps the local account.
void MetagameSettingsPopupCanvasController::Restart() {
    services_->ClearAllNotifications();
    services_->LoadBootstrapScene();
}

// The phrase under the key is the address; without one the key itself goes to the opener.
void MetagameSettingsPopupCanvasController::OpenLink(const char* key) { engine::UrlOpener::Open(services_->Phrase(key)); }

void MetagameSettingsPopupCanvasController::OnPrivacyPolicyButtonPressed() { OpenLink(PRIVACY_POLICY_URL_LOCA_KEY); }

void MetagameSettingsPopupCanvasController::OnTermsOfServiceButtonPressed() { OpenLink(TERMS_OF_SERVICE_URL_LOCA_KEY); }

void MetagameSettingsPopupCanvasController::OnSupportButtonPressed() { services_->ShowFaq(); }

}  // namespace qb::ui::popups
