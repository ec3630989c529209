// The local backend stand-in: level results answered from the main-thread queue in call order,
// the player's progress kept in the prefs store, the stored request copy, and its checks.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/backend/LevelRequests.hpp"
#include "foundation/backend/StoredCloudScriptRequest.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "platform/crypto/Base64.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "services/backend/LocalBackendProgress.hpp"
#include "services/backend/LocalPlayFabService.hpp"
#include "tests/foundation/TempFolder.hpp"

namespace {

namespace lb = kq::lib::backend;
using kq::lib::serialization::JsonRecord;
using kq::qb::playfab::LevelCompletedRequest;
using kq::qb::playfab::LevelCompletedResult;
using kq::services::backend::LocalBackendProgress;
using kq::services::backend::LocalPlayFabService;

// This is both the prefs key of the request copy and the first part of the value stored under it.
constexpr const char* kStoredKey = "KQ.QB.PlayFab.LevelCompletedRequest";

// What one callback received, and in which frame.
struct Answer {
    std::string tag;
    // Empty when the service answered with nothing, which is not the same as a callback that was
    // never called.
    std::optional<lb::ExecuteCloudScriptResult> result;
    int64_t frame = 0;
};

// PlayerPrefs is shared by the whole process, so each test puts in an empty in-memory store and
// takes it out at the end; progress cannot leak from one test to the next. A call to the service
// queues its answer, and running a frame of the loop delivers it to the callback made by Record.
class LocalPlayFabServiceTest : public ::testing::Test {
protected:
    LocalPlayFabServiceTest() { prefs::PlayerPrefs::Use(prefs::PrefsStore::OpenInMemory()); }
    ~LocalPlayFabServiceTest() override { prefs::PlayerPrefs::Use(nullptr); }

    // The standard funnel: three levels, wrapped like the level selection wraps.
    static std::unique_ptr<LocalPlayFabService> MakeService() {
        // The remainder brings indexes past the end back to the start: 4 % 3 = 1 gives l1. The
        // size is cast to int so that the division stays signed like the index.
        return std::make_unique<LocalPlayFabService>([](int index) -> std::optional<std::string> {
            static const std::vector<std::string> levels{"l0", "l1", "l2"};
            return levels[static_cast<std::size_t>(index % static_cast<int>(levels.size()))];
        });
    }

    // The uid becomes operationUid, by which a repeat is recognised, so wins that should each
    // count need different ones.
    static LevelCompletedRequest Win(std::string levelId, int stars, std::string uid,
                                     std::optional<std::string> eventId = std::nullopt) {
        LevelCompletedRequest request;
        request.levelId = std::move(levelId);
        request.starsEarned = stars;
        request.eventId = std::move(eventId);
        request.operationUid = std::move(uid);
        return request;
    }

    // The callback reads the frame number when it is called and not when it is made, so the record
    // shows when the answer was delivered.
    lb::IPlayFabService::Callback Record(std::string tag) {
        return [this, tag = std::move(tag)](const std::optional<lb::ExecuteCloudScriptResult>& result) {
            answers.push_back({tag, result, loop.FramesRun()});
        };
    }

    void Send(const LevelCompletedRequest& request, std::string tag = "won") {
        // The true just before Queued asks for the stored request copy; SendFailed passes false
        // there.
        service->ExecuteCloudScript(lb::CloudScriptAction::LevelCompleted,
                                    lb::CloudScriptParameter{LevelCompletedRequest::FullTypeName, JsonRecord::ToJson(request)},
                                    true, std::nullopt, std::nullopt, Record(std::move(tag)), true,
                                    lb::ActionExecutionType::Queued);
    }
    void SendFailed(std::string tag = "failed") {
        service->ExecuteCloudScript(lb::CloudScriptAction::LevelFailed,
                                    lb::CloudScriptParameter{"KQ.QB.PlayFab.LevelFailedRequest", "{}"}, true,
                                    std::nullopt, std::nullopt, Record(std::move(tag)), false,
                                    lb::ActionExecutionType::Queued);
    }
    // Sends one win and runs the frame that answers it; returns the answer's record.
    std::optional<LevelCompletedResult> WinAndAnswer(const LevelCompletedRequest& request) {
        Send(request);
        loop.RunFrame();
        // Nothing else is queued by the tests that use this, so the newest record belongs to this
        // win. An error answer gives nullopt, which lets a test tell a refusal from a win that was
        // answered but did not advance.
        if (answers.empty() || !answers.back().result || !answers.back().result->FunctionResult) return std::nullopt;
        return JsonRecord::FromJson<LevelCompletedResult>(*answers.back().result->FunctionResult);
    }
    // A missing statistic gives -1, which cannot be mistaken for a count of 0.
    static int Statistic(const LevelCompletedResult& result, const std::string& name) {
        for (const auto& s : result.playerStatistics) {
            if (s.StatisticName == name) return s.Value;
        }
        return -1;
    }

    engine::CaptureLogSink log;
    engine::FrameLoop loop{engine::ClockMode::FixedStep};
    // Held by pointer so that a test can end the service while an answer is still queued.
    std::unique_ptr<LocalPlayFabService> service = MakeService();
    std::vector<Answer> answers;
};

TEST_F(LocalPlayFabServiceTest, AnswersComeFromTheQueueInCallOrderInTheFrameAfterTheCalls) {
    int64_t sentIn = -1;
    // The hook acts in the third frame alone, so the calls are made from within a running frame.
    // Their answers are then due in frame 4, which is sentIn + 1.
    const auto hook = loop.AddHook([&] {
        if (loop.FramesRun() != 3) return;
        sentIn = loop.FramesRun();
        Send(Win("l0", 2, "a"), "first");
        SendFailed("second");
        // An unserved function sits between served ones, so its empty answer must keep its place
        // in the order too.
        service->ExecuteCloudScript(lb::CloudScriptAction::GetLivesData, std::nullopt, true, std::nullopt,
                                    std::nullopt, Record("third"), false, lb::ActionExecutionType::Queued);
        Send(Win("l1", 1, "b"), "fourth");
        // All four calls have returned by now, so a callback run directly would already have left
        // a record.
        EXPECT_TRUE(answers.empty()) << "never inside the call";
    });
    loop.RunFrames(3);
    EXPECT_TRUE(answers.empty()) << "nothing is answered in the frame of the calls";
    loop.RunFrame();
    // The hook refers to a local of this test, so it is removed before that goes out of scope.
    loop.RemoveHook(hook);
    ASSERT_EQ(answers.size(), 4u);
    const char* order[] = {"first", "second", "third", "fourth"};
    for (std::size_t i = 0; i < answers.size(); ++i) {
        EXPECT_EQ(answers[i].tag, order[i]);
        EXPECT_EQ(answers[i].frame, sentIn + 1) << answers[i].tag;
    }
    ASSERT_TRUE(answers[0].result && answers[1].result);
    EXPECT_EQ(answers[0].result->FunctionName, "LevelCompleted");
    EXPECT_EQ(answers[1].result->FunctionName, "LevelFailed");
    // Functions the stand-in does not serve answer with nothing, as a script error does.
    EXPECT_FALSE(answers[2].result.has_value());
    EXPECT_TRUE(log.Contains("CloudScript null result in action: GetLivesData", engine::LogLevel::Warning));
    // The second win was answered after the first had advanced the level: l1 was then current.
    ASSERT_TRUE(answers[3].result);
    const auto last = JsonRecord::FromJson<LevelCompletedResult>(*answers[3].result->FunctionResult);
    ASSERT_TRUE(last);
    // Judged at the time of the call, l1 would have been ahead of level 0, and the number would
    // have ended at 1.
    EXPECT_EQ(Statistic(*last, "TitleLevelNumber"), 2);
}

TEST_F(LocalPlayFabServiceTest, OnlyAWinOfTheCurrentStandardLevelOutsideAnEventAdvances) {
    // The first number is the stored level number before the win and the last one the number after
    // it. A win that does not advance still gets a normal answer, so the number alone tells the
    // cases apart.
    const struct {
        int titleLevel;
        const char* levelId;
        std::optional<std::string> eventId;
        int expected;
    } cases[] = {
        {0, "l0", std::nullopt, 1},   // the current level
        {1, "l1", std::nullopt, 2},
        {0, "l1", std::nullopt, 0},   // a level ahead of the current one
        {2, "l0", std::nullopt, 2},   // replaying an earlier level
        {0, "l0", "event-1", 0},      // the same id played for an event
        {4, "l1", std::nullopt, 5},   // past the funnel's end the index wraps: 4 -> l1
        {4, "l0", std::nullopt, 4},
    };
    int n = 0;
    for (const auto& c : cases) {
        LocalBackendProgress start;
        start.TitleLevelNumber = c.titleLevel;
        // The record goes straight into the prefs store, and the service, which already exists,
        // must pick it up on its next call. Progress therefore has to be read from the prefs and
        // not from a copy held in the service. Saving a fresh record also replaces what the case
        // before left.
        start.Save();
        const auto result = WinAndAnswer(Win(c.levelId, 2, "case-" + std::to_string(n++), c.eventId));
        ASSERT_TRUE(result) << c.levelId;
        EXPECT_EQ(Statistic(*result, "TitleLevelNumber"), c.expected) << c.titleLevel << " " << c.levelId;
        // The number is checked in the answer and again through the service, so progress that was
        // reported but not stored would be caught.
        EXPECT_EQ(service->TitleLevelNumber(), c.expected) << c.titleLevel << " " << c.levelId;
    }
}

TEST_F(LocalPlayFabServiceTest, TheAnswerCarriesAllStatisticsTheStarTotalAndFullLives) {
    // The two wins bring 2 and 3 stars, which is the total of 5 expected below.
    ASSERT_TRUE(WinAndAnswer(Win("l0", 2, "a")));
    const auto result = WinAndAnswer(Win("l1", 3, "b"));
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->actionResult);
    EXPECT_EQ(result->starsTotal, 5);
    EXPECT_EQ(result->livesData, (lb::GetLivesDataResult{5, 5, 0, 0, 0}));
    std::vector<std::string> names;
    for (const auto& s : result->playerStatistics) names.push_back(s.StatisticName);
    // The whole list is compared, so the order of the statistics is fixed along with their names.
    EXPECT_EQ(names, (std::vector<std::string>{"TitleConsecutiveWins", "LastWinDate", "LastFailDate",
                                               "TitleLevelNumber", "EventLevelNumber", "EventCollectiblesCount",
                                               "EventRewardsClaimed", "ChallengeConsecutiveWins"}));
    EXPECT_EQ(Statistic(*result, "TitleLevelNumber"), 2);
    // Best stars per level: a worse replay keeps the best, a better one raises the total.
    EXPECT_EQ(WinAndAnswer(Win("l0", 1, "c"))->starsTotal, 5);
    // With l1 at 3 stars, raising l0 from 2 to 3 gives 3 + 3 = 6; the replay before it kept the
    // better of 2 and 1 and so stayed at 5. Level l2 is current by then, so stars are counted even
    // for a win that does not advance the level.
    EXPECT_EQ(WinAndAnswer(Win("l0", 3, "d"))->starsTotal, 6);
    // An event level's stars are not the main sequence's.
    EXPECT_EQ(WinAndAnswer(Win("e0", 3, "e", "event-1"))->starsTotal, 6);
    // A lost level changes nothing and reports the same statistics.
    SendFailed();
    loop.RunFrame();
    ASSERT_TRUE(answers.back().result && answers.back().result->FunctionResult);
    const auto failed = JsonRecord::FromJson<kq::qb::playfab::LevelFailedResult>(*answers.back().result->FunctionResult);
    ASSERT_TRUE(failed);
    // The earlier result dates from the second win, so equality also covers what came in between:
    // two replays and an event win moved no statistic.
    EXPECT_EQ(failed->playerStatistics, result->playerStatistics);
}

TEST_F(LocalPlayFabServiceTest, ARepeatedOperationIdGetsTheFirstAnswerAndChangesNothing) {
    const auto first = WinAndAnswer(Win("l0", 1, "levelCompleted_PlayerProgressService_l0_0"));
    ASSERT_TRUE(first);
    const std::string firstText = *answers.back().result->FunctionResult;
    // The same operation again, even claiming more stars, is answered as the first time.
    const auto again = WinAndAnswer(Win("l0", 3, "levelCompleted_PlayerProgressService_l0_0"));
    ASSERT_TRUE(again);
    // The JSON text is compared and not the parsed record, so the repeat must return the first
    // answer exactly, down to the order of its fields.
    EXPECT_EQ(*answers.back().result->FunctionResult, firstText);
    EXPECT_EQ(service->TitleLevelNumber(), 1);
    EXPECT_EQ(service->StarsTotal(), 1);
    // Keeping the better score would give 3 here, so a repeat has to be recognised before the best
    // stars are updated.
    EXPECT_EQ(LocalBackendProgress::Load().BestStars.at("l0"), 1);
}

TEST_F(LocalPlayFabServiceTest, StarsOutsideZeroToThreeGetAnErrorAnswerAndChangeNothing) {
    // Both ends of the range are accepted and the next value beyond each is refused. A win with 0
    // stars is still a win and advances the level.
    const struct {
        int stars;
        bool accepted;
    } cases[] = {{-1, false}, {0, true}, {3, true}, {4, false}, {100, false}};
    int n = 0;
    for (const auto& c : cases) {
        // Each case starts from a default record, where l0 is current, and from an empty log, so
        // that a warning from an earlier case cannot satisfy the check below.
        LocalBackendProgress{}.Save();
        log.Clear();
        const std::string uid = "stars-" + std::to_string(n++);
        Send(Win("l0", c.stars, uid));
        loop.RunFrame();
        ASSERT_FALSE(answers.empty());
        EXPECT_EQ(answers.back().result.has_value(), c.accepted) << c.stars;
        EXPECT_EQ(service->TitleLevelNumber(), c.accepted ? 1 : 0) << c.stars;
        // An accepted win is kept under its uid for later repeats; a refused one leaves no entry,
        // so no error can be replayed from here.
        EXPECT_EQ(LocalBackendProgress::Load().Answers.count(uid), c.accepted ? 1u : 0u) << c.stars;
        // Both sides are compared for equality, so this also demands that an accepted win logs no
        // such warning.
        EXPECT_EQ(log.Contains("CloudScript null result in action: LevelCompleted (error: starsEarned " +
                                   std::to_string(c.stars) + " is outside 0-3)",
                               engine::LogLevel::Warning),
                  !c.accepted)
            << c.stars;
        EXPECT_FALSE(prefs::PlayerPrefs::HasKey(kStoredKey)) << "an error is an answer too";
    }
    // A parameter that is not the record is refused the same way.
    service->ExecuteCloudScript(lb::CloudScriptAction::LevelCompleted,
                                lb::CloudScriptParameter{LevelCompletedRequest::FullTypeName, "{not json"}, true,
                                std::nullopt, std::nullopt, Record("bad"), true, lb::ActionExecutionType::Queued);
    loop.RunFrame();
    EXPECT_FALSE(answers.back().result.has_value());
    // The reason in the log tells this refusal from the one for 100 stars, which also answered
    // with nothing just before.
    EXPECT_TRUE(log.Contains("the parameter is not a LevelCompletedRequest"));
}

TEST_F(LocalPlayFabServiceTest, TheStoredCopyHasTheSaltedBase64FormAndStaysUntilAnswered) {
    const LevelCompletedRequest request = Win("l0", 2, "levelCompleted_PlayerProgressService_l0_0");
    Send(request);
    // No frame has run yet, so the copy is written during the call itself. The request is then on
    // record even if its answer never arrives.
    ASSERT_TRUE(prefs::PlayerPrefs::HasKey(kStoredKey));
    const std::string stored = prefs::PlayerPrefs::GetString(kStoredKey);
    // A stored value is the key, then a salt of 17 characters, then the request's JSON in Base64.
    // The checks below take it apart in that order.
    const std::string prefix = std::string(kStoredKey) + lb::StoredCloudScriptRequest::CLOUDSCRIPT_REQUESTS_STORE_SALT();
    EXPECT_EQ(lb::StoredCloudScriptRequest::CLOUDSCRIPT_REQUESTS_STORE_SALT().size(), 17u);
    ASSERT_EQ(stored.substr(0, prefix.size()), prefix);
    const auto bytes = crypto::Base64::Decode(stored.substr(prefix.size()));
    ASSERT_TRUE(bytes);
    const std::string json(bytes->begin(), bytes->end());
    EXPECT_EQ(JsonRecord::FromJson<LevelCompletedRequest>(json), request);
    // Parsing would accept the fields in another order, so the text is compared as well. The unset
    // event and challenge are written as null and not left out.
    EXPECT_EQ(json, R"({"levelId":"l0","starsEarned":2,"eventId":null,"collectiblesAmount":0,"challengeId":null,)"
                    R"("operationUid":"levelCompleted_PlayerProgressService_l0_0"})");
    loop.RunFrame();
    ASSERT_EQ(answers.size(), 1u);
    // The answer has arrived, so there is nothing left to resend and the copy is removed.
    EXPECT_FALSE(prefs::PlayerPrefs::HasKey(kStoredKey));

    // A call that does not ask for a copy writes none.
    SendFailed();
    EXPECT_FALSE(prefs::PlayerPrefs::HasKey("KQ.QB.PlayFab.LevelFailedRequest"));
    loop.RunFrame();

    // When the service ends before answering, the answer never comes and the copy stays for a resend.
    Send(Win("l1", 1, "levelCompleted_PlayerProgressService_l1_1"), "lost");
    // Ending the service drops the answer it had queued, and the frame run after this must not
    // reach a service that is gone. The newest record is therefore still the one from the lost
    // level before.
    service.reset();
    loop.RunFrame();
    EXPECT_EQ(answers.back().tag, "failed");
    EXPECT_EQ(JsonRecord::FromJson<LevelCompletedRequest>(*lb::StoredCloudScriptRequest::Read(kStoredKey))->levelId,
              "l1");
    // The 1 comes from the first win. Level l1 was current, so applying the lost win would have
    // made it 2.
    EXPECT_EQ(LocalBackendProgress::Load().TitleLevelNumber, 1) << "the unanswered win was not applied";
}

TEST(StoredCloudScriptRequest, AValueWithoutTheTypesPrefixDecodesToNothing) {
    // The key is written into the encoded text, so the same one is needed to decode it.
    const std::string good = lb::StoredCloudScriptRequest::Encode(kStoredKey, "{}");
    EXPECT_EQ(lb::StoredCloudScriptRequest::Decode(kStoredKey, good), "{}");
    // A request stored for one type is not accepted as another, even though the rest of the value
    // is well formed.
    EXPECT_EQ(lb::StoredCloudScriptRequest::Decode("KQ.QB.PlayFab.LevelFailedRequest", good), std::nullopt);
    // Here the text stands alone, with neither key nor salt in front of it.
    EXPECT_EQ(lb::StoredCloudScriptRequest::Decode(kStoredKey, "e30="), std::nullopt);
    // The right key is not enough by itself; what follows it is checked as well.
    EXPECT_EQ(lb::StoredCloudScriptRequest::Decode(kStoredKey, std::string(kStoredKey) + "QbCloudScriptSalt!!"),
              std::nullopt);
}

TEST(LocalBackendProgressKept, ProgressAndFirstAnswersSurviveReopeningThePrefsStore) {
    engine::CaptureLogSink log;
    testing_support::TempFolder folder;
    // The progress has to outlive the store object, so this test uses a file where the others keep
    // their prefs in memory.
    const std::string path = folder.File("prefs.sqlite");
    engine::FrameLoop loop{engine::ClockMode::FixedStep};
    // This lookup does not wrap: index 0 is l0, index 1 is l1 and so on without end.
    const auto lookup = [](int index) -> std::optional<std::string> { return "l" + std::to_string(index); };
    LevelCompletedRequest request;
    request.levelId = "l0";
    request.starsEarned = 3;
    request.operationUid = "levelCompleted_PlayerProgressService_l0_0";
    const lb::CloudScriptParameter parameter{LevelCompletedRequest::FullTypeName, JsonRecord::ToJson(request)};
    std::vector<std::string> results;
    // An answer without a result is recorded as a plain word, so each call leaves one entry and
    // the two answers can be compared as strings.
    const auto record = [&](const std::optional<lb::ExecuteCloudScriptResult>& r) {
        results.push_back(r && r->FunctionResult ? *r->FunctionResult : "none");
    };

    prefs::PlayerPrefs::Use(prefs::PrefsStore::OpenFile(path));
    {
        LocalPlayFabService service(lookup);
        service.ExecuteCloudScript(lb::CloudScriptAction::LevelCompleted, parameter, true, std::nullopt, std::nullopt,
                                   record, true, lb::ActionExecutionType::Queued);
        loop.RunFrame();
    }
    // The first service has ended with its scope and its store is taken out of use here, so the
    // next service can learn the progress only from the file.
    prefs::PlayerPrefs::Use(nullptr);

    prefs::PlayerPrefs::Use(prefs::PrefsStore::OpenFile(path));
    LocalPlayFabService reopened(lookup);
    // Both values are read before the new service gets a request, so the level and the 3 stars
    // come from what the first one saved.
    EXPECT_EQ(reopened.TitleLevelNumber(), 1);
    EXPECT_EQ(reopened.StarsTotal(), 3);
    // A resend after the restart is the same operation: the first answer, nothing applied twice.
    reopened.ExecuteCloudScript(lb::CloudScriptAction::LevelCompleted, parameter, std::nullopt, std::nullopt,
                                std::nullopt, record, true, lb::ActionExecutionType::Queued);
    loop.RunFrame();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1], results[0]);
    EXPECT_EQ(reopened.TitleLevelNumber(), 1);
    // The store is shared by the whole process, so it is taken out for the tests that follow.
    prefs::PlayerPrefs::Use(nullptr);
}

TEST(LocalBackendProgressKept, AStoredTextThatIsNotARecordIsMovedAsideAndANewPlayerStarts) {
    engine::CaptureLogSink log;
    prefs::PlayerPrefs::Use(prefs::PrefsStore::OpenInMemory());
    // This is valid JSON with a string where a number belongs, so it fails as a record and not as
    // text.
    prefs::PlayerPrefs::SetString(LocalBackendProgress::PrefsKey, "{\"TitleLevelNumber\": \"seven\"}");
    EXPECT_EQ(LocalBackendProgress::Load().TitleLevelNumber, 0);
    // The unreadable text is kept unchanged under a second key and the main key is cleared, so the
    // next load starts a new player without meeting it again, while the old text can still be
    // looked at.
    EXPECT_EQ(prefs::PlayerPrefs::GetString(LocalBackendProgress::DamagedPrefsKey), "{\"TitleLevelNumber\": \"seven\"}");
    EXPECT_FALSE(prefs::PlayerPrefs::HasKey(LocalBackendProgress::PrefsKey));
    EXPECT_TRUE(log.Contains("the stored progress cannot be read", engine::LogLevel::Error));
    prefs::PlayerPrefs::Use(nullptr);
}

}  // namespace
