// The metagame placeholder's resend of a kept level result, over the gateway on the scripted
// transport: nothing kept goes on at once; a kept result that is answered is applied and deleted;
// an answer without a result shows the restart popup and keeps the copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/standins/LevelResultResend.hpp"
#include "backend/inventory/CurrencyInventory.hpp"
#include "backend/inventory/PlayerStatisticsService.hpp"
#include "foundation/backend/ItemPurchasedSignal.hpp"
#include "foundation/backend/LevelRequests.hpp"
#include "foundation/backend/StoredCloudScriptRequest.hpp"
#include "foundation/backend/UpdatedCurrencyBalanceSignal.hpp"
#include "foundation/backend/UpdatedLivesSignal.hpp"
#include "services/backend/LivesService.hpp"
#include "tests/backend/GatewayFixture.hpp"

namespace {

using namespace gateway_test;
using kq::standins::LevelResultResend;
using State = LevelResultResend::State;

// Has to be the key the resend itself reads; under another one a stored result would look like
// nothing kept.
constexpr const char* kKey = kq::qb::playfab::LevelCompletedRequest::FullTypeName;
// The sent parameter is compared with this as parsed JSON, where key order and spacing do not
// count, but the copy left in storage is compared character for character.
constexpr const char* kWin = R"({"levelId":"level_003","starsEarned":2,"operationUid":"levelCompleted_x_level_003_2"})";

// One object plays both the spinner and the popup so that their calls land in a single list, which
// lets a test check the order between them. The popup's reason is not recorded.
class Recorder final : public kq::lib::spinner::ISpinner, public kq::lib::assetbundles::IRestartPopup {
public:
    void ShowSpinner() override { calls.push_back("spinner shown"); }
    void HideSpinner() override { calls.push_back("spinner hidden"); }
    void ShowRestartPopup(const std::string&) override { calls.push_back("restart popup"); }
    std::vector<std::string> calls;
};

class LevelResultResendTest : public GatewayFixture {
protected:
    LevelResultResendTest() { Start(); }
    // The resend goes first, while the service, the caches and the recorder it was built from
    // still exist.
    ~LevelResultResendTest() override { resend_.reset(); }

    // Made on the first call and the same object afterwards, so a test can store a result and
    // script the answer before the resend exists, then read the state of the one it started.
    LevelResultResend& Resend() {
        if (!resend_) {
            resend_ = std::make_unique<LevelResultResend>(*service_, lives_, statistics_, currencies_, &recorder_, recorder_);
        }
        return *resend_;
    }

    // The caches' signals, declared before the caches are made.
    struct Declarations {
        // This work sits in a member because the body of the fixture's constructor would run only
        // after the caches below had been made.
        explicit Declarations(di::SignalBus& bus) {
            bus.DeclareSignal<lb::UpdatedLivesSignal>();
            bus.DeclareSignal<lb::UpdatedCurrencyBalanceSignal>();
            bus.DeclareSignal<lb::ItemPurchasedSignal>();
        }
    } declarations_{bus_};
    kq::services::backend::LivesService lives_{bus_};
    kq::qb::playfab::PlayerStatisticsService statistics_{bus_};
    kq::qb::playfab::CurrencyInventory currencies_{bus_};
    Recorder recorder_;
    std::unique_ptr<LevelResultResend> resend_;
};

TEST_F(LevelResultResendTest, NothingKeptGoesOnAtOnceWithoutACallOrTheSpinner) {
    Resend().Start();
    // No frame has run, so Done has to be reached inside Start itself.
    EXPECT_EQ(Resend().Current(), State::Done);
    EXPECT_EQ(CallsOf("ExecuteCloudScript"), 0u);
    EXPECT_TRUE(recorder_.calls.empty());
}

TEST_F(LevelResultResendTest, AKeptResultIsSentAgainItsAnswerAppliedAndTheCopyDeleted) {
    lb::StoredCloudScriptRequest::Store(kKey, kWin);
    // The checks further down follow these values: amount 4 becomes the lives, Value 3 the
    // TitleLevelNumber, and starsTotal 7 the ST balance. That balance is the answer's total,
    // neither the kept starsEarned of 2 nor a sum with it.
    transport_.Script("ExecuteCloudScript",
                      ScriptedStep::Answer(Json{{"FunctionName", "LevelCompleted"},
                                                {"FunctionResult",
                                                 {{"actionResult", true},
                                                  {"livesData",
                                                   {{"amount", 4},
                                                    {"maxLives", 5},
                                                    {"secondsToNextLife", 60},
                                                    {"unlimitedLivesDuration", 0},
                                                    {"secondsToFullLives", 60}}},
                                                  {"playerStatistics", Json::array({{{"StatisticName", "TitleLevelNumber"},
                                                                                     {"Value", 3},
                                                                                     {"Version", 0}}})},
                                                  {"starsTotal", 7}}}}));
    Resend().Start();
    // Start sends the call at once, but its answer is taken in only during the frames run below,
    // so until then the state is Waiting and the spinner stays up.
    EXPECT_EQ(Resend().Current(), State::Waiting);
    ASSERT_EQ(CallsOf("ExecuteCloudScript"), 1u);
    EXPECT_EQ(transport_.Calls().back().Request["FunctionName"], "LevelCompleted");
    EXPECT_EQ(transport_.Calls().back().Request["FunctionParameter"], Json::parse(kWin));
    EXPECT_EQ(recorder_.calls, std::vector<std::string>{"spinner shown"});

    Frames(2);
    EXPECT_EQ(Resend().Current(), State::Done);
    EXPECT_EQ(recorder_.calls, (std::vector<std::string>{"spinner shown", "spinner hidden"}));
    EXPECT_EQ(statistics_.GetStatisticValue(lb::PlayerStatistic::TitleLevelNumber), 3);
    EXPECT_EQ(currencies_.GetCurrencyBalance(lb::Currency::ST), 7);
    EXPECT_EQ(lives_.LivesData().amount, 4);
    EXPECT_FALSE(lb::StoredCloudScriptRequest::Read(kKey).has_value());
    // Started once: a second start sends nothing.
    Resend().Start();
    EXPECT_EQ(CallsOf("ExecuteCloudScript"), 1u);
}

TEST_F(LevelResultResendTest, AnAnswerWithoutAResultShowsTheRestartPopupAndKeepsTheCopy) {
    engine::CaptureLogSink log;
    lb::StoredCloudScriptRequest::Store(kKey, kWin);
    // Sets a known value first, so that the 2 found at the end shows the failed answer left the
    // cache alone.
    statistics_.UpdateStatistics(std::vector<lb::StatisticValue>{{"TitleLevelNumber", 2, 0}});
    // The call itself is answered; only its FunctionResult is null, and that null also ends the
    // warning text checked below.
    transport_.Script("ExecuteCloudScript",
                      ScriptedStep::Answer(Json{{"FunctionName", "LevelCompleted"}, {"FunctionResult", nullptr}}));
    Resend().Start();
    Frames(2);
    EXPECT_EQ(Resend().Current(), State::Failed);
    // The spinner has to be hidden before the popup comes up, and the list would differ if the two
    // were swapped.
    EXPECT_EQ(recorder_.calls, (std::vector<std::string>{"spinner shown", "spinner hidden", "restart popup"}));
    EXPECT_TRUE(log.Contains("Can't process LevelCompletedResult from playfab: null", engine::LogLevel::Warning));
    // An applied result has its copy deleted; here the text has to survive unchanged, because
    // nothing else in this test holds the unprocessed win.
    EXPECT_EQ(lb::StoredCloudScriptRequest::Read(kKey), std::optional<std::string>(kWin));
    EXPECT_EQ(statistics_.GetStatisticValue(lb::PlayerStatistic::TitleLevelNumber), 2) << "nothing applied";
}

}  // namespace
