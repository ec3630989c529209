// The settings popup over scripted services: the age-gated account toggles (an unknown or
// unreadable age group locks them like group A), the linked-provider table, music and sound
// taking effect at once and read back on reopening, the ads consent, connecting and
// disconnecting with the spinner and the restart, a tap without a connection setting the toggle
// back, the build and debug lines, and the legal links through the allow-listed opener.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/environment/BuildInfo.hpp"
#include "foundation/prefs/PlayerPrefsKeys.hpp"
#include "platform/engine/UrlOpener.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "tests/platform/storyboard/NavigationFixture.hpp"
#include "ui/framework/BaseCanvasController.hpp"
#include "ui/framework/ChildPath.hpp"
#include "ui/framework/ScreenClassFields.hpp"
#include "ui/framework/ToggleButton.hpp"
#include "ui/popups/MetagameSettingsPopupCanvasController.hpp"
#include "ui/popups/PopupScreens.hpp"

namespace {

namespace fw = qb::ui::framework;
using qb::ui::popups::ISettingsPopupServices;
using qb::ui::popups::LinkedAccount;
using Popup = qb::ui::popups::MetagameSettingsPopupCanvasController;
using Keys = kq::lib::PlayerPrefsKeys;
using Events = std::vector<std::string>;

// An empty controller is enough here, because the root only has to own the edge that presents the
// popup. The fixture casts the board's initial controller to this type and fires the transition
// from it.
class RootScreen final : public fw::BaseCanvasController {};

// Records every call in order; a link answers at once with the scripted outcome, or is held.
class ScriptedServices final : public ISettingsPopupServices {
public:
    // Apart from the two legal addresses, a key comes back as its own text. A label can therefore
    // be compared with constants such as Popup::kConnectKey, with no text bundle loaded.
    std::string Phrase(const std::string& key) const override {
        if (key == Popup::PRIVACY_POLICY_URL_LOCA_KEY) return privacyUrl;
        if (key == Popup::TERMS_OF_SERVICE_URL_LOCA_KEY) return termsUrl;
        return key;
    }
    // The test is whether the optional holds a value, not whether its text is empty. A stored ""
    // is returned as "", while std::nullopt gives the caller's fallback, so a missing age group
    // and an empty one stay two separate cases.
    std::string PlayerDataValue(const std::string& key, const std::string& fallback) const override {
        return key == "ageGroup" && ageGroup ? *ageGroup : fallback;
    }
    kq::lib::BuildEnvironment Environment() const override { return environment; }
    bool IsAppleAccountSupported() const override { return appleSupported; }
    LinkedAccount FirstLinkedAccount() const override { return linked; }
    std::string PlayFabId() const override { return "4F2A9C1E"; }
    void LinkFacebookAccount(LinkCallback callback) override { Link("link facebook", std::move(callback)); }
    void LinkAppleAccount(LinkCallback callback) override { Link("link apple", std::move(callback)); }
    void DeleteLocalAccount() override { events.push_back("delete account"); }
    void UpdateAudioPreferences() override { events.push_back("audio"); }
    bool PersonalAdsConsent() const override { return adsConsent; }
    // The value is stored as well as logged, so PersonalAdsConsent reads back what the toggle set.
    void SetPersonalAdsConsent(bool consent) override {
        adsConsent = consent;
        events.push_back(consent ? "consent on" : "consent off");
    }
    bool ShowFaq() override {
        events.push_back("faq");
        return true;
    }
    void ClearAllNotifications() override { events.push_back("clear badges"); }
    void LoadBootstrapScene() override { events.push_back("load bootstrap"); }
    bool HasInternetConnection() const override { return online; }
    void ShowNoConnectionInfo() override { events.push_back("no connection info"); }
    void ShowSpinner() override { events.push_back("spinner on"); }
    void HideSpinner() override { events.push_back("spinner off"); }

    // The defaults describe a player whose account toggles are usable: group B, online, nothing
    // linked, Apple supported. A test changes just the fields it studies, and does so before Open,
    // so that the popup finds them when it appears.
    std::optional<std::string> ageGroup = "B";
    kq::lib::BuildEnvironment environment = kq::lib::BuildEnvironment::Development;
    bool appleSupported = true;
    // Linking or deleting an account does not change this field. A popup opened again therefore
    // starts from the scripted provider, whatever the previous one did.
    LinkedAccount linked = LinkedAccount::None;
    bool adsConsent = false;
    bool online = true;
    // These two are handed to the link callback as its first and second argument: whether the link
    // was made, and whether the game has to restart on the linked account.
    bool linkSucceeds = true;
    bool linkReloads = false;
    std::string privacyUrl = "https://legal.example/privacy";
    std::string termsUrl = "https://legal.example/terms";
    // One log for the whole service, so the tests can check the order across different calls. Open
    // empties it, which leaves just the calls made after the popup appeared.
    Events events;

private:
    // The callback runs before Link returns. By the time a Click on a toggle is over, the whole
    // sequence, such as "spinner on", "link apple", "spinner off", is already in the log and no
    // frames need to run.
    void Link(const char* what, LinkCallback callback) {
        events.push_back(what);
        callback(linkSucceeds, linkReloads);
    }
};

// The strings tie three places together: the controller names must match the registered ones, the
// template "settings" is the object name the build hook looks for, and the edge id is what Open
// passes to PerformTransition.
const char* kBoard = R"({
  "name": "Settings", "initial": "Root",
  "screens": [{"name": "Root", "controller": "Test.Root", "template": "root"},
              {"name": "Settings", "controller": "KQ.QB.UI.MetagameSettingsPopupCanvasController", "template": "settings"}],
  "edges": [{"id": "Root->Settings", "from": "Root", "to": "Settings"}]
})";

// Every test has the same shape: script the services, Open the popup from the root, tap its
// controls, then compare the call log, the prefs and the labels. Tests that open it more than once
// call Close in between.
class SettingsPopupTest : public ::testing::Test, protected navtest::Navigation {
protected:
    SettingsPopupTest() {
        fw::RegisterScreenClass<RootScreen>(registry, "Test.Root");
        qb::ui::popups::RegisterPopupScreens(registry, injectors);
        // Builds the popup's object tree by hand in place of a real template. The names and the
        // nesting must match the path constants of the popup class, since the tests look the
        // controls up through those constants.
        build = [this](engine::GameObject& object) {
            if (object.Name() != "settings") return;
            auto child = [this](engine::GameObject& parent, const char* name) -> engine::GameObject& {
                return scenes.CreateObject(name, parent.GetTransform());
            };
            // A toggle comes with a "Text" child holding a label, because the popup writes the
            // state wording (on or off, connect or disconnect) beside the switch and the tests
            // read it there.
            auto toggle = [&](engine::GameObject& parent, const char* name) {
                auto& made = child(parent, name);
                made.AddComponent<fw::ToggleButton>();
                child(made, "Text").AddComponent<ui::Label>();
            };
            child(object, "Fill").AddComponent<ui::Button>();
            auto& frame = child(object, "Frame");
            for (const char* name : {"Music", "Sound", "Ads", "Facebook"}) toggle(frame, name);
            // The Apple toggle sits one level deeper than the others, inside a row of its own, so
            // the row can be hidden as a whole where Apple accounts are not supported.
            toggle(child(frame, "AppleRow"), "Apple");
            for (const char* name : {"Privacy", "Terms", "Support", "Close"}) child(frame, name).AddComponent<ui::Button>();
            for (const char* name : {"PlayerId", "Build", "Debug"}) child(frame, name).AddComponent<ui::Label>();
        };
        // Hands the scripted services to the popup when its component is added. The cast gives
        // null for other components, which pass through untouched.
        inject = [this](engine::Component& added) {
            if (auto* popup = dynamic_cast<Popup*>(&added)) popup->UseServices(services);
        };
        // The screen classes and both hooks are set before the board is made and presented, so
        // they are in place for whatever screen it creates.
        board = &MakeStoryboard(kBoard);
        board->PresentInitial();
        loop.RunFrames(2);
        root = dynamic_cast<RootScreen*>(board->InitialController());
        // An in-memory store keeps the tests away from stored preferences and from each other.
        // Music and sound start at 1, so the popup opens with both switched on.
        prefs::PlayerPrefs::Use(prefs::PrefsStore::OpenInMemory());
        prefs::PlayerPrefs::SetInt(Keys::MUSIC_ENABLED, 1);
        prefs::PlayerPrefs::SetInt(Keys::SFX_ENABLED, 1);
        // The opener is static state shared by the whole test program, so it is set up again for
        // each test. One host is allowed, and the list of opened addresses starts empty.
        engine::UrlOpener::Configure(kq::lib::BuildInfo::ApplicationStoreUrl(), {"legal.example"});
        engine::UrlOpener::SetWindowed(false);
        engine::UrlOpener::ClearOpened();
    }
    // Both the opener's list and the current prefs store outlive the fixture, so they are reset
    // here and do not reach the next test.
    ~SettingsPopupTest() override {
        engine::UrlOpener::ClearOpened();
        prefs::PlayerPrefs::Use(nullptr);
    }

    // Runs four frames for the transition and then drops the calls logged while opening. EXPECT is
    // used because a function that returns a value cannot use ASSERT, so callers must check the
    // result for null themselves.
    Popup* Open() {
        EXPECT_TRUE(root->PerformTransition("Root->Settings"));
        loop.RunFrames(4);
        auto* popup = dynamic_cast<Popup*>(root->PresentedController());
        EXPECT_NE(popup, nullptr);
        services.events.clear();
        return popup;
    }
    // Waits until the root presents nothing, so that a following Open starts from the same state
    // as the first.
    void Close(Popup& popup) {
        popup.Dismiss();
        loop.RunFrames(4);
        EXPECT_EQ(root->PresentedController(), nullptr);
    }
    fw::ToggleButton* Toggle(Popup& popup, const char* path) {
        return fw::FindChildComponent<fw::ToggleButton>(popup.GetGameObject(), path);
    }
    // A missing label gives a text that matches no expected wording, so the test fails with a
    // readable message and does not crash on a null pointer.
    std::string Text(Popup& popup, const char* path) {
        auto* label = fw::FindChildComponent<ui::Label>(popup.GetGameObject(), path);
        return label != nullptr ? label->Text() : "<no label>";
    }

    kq::lib::utils::ComponentInjectors injectors;
    ScriptedServices services;
    // Null until the constructor has presented the board and run its first frames.
    RootScreen* root = nullptr;
};

// The stored text has to be exactly "B" to unlock the toggles: the number "2", an empty text and a
// missing value count as locked, just like "A".
TEST_F(SettingsPopupTest, OnlyAKnownGroupBMayUseTheAccountToggles) {
    const struct {
        std::optional<std::string> stored;
        bool usable;
    } cases[] = {{"A", false}, {"B", true}, {"Unknown", false}, {std::nullopt, false}, {"garbage", false}, {"", false},
                 {"2", false}};
    for (const auto& c : cases) {
        const std::string name = c.stored ? "\"" + *c.stored + "\"" : "missing";
        services.ageGroup = c.stored;
        Popup* popup = Open();
        ASSERT_NE(popup, nullptr) << name;
        auto* facebook = Toggle(*popup, Popup::kFacebookPath);
        auto* apple = Toggle(*popup, Popup::kApplePath);
        EXPECT_EQ(facebook->IsInteractable(), c.usable) << name;
        EXPECT_EQ(apple->IsInteractable(), c.usable) << name;
        // Both toggles are tapped even when locked, to show that a locked toggle starts no call:
        // for "A" the log stays empty and both switches stay off.
        facebook->Click();
        apple->Click();
        const Events expected = c.usable ? Events{"spinner on", "link facebook", "spinner off"} : Events{};
        // Group B: the Facebook link succeeded, so the Apple toggle is locked and its tap does nothing.
        EXPECT_EQ(services.events, expected) << name;
        EXPECT_EQ(facebook->IsToggled(), c.usable) << name;
        EXPECT_FALSE(apple->IsToggled()) << name;
        Close(*popup);
    }
}

// The rows cover the provider together with device support. An account linked with one provider
// locks the other toggle, and the linked one stays usable so that it can be disconnected.
TEST_F(SettingsPopupTest, TheLinkedProviderDecidesWhichAccountToggleIsOnAndUsable) {
    const struct {
        LinkedAccount linked;
        bool appleSupported;
        bool facebookOn, facebookUsable, appleOn, appleUsable, appleRowShown;
    } cases[] = {
        {LinkedAccount::None, true, false, true, false, true, true},
        {LinkedAccount::Facebook, true, true, true, false, false, true},
        {LinkedAccount::SignInWithApple, true, false, false, true, true, true},
        // A linked Apple account on a device without Sign in with Apple: no row, Facebook locked.
        {LinkedAccount::SignInWithApple, false, false, false, true, true, false},
    };
    for (const auto& c : cases) {
        services.linked = c.linked;
        services.appleSupported = c.appleSupported;
        Popup* popup = Open();
        ASSERT_NE(popup, nullptr);
        // The row's index, from the distance between its address and the start of the array: the
        // third row gives 2. This works because the loop variable is a reference into the array; a
        // copy would have an unrelated address.
        const int at = static_cast<int>(&c - cases);
        auto* facebook = Toggle(*popup, Popup::kFacebookPath);
        auto* apple = Toggle(*popup, Popup::kApplePath);
        EXPECT_EQ(facebook->IsToggled(), c.facebookOn) << at;
        EXPECT_EQ(facebook->interactable, c.facebookUsable) << at;
        EXPECT_EQ(apple->IsToggled(), c.appleOn) << at;
        EXPECT_EQ(apple->interactable, c.appleUsable) << at;
        // Support is checked on the row, not on the toggle: in the last row the Apple toggle still
        // counts as on and usable although its row is hidden.
        EXPECT_EQ(fw::FindChild(popup->GetGameObject(), Popup::kAppleRowPath)->ActiveSelf(), c.appleRowShown) << at;
        EXPECT_EQ(Text(*popup, Popup::kFacebookTextPath), c.facebookOn ? Popup::kDisconnectKey : Popup::kConnectKey) << at;
        EXPECT_EQ(Text(*popup, Popup::kAppleTextPath), c.appleOn ? Popup::kDisconnectKey : Popup::kConnectKey) << at;
        Close(*popup);
    }
}

TEST_F(SettingsPopupTest, MusicAndSoundSwitchAtOnceAndReadBackWhenReopened) {
    Popup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Text(*popup, Popup::kMusicTextPath), Popup::kOnKey);
    Toggle(*popup, Popup::kMusicPath)->Click();
    EXPECT_EQ(prefs::PlayerPrefs::GetInt(Keys::MUSIC_ENABLED), 0);
    // Switching the music must leave the sound setting alone, hence the check of the key that was
    // not tapped.
    EXPECT_EQ(prefs::PlayerPrefs::GetInt(Keys::SFX_ENABLED), 1);
    EXPECT_EQ(services.events, Events{"audio"}) << "the mixer follows at once";
    EXPECT_EQ(Text(*popup, Popup::kMusicTextPath), Popup::kOffKey);
    Toggle(*popup, Popup::kSoundPath)->Click();
    EXPECT_EQ(prefs::PlayerPrefs::GetInt(Keys::SFX_ENABLED), 0);
    EXPECT_EQ(Text(*popup, Popup::kSoundTextPath), Popup::kOffKey);
    Close(*popup);

    popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(Toggle(*popup, Popup::kMusicPath)->IsToggled());
    EXPECT_FALSE(Toggle(*popup, Popup::kSoundPath)->IsToggled());
    EXPECT_EQ(Text(*popup, Popup::kMusicTextPath), Popup::kOffKey);
    // Open emptied the log, so this single tap must add exactly one "audio". A handler left over
    // from the first appearance would add a second.
    Toggle(*popup, Popup::kMusicPath)->Click();
    EXPECT_EQ(prefs::PlayerPrefs::GetInt(Keys::MUSIC_ENABLED), 1);
    EXPECT_EQ(Text(*popup, Popup::kMusicTextPath), Popup::kOnKey);
    EXPECT_EQ(services.events, Events{"audio"}) << "one subscription per appearance";
}

TEST_F(SettingsPopupTest, ThePersonalAdsToggleShowsAndSetsTheConsent) {
    services.adsConsent = true;
    Popup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Toggle(*popup, Popup::kAdsPath)->IsToggled());
    EXPECT_EQ(Text(*popup, Popup::kAdsTextPath), Popup::kEnabledKey);
    // The consent starts as given, so the tap withdraws it. The service value and the wording
    // change while the popup is still open.
    Toggle(*popup, Popup::kAdsPath)->Click();
    EXPECT_FALSE(services.adsConsent);
    EXPECT_EQ(Text(*popup, Popup::kAdsTextPath), Popup::kDisabledKey);
    EXPECT_EQ(services.events, Events{"consent off"});
}

TEST_F(SettingsPopupTest, AnAccountTapWithoutAConnectionSetsTheToggleBack) {
    services.online = false;
    // Both directions are tried. With nothing linked the toggle goes from off to on and back to
    // off; with Facebook linked it goes from on to off and back to on.
    for (LinkedAccount linked : {LinkedAccount::None, LinkedAccount::Facebook}) {
        services.linked = linked;
        Popup* popup = Open();
        ASSERT_NE(popup, nullptr);
        auto* facebook = Toggle(*popup, Popup::kFacebookPath);
        const bool before = facebook->IsToggled();
        facebook->Click();
        EXPECT_EQ(facebook->IsToggled(), before) << "the toggle shows no link that was not made or undone";
        EXPECT_EQ(Text(*popup, Popup::kFacebookTextPath), before ? Popup::kDisconnectKey : Popup::kConnectKey);
        // The log holds the notice and nothing else, so neither the spinner nor a link or delete
        // call was started.
        EXPECT_EQ(services.events, Events{"no connection info"});
        Close(*popup);
    }
}

// A successful link leaves Apple on and Facebook locked. A failed one puts both back as they were:
// Apple off with the connect wording, Facebook usable.
TEST_F(SettingsPopupTest, ConnectingOutcomes) {
    const struct {
        bool succeeds, reloads;
        Events events;
        bool appleOn, facebookUsable;
        const char* appleText;
    } cases[] = {
        {true, false, {"spinner on", "link apple", "spinner off"}, true, false, Popup::kDisconnectKey},
        // The account belonged to another player: the badges go before the restart on that account.
        {true, true, {"spinner on", "link apple", "spinner off", "clear badges", "load bootstrap"}, true, false,
         Popup::kDisconnectKey},
        {false, false, {"spinner on", "link apple", "spinner off"}, false, true, Popup::kConnectKey},
    };
    for (const auto& c : cases) {
        const int at = static_cast<int>(&c - cases);
        services.linkSucceeds = c.succeeds;
        services.linkReloads = c.reloads;
        Popup* popup = Open();
        ASSERT_NE(popup, nullptr);
        Toggle(*popup, Popup::kApplePath)->Click();
        // The order matters as much as the content: the spinner goes off before the badges are
        // cleared, and loading the bootstrap scene comes last because it restarts the game.
        EXPECT_EQ(services.events, c.events) << at;
        EXPECT_EQ(Toggle(*popup, Popup::kApplePath)->IsToggled(), c.appleOn) << at;
        EXPECT_EQ(Toggle(*popup, Popup::kFacebookPath)->interactable, c.facebookUsable) << at;
        EXPECT_EQ(Text(*popup, Popup::kAppleTextPath), c.appleText) << at;
        Close(*popup);
    }
}

TEST_F(SettingsPopupTest, DisconnectingForgetsTheLocalAccountAndRestarts) {
    services.linked = LinkedAccount::Facebook;
    Popup* popup = Open();
    ASSERT_NE(popup, nullptr);
    Toggle(*popup, Popup::kFacebookPath)->Click();
    // Unlike the reload after linking, the badges and the account are cleared while the spinner is
    // still up. The extra parentheses are needed because the macro would otherwise split its
    // arguments at the commas inside the braces.
    EXPECT_EQ(services.events, (Events{"spinner on", "clear badges", "delete account", "spinner off", "load bootstrap"}));
}

TEST_F(SettingsPopupTest, TheBuildLinesAndThePlayerId) {
    // Both kinds of build show the player id and the version. The debug line is hidden in the
    // store build, and in the development build it reads branch, comma, commit.
    for (auto environment : {kq::lib::BuildEnvironment::Store, kq::lib::BuildEnvironment::Development}) {
        services.environment = environment;
        Popup* popup = Open();
        ASSERT_NE(popup, nullptr);
        const bool store = environment == kq::lib::BuildEnvironment::Store;
        EXPECT_EQ(Text(*popup, Popup::kPlayerIdPath), "4F2A9C1E");
        EXPECT_EQ(Text(*popup, Popup::kBuildPath), "v" + std::string(kq::lib::BuildInfo::VersionFormatted));
        EXPECT_EQ(fw::FindChild(popup->GetGameObject(), Popup::kDebugPath)->ActiveSelf(), !store);
        if (!store) {
            EXPECT_EQ(Text(*popup, Popup::kDebugPath),
                      std::string(kq::lib::BuildInfo::GitBranchName) + ", " + kq::lib::BuildInfo::GitCommitId);
        }
        Close(*popup);
    }
}

TEST_F(SettingsPopupTest, TheLegalLinksOpenOnlyAllowedAddresses) {
    // The host is on the allowed list, so the scheme alone makes the opener refuse this address.
    services.termsUrl = "http://legal.example/terms";  // a text from a bundle that asks for another scheme
    Popup* popup = Open();
    ASSERT_NE(popup, nullptr);
    fw::FindChildComponent<ui::Button>(popup->GetGameObject(), Popup::kPrivacyPath)->Click();
    fw::FindChildComponent<ui::Button>(popup->GetGameObject(), Popup::kTermsPath)->Click();
    // Both buttons were tapped but one address arrives, so the refused link leaves no entry.
    EXPECT_EQ(engine::UrlOpener::Opened(), std::vector<std::string>{"https://legal.example/privacy"});
    // Support goes to the FAQ through the services and not through the opener, so it shows up in
    // the call log.
    fw::FindChildComponent<ui::Button>(popup->GetGameObject(), Popup::kSupportPath)->Click();
    EXPECT_EQ(services.events, Events{"faq"});
}

}  // namespace
