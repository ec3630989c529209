// The no-connection overlay stand-in as the backend gateway calls it: each call logged, the
// information popup closing by itself after its real-time delay (or by its button), once.
#include <gtest/gtest.h>

#include "apps/standins/NoInternetConnectionCanvasController.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"

namespace {

using kq::standins::NoInternetConnectionCanvasController;

class NoInternetPopupsTest : public ::testing::Test {
protected:
    ~NoInternetPopupsTest() override { NoInternetConnectionCanvasController::SetInfoPopupCloseDelay(1.0); }
    engine::CaptureLogSink log_;
    engine::FrameLoop loop_{engine::ClockMode::FixedStep};
    di::SignalBus bus_;
    engine::SceneManager scenes_{loop_};
    NoInternetConnectionCanvasController overlay_{bus_, scenes_};
};

TEST_F(NoInternetPopupsTest, TheInformationPopupClosesAfterItsRealTimeDelayOnce) {
    auto& popups = NoInternetConnectionCanvasController::Popups();
    int closed = 0;
    popups.ShowInfoPopup([&] { ++closed; });
    EXPECT_TRUE(log_.Contains("Information popup: no connection to the server; it closes in 1 s", engine::LogLevel::Info));
    loop_.RunFrames(59);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(NoInternetConnectionCanvasController::IsInfoPopupShown());
    loop_.RunFrames(2);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(log_.Contains("Information popup: closed"));
    loop_.RunFrames(120);
    NoInternetConnectionCanvasController::CloseInfoPopup();
    EXPECT_EQ(closed, 1);

    // Without a delay it waits for its button.
    NoInternetConnectionCanvasController::SetInfoPopupCloseDelay(-1.0);
    popups.ShowInfoPopup([&] { ++closed; });
    loop_.RunFrames(300);
    EXPECT_EQ(closed, 1);
    NoInternetConnectionCanvasController::CloseInfoPopup();
    EXPECT_EQ(closed, 2);
}

TEST_F(NoInternetPopupsTest, TheOverlayIsLoggedAndStaysWhileTheRestartPopupIsActive) {
    auto& popups = NoInternetConnectionCanvasController::Popups();
    popups.ShowOverlay();
    popups.ShowOverlay();
    EXPECT_TRUE(NoInternetConnectionCanvasController::IsOverlayShown());
    popups.HideOverlay();
    EXPECT_FALSE(NoInternetConnectionCanvasController::IsOverlayShown());
    EXPECT_TRUE(log_.Contains("Connecting overlay: shown while the backend does not answer"));
    EXPECT_TRUE(log_.Contains("Connecting overlay: hidden"));
    popups.ShowRestartPopup();
    EXPECT_TRUE(NoInternetConnectionCanvasController::IsRestartPopupActive());
    popups.HideOverlay();
    EXPECT_TRUE(NoInternetConnectionCanvasController::IsOverlayShown()) << "the restart popup keeps the overlay";
    EXPECT_TRUE(log_.Contains("Restart popup: the game can be restarted from the bootstrap scene"));
}

}  // namespace
