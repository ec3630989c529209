// The connection overlay as the game binds it: the backend gateway, the start-up and the level
// reach the one overlay screen through their popup interfaces; its templates come from the
// resources folder; without a player the information popup presses itself after 1 s of real time
// (once), with one it waits for its button; the restart popup stays until pressed; and none of
// it touches the input locks the loading screen holds.
#include <gtest/gtest.h>

#include "apps/bootstrap/BootstrapSceneManager.hpp"
#include "apps/contexts/ProjectContext.hpp"
#include "apps/standins/StandIn.hpp"
#include "foundation/assets/IRestartPopup.hpp"
#include "foundation/backend/INoInternetConnectionPopups.hpp"
#include "foundation/signals/ChangeInputStateSignal.hpp"
#include "level/services/IRestartPopup.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/tween/TweenManager.hpp"
#include "tests/apps/GameResources.hpp"
#include "ui/framework/Overlays.hpp"
#include "ui/framework/OverlayServices.hpp"

namespace {

using qb::ui::framework::NoInternetConnectionCanvasController;
using Overlay = NoInternetConnectionCanvasController;

class NoInternetPopupsTest : public ::testing::Test {
protected:
    NoInternetPopupsTest() {
        project.Container().Bus().Subscribe<kq::lib::signals::ChangeInputStateSignal>(
            this, [this](const kq::lib::signals::ChangeInputStateSignal&) { ++inputSignals; });
        // A plain scene, not the bootstrap one: the start-up (whose first step fails without
        // bundles, bringing its own restart popup) stays out of it.
        project.Scenes().RegisterScene("sandbox", 40, {});
        project.Scenes().LoadScene("sandbox");
        loop.RunFrames(2);
    }
    ~NoInternetPopupsTest() override {
        Overlay::SetInfoPopupAutoPress(-1.0);
        kq::standins::StandInInitItem::ForgetScripts();
    }
    kq::lib::backend::INoInternetConnectionPopups& Popups() {
        return project.Container().Resolve<kq::lib::backend::INoInternetConnectionPopups>();
    }
    // Whether the overlay's part at the path (below its content) is shown.
    static bool Shows(const char* part) {
        Overlay* overlay = Overlay::Instance();
        if (overlay == nullptr) return false;
        const engine::GameObject* object = part[0] == 'W' ? overlay->ConnectionOverlayContainer() : overlay->RestartPopupContainer();
        return object != nullptr && object->ActiveInHierarchy();
    }

    struct Quiet {
        Quiet() {
            kq::qb::bootstrap::BootstrapSceneManager::ForgetAppStart();
            kq::standins::StandInInitItem::ScriptAll(kq::standins::StandInScript::Never());
            Overlay::ResetState();
        }
        ~Quiet() { Overlay::ResetState(); }
    } quiet;
    appstest::ResourcesWithoutBundles resources;
    engine::CaptureLogSink log;
    engine::FrameLoop loop{engine::ClockMode::FixedStep};
    tween::TweenManager tweens{loop};
    kq::contexts::ProjectContext project{loop};
    int inputSignals = 0;
};

TEST_F(NoInternetPopupsTest, EveryPopupInterfaceOfTheProjectReachesTheOneOverlay) {
    auto& gateway = Popups();
    auto* startup = &project.Container().Resolve<kq::lib::assetbundles::IRestartPopup>();
    auto* level = &project.Container().Resolve<kq::qb::bubbleshooter::IRestartPopup>();
    auto& popups = project.Container().Resolve<qb::ui::framework::ConnectionPopups>();
    EXPECT_EQ(&gateway, static_cast<kq::lib::backend::INoInternetConnectionPopups*>(&popups));
    EXPECT_EQ(startup, static_cast<kq::lib::assetbundles::IRestartPopup*>(&popups));
    EXPECT_EQ(level, static_cast<kq::qb::bubbleshooter::IRestartPopup*>(&popups));

    gateway.ShowOverlay();
    loop.RunFrames(30);
    ASSERT_NE(Overlay::Instance(), nullptr) << "the overlay's template is a resource";
    EXPECT_TRUE(Shows("Waiting"));
    EXPECT_FALSE(Shows("Popup"));
    gateway.HideOverlay();
    loop.RunFrames(30);
    EXPECT_EQ(Overlay::Instance(), nullptr);

    startup->ShowRestartPopup("Asset bundles list load error");
    EXPECT_TRUE(log.Contains("Restart popup: Asset bundles list load error"));
    loop.RunFrames(30);
    ASSERT_NE(Overlay::Instance(), nullptr);
    EXPECT_TRUE(Shows("Popup"));
    gateway.HideOverlay();
    loop.RunFrames(30);
    EXPECT_NE(Overlay::Instance(), nullptr) << "a hide does not take the restart popup away";
    EXPECT_TRUE(Overlay::IsRestartPopupActive());
}

TEST_F(NoInternetPopupsTest, WithoutAPlayerTheInformationPopupPressesItselfAfterOneRealSecondOnce) {
    const struct {
        double autoPress;
        int closedAfterTwoSeconds;
    } cases[] = {{1.0, 1}, {-1.0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.autoPress);
        Overlay::ResetState();
        Overlay::SetInfoPopupAutoPress(c.autoPress);
        int closed = 0;
        Popups().ShowOverlay();
        loop.RunFrames(30);
        Popups().ShowInfoPopup([&closed] { ++closed; });
        // It has appeared within these frames; a second of real time later it presses itself.
        loop.RunFrames(30);
        ASSERT_NE(Overlay::Instance(), nullptr);
        EXPECT_TRUE(Overlay::IsInfoPopup());
        EXPECT_EQ(closed, 0) << "not yet";
        loop.RunFrames(90);
        EXPECT_EQ(closed, c.closedAfterTwoSeconds);
        EXPECT_EQ(Overlay::Instance() == nullptr, c.closedAfterTwoSeconds == 1);
        loop.RunFrames(120);
        EXPECT_EQ(closed, c.closedAfterTwoSeconds) << "once";
        if (Overlay* overlay = Overlay::Instance()) {
            // The player's press.
            ASSERT_NE(overlay->RestartButton(), nullptr);
            overlay->RestartButton()->Click();
            loop.RunFrames(30);
            EXPECT_EQ(closed, 1);
            EXPECT_EQ(Overlay::Instance(), nullptr);
        }
    }
}

TEST_F(NoInternetPopupsTest, TheInformationPopupLeavesTheInputLocksAsTheyWere) {
    Overlay::SetInfoPopupAutoPress(-1.0);
    const int before = inputSignals;
    Popups().ShowOverlay();
    loop.RunFrames(30);
    int closed = 0;
    Popups().ShowInfoPopup([&closed] { ++closed; });
    loop.RunFrames(30);
    ASSERT_NE(Overlay::Instance(), nullptr);
    Overlay::Instance()->RestartButton()->Click();
    loop.RunFrames(30);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(inputSignals, before) << "no input state was forced on or off";
}

}  // namespace
