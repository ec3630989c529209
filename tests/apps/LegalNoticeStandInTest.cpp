// The legal notice's start-up step: on a device that accepted before it succeeds at once; on a
// new one it waits for the boot screen's storyboard, asks for the age gate a frame later, and
// succeeds only when the popup accepts (once). A reset makes it wait for the next storyboard.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "apps/standins/FrameworkStandIns.hpp"
#include "foundation/coroutines/CoroutineService.hpp"
#include "foundation/legal/ProcessingLegalNoticeSignal.hpp"
#include "foundation/signals/UiStoryboardLoadedSignal.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

namespace {

using kq::lib::legal::AgeGroupType;
using kq::lib::legal::ProcessingLegalNoticeSignal;
using kq::lib::signals::UiStoryboardLoadedSignal;

class LegalNoticeStandInTest : public ::testing::Test {
protected:
    LegalNoticeStandInTest() : coroutines(loop.Routines()) {
        prefs::PlayerPrefs::DeleteAll();
        coroutines.Initialize();
        bus.DeclareSignal<UiStoryboardLoadedSignal>();
        bus.DeclareSignal<ProcessingLegalNoticeSignal>();
        bus.Subscribe<ProcessingLegalNoticeSignal>(&asked, [this](const ProcessingLegalNoticeSignal& s) {
            asked.push_back(s.ShowCoppa());
        });
        service = std::make_unique<kq::standins::LegalNoticeService>(bus, coroutines, nullptr);
    }
    ~LegalNoticeStandInTest() override { prefs::PlayerPrefs::DeleteAll(); }

    void Start() {
        service->StartLoading([this] { ++succeeded; }, [this](const std::string&) { ++failed; });
    }

    engine::FrameLoop loop;
    kq::lib::coroutines::CoroutineService coroutines;
    di::SignalBus bus;
    std::unique_ptr<kq::standins::LegalNoticeService> service;  // made once the bus knows its signals
    std::vector<bool> asked;
    int succeeded = 0;
    int failed = 0;
};

TEST_F(LegalNoticeStandInTest, ANoticeAcceptedBeforeCompletesAtOnceWithoutAPopup) {
    prefs::PlayerPrefs::SetInt("LegalNoticeAccepted", 1);
    Start();
    EXPECT_EQ(succeeded, 1);
    bus.Fire(UiStoryboardLoadedSignal{});
    loop.RunFrames(3);
    EXPECT_TRUE(asked.empty());
}

TEST_F(LegalNoticeStandInTest, ANewPlayerWaitsForTheStoryboardThenForTheAcceptance) {
    // Only exactly 1 counts as accepted (0 is the first start's default).
    prefs::PlayerPrefs::SetInt("LegalNoticeAccepted", 0);
    Start();
    loop.RunFrames(5);
    EXPECT_TRUE(asked.empty()) << "no storyboard yet: nobody could show the popup";
    bus.Fire(UiStoryboardLoadedSignal{});
    loop.RunFrames(2);
    EXPECT_EQ(asked, std::vector<bool>{true});  // the age gate first (the authored default)
    EXPECT_EQ(service->AgeGroup(), AgeGroupType::Unknown);
    EXPECT_EQ(succeeded, 0);
    // The age gate's choice is kept; the older group starts at the authored border age.
    service->SetAgeGroup(AgeGroupType::A);
    EXPECT_EQ(service->AgeGroup(), AgeGroupType::A);
    EXPECT_EQ(service->CoppaAgeGroupBorder(), 13);
    service->Accept();
    EXPECT_EQ(succeeded, 1);
    service->Accept();
    EXPECT_EQ(succeeded, 1) << "a second acceptance has no step left to complete";
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(service->LoadingMessage(), "Processing legal notice");
    EXPECT_EQ(service->LoadingProgress(), 1.0f);
}

TEST_F(LegalNoticeStandInTest, AResetWaitsForTheNextStoryboard) {
    bus.Fire(UiStoryboardLoadedSignal{});
    int reset = 0;
    service->Reset([&] { ++reset; }, [](const std::string&) {});
    EXPECT_EQ(reset, 1);
    Start();
    loop.RunFrames(4);
    EXPECT_TRUE(asked.empty()) << "the storyboard before the reset is gone";
    bus.Fire(UiStoryboardLoadedSignal{});
    loop.RunFrames(2);
    EXPECT_EQ(asked.size(), 1u);
    service->Accept();
    EXPECT_EQ(succeeded, 1);
}

}  // namespace
