// The quit confirmation over a level root in a real storyboard, registered as the game registers
// the level's popups: its buttons and the back button run the level screen's callbacks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "level/headless/DesperateBuyPopupPolicy.hpp"
#include "level_ui/popups/LevelPopupsRegistration.hpp"
#include "level_ui/popups/QuitConfirmationPopupCanvasController.hpp"
#include "level_ui/popups/TimeUpPopupCanvasController.hpp"
#include "level/signals/DesperateBuyOfferSignal.hpp"
#include "level/signals/DesperateBuyOfferedSignal.hpp"
#include "level/signals/DesperateBuyPurchasedSignal.hpp"
#include "level/signals/RetryPopupOpenedSignal.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "tests/ui/framework/ScreenFrameFixture.hpp"
#include "ui/framework/ChildPath.hpp"

namespace {

namespace bs = kq::qb::bubbleshooter;
namespace fw = qb::ui::framework;
namespace signals = kq::lib::bubbleshooter::signals;

// An empty screen for the storyboard's root. Its distinct type lets the constructor's cast tell
// whether the initial screen is the one registered as Test.Root.
class LevelRoot : public fw::BaseCanvasController {};

// Several names here are matched elsewhere by text: Test.Root is the key LevelRoot is registered
// under, the template quit is the object name that build checks, and the test opens the popup by
// the edge id Bubbleshooter->QuitConfirm. Change both sides together.
const char* kLevelPopups = R"({
  "name": "Level", "initial": "Bubbleshooter",
  "screens": [
    {"name": "Bubbleshooter", "controller": "Test.Root", "template": "level"},
    {"name": "DesperateBuy", "controller": "KQ.QB.UI.DesperateBuyPopupCanvasController", "template": "offer"},
    {"name": "PowerupBuy", "controller": "KQ.QB.UI.PowerUpBuyPopupCanvasController", "template": "buy"},
    {"name": "QuitConfirm", "controller": "KQ.QB.UI.QuitConfirmationPopupCanvasController", "template": "quit"},
    {"name": "TimeUp", "controller": "KQ.QB.UI.TimeUpPopupCanvasController", "template": "timeup"}
  ],
  "edges": [
    {"id": "Bubbleshooter->DesperateBuy", "from": "Bubbleshooter", "to": "DesperateBuy"},
    {"id": "Bubbleshooter->PowerupBuy", "from": "Bubbleshooter", "to": "PowerupBuy"},
    {"id": "Bubbleshooter->QuitConfirm", "from": "Bubbleshooter", "to": "QuitConfirm"},
    {"id": "Bubbleshooter->TimeUp", "from": "Bubbleshooter", "to": "TimeUp"},
    {"id": "TimeUp->DesperateBuy", "from": "TimeUp", "to": "DesperateBuy"},
    {"id": "DesperateBuy->BubbleShooter", "from": "DesperateBuy", "to": "Bubbleshooter", "upstream": true}
  ]
})";

class LevelPopups : public ::testing::Test, protected frametest::ProjectServices, protected navtest::Navigation {
protected:
    // Hands back the bus it was given so that the declarations fit inside the initialiser of
    // policy: arguments are evaluated first, so the policy's constructor meets a bus that already
    // knows these signals.
    static di::SignalBus& DeclaredLevel(di::SignalBus& bus) {
        bus.DeclareSignal<signals::DesperateBuyOfferSignal>();
        bus.DeclareSignal<signals::DesperateBuyOfferedSignal>();
        bus.DeclareSignal<signals::DesperateBuyPurchasedSignal>();
        bus.DeclareSignal<signals::RetryPopupOpenedSignal>();
        return bus;
    }
    LevelPopups() {
        registry.Register<LevelRoot>("Test.Root");
        kq::qb::level_ui::RegisterLevelPopups(registry, injectors);
        // Only the quit popup gets children; objects of other names stay bare. The buttons have to
        // sit under Frame, since the test looks them up as Frame/Quit and Frame/Continue.
        build = [this](engine::GameObject& object) {
            if (object.Name() != "quit") return;
            auto& frame = scenes.CreateObject("Frame", object.GetTransform());
            for (const char* name : {"Quit", "Continue"}) scenes.CreateObject(name, frame.GetTransform()).AddComponent<ui::Button>();
        };
        // Only the time-up popup is given the bus here; a component of another type fails the cast
        // and is left as it is.
        inject = [this](engine::Component& added) {
            if (auto* timeUp = dynamic_cast<kq::qb::level_ui::TimeUpPopupCanvasController*>(&added)) timeUp->Construct(bus);
        };
        auto data = storyboard::ReadStoryboard(std::string(kLevelPopups), navigator.Checks());
        // A constructor cannot use ASSERT_TRUE, which returns from the function, so a storyboard
        // that does not parse is recorded as a failure and value_or carries on with empty data.
        EXPECT_TRUE(data.has_value());
        auto& object = scenes.CreateObject("storyboard");
        levelBoard = &object.AddComponent<fw::BaseStoryboard>();
        levelBoard->Construct(bus);
        levelBoard->Setup(navigator, data.value_or(storyboard::StoryboardData{}));
        levelBoard->PresentInitial();
        root = dynamic_cast<LevelRoot*>(levelBoard->InitialController());
        Frames(3);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.RunFrame();
    }
    bool Fired(const std::string& edge) const {
        for (const std::string& e : events) {
            if (e.find(edge) != std::string::npos) return true;
        }
        return false;
    }

    kq::lib::utils::ComponentInjectors injectors;
    bs::PresentationSettings presentation{bs::PresentationTiming::Instant};
    // Made once its signals are declared.
    std::unique_ptr<bs::DesperateBuyPopupPolicy> policyHolder;
    // Member order matters: policyHolder has to be declared before this reference, because the
    // initialiser assigns to it, and presentation too, because the policy is built from it. A
    // policyHolder declared later would be initialised only after that assignment.
    bs::DesperateBuyPopupPolicy& policy = *(policyHolder = std::make_unique<bs::DesperateBuyPopupPolicy>(DeclaredLevel(bus), presentation));
    fw::BaseStoryboard* levelBoard = nullptr;
    LevelRoot* root = nullptr;
};

struct QuitCase {
    const char* press;  // a button of the frame, or "back"
    int quits;
    int continues;
};

class QuitConfirmationStandIn : public LevelPopups, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitConfirmationStandIn, EachButtonRunsItsCallback) {
    const QuitCase& c = GetParam();
    int quits = 0, continues = 0;
    ASSERT_TRUE(root->PerformTransitionWithIdentifier<kq::qb::level_ui::QuitConfirmationPopupCanvasController>(
        "Bubbleshooter->QuitConfirm", [&](kq::qb::level_ui::QuitConfirmationPopupCanvasController& p) {
            p.SetCallbacks([&] { ++quits; }, [&] { ++continues; });
        }));
    auto* quit = dynamic_cast<kq::qb::level_ui::QuitConfirmationPopupCanvasController*>(OnChain(root, "QuitConfirm"));
    ASSERT_NE(quit, nullptr);
    Frames(20);
    if (std::string(c.press) == "back") {
        quit->Dismiss();
    } else {
        auto* button = fw::FindChildComponent<ui::Button>(quit->GetGameObject(), std::string("Frame/") + c.press);
        ASSERT_NE(button, nullptr);
        button->Click();
    }
    // No frame runs between the press and these checks, so the callback has to run inside Click or
    // Dismiss. Comparing both counters also catches a press that runs the other callback as well,
    // or the same one twice.
    EXPECT_EQ(quits, c.quits);
    EXPECT_EQ(continues, c.continues);
}

// Going back counts as continuing: after Dismiss, quits stays 0 and continues becomes 1, as for
// the Continue button.
INSTANTIATE_TEST_SUITE_P(Buttons, QuitConfirmationStandIn,
                         ::testing::Values(QuitCase{"Quit", 1, 0}, QuitCase{"Continue", 0, 1}, QuitCase{"back", 0, 1}));

}  // namespace
