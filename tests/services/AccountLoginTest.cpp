// The account's start-up step against the local backend mounted in-process over ":memory:": the
// first start makes the backend account with the device's GUID and sends the age group; a second
// start on the same player preferences enters the same account without the first-login duties,
// and a reset device account (DeleteLocalAccount) becomes a new backend account.
#include <gtest/gtest.h>

#include "../foundation/TempFolder.hpp"
#include "backend/account/FacebookService.hpp"
#include "backend/account/PlayerAccountService.hpp"
#include "backend/account/PlayerNameUpdatedSignal.hpp"
#include "backend/account/SignInWithAppleService.hpp"
#include "backend/gateway/InAppPurchaseValidatedSignal.hpp"
#include "foundation/coroutines/CoroutineService.hpp"
#include "foundation/focus/AppReturnedFromBackgroundSignal.hpp"
#include "platform/backendclient/BackendSettings.hpp"
#include "platform/backendclient/WebBackendTransport.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/net/WebClient.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "services/backend/LocalBackend.hpp"

namespace {

using namespace kq::qb;
namespace lb = kq::lib::backend;

// Shows nothing and drops the callback of ShowInfoPopup, so code that waits for a player to close
// that popup gets no answer here.
class NoPopups final : public lb::INoInternetConnectionPopups {
public:
    void ShowOverlay() override {}
    void HideOverlay() override {}
    void ShowInfoPopup(std::function<void()>) override {}
    void ShowRestartPopup() override {}
};

// An auth layer with no provider signed in: no Facebook token, no Apple support, and sign-in
// attempts return false. Success and failure share one event object, which this class does not
// raise.
class NoAuth final : public kq::lib::auth::IAuthFacade {
public:
    bool SignIn(const std::string&) override { return false; }
    bool SignOut(const std::string&) override { return false; }
    kq::lib::auth::AuthEvent& OnSignInSuccess() override { return events_; }
    kq::lib::auth::AuthEvent& OnSignInFailure() override { return events_; }
    std::optional<std::string> FacebookAccessToken() const override { return std::nullopt; }
    bool IsSignInWithAppleSupported() const override { return false; }
    std::string SignInWithAppleUserId() const override { return {}; }

private:
    kq::lib::auth::AuthEvent events_;
};

// Keeps the last value sent per key. It belongs to one GameRun and starts empty, so a key found in
// it was sent during that run.
class PlayerData final : public lb::IPlayerDataService {
public:
    void UpdateValue(const std::string& key, const std::string& value) override { values[key] = value; }
    std::map<std::string, std::string> values;
};

// Reports age group A, which is the "A" the test expects under "ageGroup"; setting another group
// has no effect.
class LegalNotice final : public kq::lib::legal::ILegalNoticeService {
public:
    kq::lib::legal::AgeGroupType AgeGroup() const override { return kq::lib::legal::AgeGroupType::A; }
    void SetAgeGroup(kq::lib::legal::AgeGroupType) override {}
    int CoppaAgeGroupBorder() const override { return 13; }
    void Accept() override {}
};

// One run of the game's account step; the store (the server's database) outlives the runs.
class GameRun {
public:
    // Builds the services in the order they depend on each other: coroutines and the mounted
    // backend, then the signals, then the backend service, and last the account service that uses
    // it.
    GameRun(services::BackendStore& store, securestore::SecureStore& secure)
        : coroutines_(loop_.Routines()),
          web_(loop_.Queue()),
          transport_(web_, backendclient::BackendSettings{"QBLOCAL", "backend://local", 10}),
          facebook_(bus_, auth_, coroutines_),
          apple_(auth_) {
        coroutines_.Initialize();
        // The address must match the one in the transport's settings and the one given to
        // PlayFabService, so that requests are answered in-process.
        web_.Mount("backend://local",
                   std::make_shared<services::LocalBackend>(store, std::map<std::string, std::string>{},
                                                            std::vector<std::string>{"L1", "L2"}));
        playfab::BaseLogin::DeclareSignals(bus_);
        bus_.DeclareSignal<account::PlayerNameUpdatedSignal>();
        bus_.DeclareSignal<playfab::InAppPurchaseValidatedSignal>();
        bus_.DeclareSignal<kq::lib::AppReturnedFromBackgroundSignal>();
        auto configuration = std::make_shared<playfab::PlayFabConfiguration>();
        configuration->noInternetConnectionPopupTimeout = 20;
        configuration->requestTimeout = 10;
        // The three title ids are the same, so it makes no difference which of them is picked;
        // they also match the transport's id.
        configuration->developmentTitleId = configuration->storeTitleId = configuration->stagingTitleId = "QBLOCAL";
        // These settings are static and would carry over from an earlier run, so they are cleared
        // here and again in the destructor.
        backendclient::BackendClientSettings::Reset();
        playFab_ = std::make_unique<playfab::PlayFabService>([configuration] { return configuration; }, bus_, coroutines_,
                                                             transport_, popups_, "backend://local");
        playFab_->StartLoading([] {}, [](const std::string&) {});
        account_ = std::make_unique<account::PlayerAccountService>(*playFab_, facebook_, apple_, bus_, playerData_,
                                                                   legal_, secure);
    }
    ~GameRun() {
        // The account service holds a reference to the backend service, so it goes first. The bus
        // is ended after both, while the objects they refer to still exist.
        account_.reset();
        playFab_.reset();
        bus_.End();
        backendclient::BackendClientSettings::Reset();
    }

    // Runs the step to its end; "success" or the failure text.
    std::string Start() {
        std::string outcome;
        account_->StartLoading([&] { outcome = "success"; }, [&](const std::string& m) { outcome = m; });
        // Runs frames until one of the callbacks has set the text, for 600 frames at most. An
        // empty result means neither callback came in that time.
        for (int i = 0; i < 600 && outcome.empty(); ++i) loop_.RunFrame();
        return outcome;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) loop_.RunFrame();
    }
    account::PlayerAccountService& Account() { return *account_; }
    PlayerData& Data() { return playerData_; }

private:
    // The order of these members matters: the loop comes first because the coroutines and the web
    // client are built from its parts, and the bus and auth come before the sign-in services that
    // take them. Destruction runs the other way.
    engine::FrameLoop loop_;
    kq::lib::coroutines::CoroutineService coroutines_;
    net::WebClient web_;
    backendclient::WebBackendTransport transport_;
    di::SignalBus bus_;
    NoPopups popups_;
    NoAuth auth_;
    account::FacebookService facebook_;
    account::SignInWithAppleService apple_;
    PlayerData playerData_;
    LegalNotice legal_;
    std::unique_ptr<playfab::PlayFabService> playFab_;
    std::unique_ptr<account::PlayerAccountService> account_;
};

TEST(AccountLoginTest, FirstAndSecondStartAgainstTheLocalBackend) {
    // Shared by the three runs below, this is part of what lets the second start recognise the
    // player. It is set for the process and taken away again at the end.
    prefs::PlayerPrefs::Use(prefs::PrefsStore::OpenInMemory());
    testing_support::TempFolder folder;
    securestore::SecureStore secure(folder.Path());
    std::string error;
    // The in-memory database lasts as long as this store, so it stays open across the runs and
    // plays the server that outlives them.
    auto store = services::BackendStore::Open(":memory:", error);
    ASSERT_TRUE(store) << error;

    std::string firstId;
    {
        // Created before the run so that it also catches messages logged while the services are
        // built.
        engine::CaptureLogSink log;
        GameRun run(*store, secure);
        ASSERT_EQ(run.Start(), "success");
        firstId = run.Account().PlayFabId();
        EXPECT_FALSE(firstId.empty());
        EXPECT_TRUE(log.Contains("PlayFabID: " + firstId));
        EXPECT_EQ(run.Data().values["ageGroup"], "A");
        EXPECT_TRUE(run.Account().HasPlayerAlreadyLoggedIn());
        EXPECT_EQ(prefs::PlayerPrefs::GetInt("LegalNoticeAccepted", 0), 1);
    }
    {
        GameRun run(*store, secure);
        ASSERT_EQ(run.Start(), "success");
        // This GameRun is new, so the account can be recognised just from the preferences, the
        // secure store and the backend's database.
        EXPECT_EQ(run.Account().PlayFabId(), firstId);
        // Uses count because reading with [] would insert the key.
        EXPECT_EQ(run.Data().values.count("ageGroup"), 0u) << "no first-login duties the second time";
        // A display name the server accepts.
        std::optional<bool> named;
        // The answer arrives while later frames run. The optional tells three cases apart:
        // accepted, refused, and no answer within the 60 frames.
        run.Account().SetPlayerName("Grulk", [&](bool ok) { named = ok; });
        run.Frames(60);
        EXPECT_EQ(named, true);
        EXPECT_EQ(run.Data().values["playerName"], "Grulk");
        // Affects the next start: the third run gets a different id and sends the age group again,
        // as a first login does.
        run.Account().DeleteLocalAccount();
    }
    {
        GameRun run(*store, secure);
        ASSERT_EQ(run.Start(), "success");
        EXPECT_NE(run.Account().PlayFabId(), firstId);
        EXPECT_EQ(run.Data().values["ageGroup"], "A");
    }
    prefs::PlayerPrefs::Use(nullptr);
}

}  // namespace
