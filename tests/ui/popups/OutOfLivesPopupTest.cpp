// The out-of-lives popup: its texts and the watch button that follows the ads service's fetch
// notices; the hand-over to its opener once lives are back (the main screen's edge, or the
// pregame's play action); the locks of a purchase and the three purchase results.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/backend/UpdatedLivesStateSignal.hpp"
#include "foundation/signals/FTUEStateEnterSignal.hpp"
#include "foundation/signals/FTUEStateLeaveSignal.hpp"
#include "level/input/ButtonPressedSignal.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "tests/platform/storyboard/NavigationFixture.hpp"
#include "tests/ui/popups/ErrorPopupParts.hpp"
#include "ui/framework/BaseCanvasController.hpp"
#include "ui/framework/ChildPath.hpp"
#include "ui/framework/ScreenClassFields.hpp"
#include "ui/popups/ErrorPopupCanvasController.hpp"
#include "ui/popups/OutOfLivesCanvasController.hpp"
#include "ui/popups/PopupScreens.hpp"

namespace {

namespace fw = qb::ui::framework;
namespace lb = kq::lib::backend;
using qb::ui::popups::ErrorPopupCanvasController;
using qb::ui::popups::OutOfLivesCanvasController;
using Result = kq::qb::playfab::PurchaseItemResultType;

// Adds nothing to the base controller; it is the initial screen from which the popup is opened.
class RootScreen final : public fw::BaseCanvasController {};

// Lives service whose record the tests set directly. It starts with no lives, so an opened popup
// stays up; a first value of 1 makes it hand over on opening.
class Lives final : public lb::ILivesService {
public:
    const lb::GetLivesDataResult& LivesData() const override { return record; }
    void UpdateLivesData(const lb::GetLivesDataResult& data) override { record = data; }
    lb::GetLivesDataResult record{0, 5, 600, 0, 3000};
};

// Records which purchase was asked for and never reports a result by itself. Tests invoke
// OnPurchaseResult by hand, which lets them examine the locked popup between the request and its
// outcome.
class Purchases final : public qb::ui::popups::ILivesPurchaseService {
public:
    int GetRefillLivesHcPrice() const override { return 150; }
    void RefillLivesWithHc() override { calls.push_back("refill"); }
    void WatchAdForLives() override { calls.push_back("video"); }
    bool WatchAdForLivesAvailable() const override { return videoAvailable; }
    std::vector<std::string> calls;
    bool videoAvailable = false;
};

class Spinner final : public kq::lib::spinner::ISpinner {
public:
    void ShowSpinner() override { shown = true; }
    void HideSpinner() override { shown = false; }
    bool shown = false;
};

const char* kBoard = R"({
  "name": "Meta", "initial": "Root",
  "screens": [{"name": "Root", "controller": "Test.Root", "template": "root"},
              {"name": "OutOfLives", "controller": "KQ.QB.UI.OutOfLivesCanvasController", "template": "outoflives"},
              {"name": "Pregame", "controller": "Test.RecordingScreen", "template": "pregame"},
              {"name": "ShopPopup", "controller": "Test.RecordingScreen", "template": "shop"}],
  "edges": [{"id": "Root->OutOfLives", "from": "Root", "to": "OutOfLives"},
            {"id": "OutOfLives->Pregame", "from": "OutOfLives", "to": "Pregame"},
            {"id": "OutOfLives->ShopPopup", "from": "OutOfLives", "to": "ShopPopup"}]
})";

// A struct instead of plain calls, so the declarations run during member initialisation, after the
// bus exists and before the button handler is built on it.
struct Declarations {
    explicit Declarations(di::SignalBus& bus) {
        bus.DeclareSignal<lb::UpdatedLivesStateSignal>();
        bus.DeclareSignal<kq::lib::input::ButtonPressedSignal>();
        bus.DeclareSignal<kq::lib::signals::FTUEStateEnterSignal>();
        bus.DeclareSignal<kq::lib::signals::FTUEStateLeaveSignal>();
    }
};

// Listed before Navigation among the fixture's bases, so it is built earlier and destroyed later.
// The screens owned by the navigation side hold references to these services and must go first.
struct Services {
    di::SignalBus bus;
    Declarations declarations{bus};
    Lives lives;
    Purchases purchases;
    kq::lib::ads::IAdsService ads;
    Spinner spinner;
    std::unique_ptr<fw::UIDeviceButtonHandler> handler = std::make_unique<fw::UIDeviceButtonHandler>(bus);
};

class OutOfLivesPopupTest : public ::testing::Test, protected Services, protected navtest::Navigation {
protected:
    // Registers the screen classes and templates and installs the build and inject hooks before
    // the storyboard is made, because presenting a screen uses them.
    OutOfLivesPopupTest() {
        fw::RegisterScreenClass<RootScreen>(registry, "Test.Root");
        qb::ui::popups::RegisterPopupScreens(registry, injectors);
        qb::ui::popups::NamePopupScreens(navigator);
        std::unordered_map<std::string, std::string> templates = {{"Test.RecordingScreen", "other"}};
        for (const auto& [className, templateName] : qb::ui::popups::PopupScreenTemplates()) templates[className] = templateName;
        navigator.SetScreenTemplates(templates);
        // Adds to each new screen object the children its template would hold, chosen by the
        // object's name. The child names and nesting must match the paths the controllers look up.
        build = [this](engine::GameObject& object) {
            auto child = [this](engine::GameObject& parent, const char* name) -> engine::GameObject& {
                return scenes.CreateObject(name, parent.GetTransform());
            };
            if (object.Name() == ErrorPopupCanvasController::kTemplate) {
                popuptest::AddErrorPopupParts(scenes, object);
            } else if (object.Name() == "outoflives") {
                auto& frame = child(object, "Frame");
                for (const char* name : {"ExtraLives", "Description"}) child(frame, name).AddComponent<ui::Label>();
                for (const char* name : {"PlayOn", "WatchAd", "Close"}) child(frame, name).AddComponent<ui::Button>();
                // The price label sits inside the play button, so it is attached to the PlayOn
                // child made just above, not to the frame.
                child(frame.GetTransform().Find("PlayOn")->GetGameObject(), "Cost").AddComponent<ui::Label>();
            }
        };
        // Hands the popup its services and opener data when its component is added. callback and
        // transition are read at that moment, so a test has to change them before it calls Open.
        inject = [this](engine::Component& added) {
            if (auto* popup = dynamic_cast<OutOfLivesCanvasController*>(&added)) {
                popup->Construct(bus, lives, purchases, nullptr, handler.get(), ads, &spinner);
                popup->Setup(callback, transition);
            }
            if (auto* error = dynamic_cast<ErrorPopupCanvasController*>(&added)) error->Construct(nullptr, nullptr);
        };
        board = &MakeStoryboard(kBoard);
        board->PresentInitial();
        loop.RunFrames(2);
        root = dynamic_cast<RootScreen*>(board->InitialController());
        // Switched on before any popup opens, so a test can see a purchase turn the back button
        // off and its end turn it on again.
        handler->Install(*root);
        handler->SetActive(true);
    }

    // Follows the edge from the root screen and runs the frames the presentation takes. Returns
    // null when something other than the popup is presented; EXPECT is used because ASSERT cannot
    // appear in a function that returns a value, so each test asserts on the pointer itself.
    OutOfLivesCanvasController* Open() {
        EXPECT_TRUE(root->PerformTransition("Root->OutOfLives"));
        loop.RunFrames(3);
        return dynamic_cast<OutOfLivesCanvasController*>(root->PresentedController());
    }
    static bool Shown(ui::Button* button) { return button != nullptr && button->GetGameObject().ActiveSelf(); }
    static bool Interactable(fw::BaseCanvasController& screen) { return screen.ContentCanvasGroup()->interactable; }
    // The record changes before the signal is fired, so a listener that reads the service in
    // response already finds the new lives.
    void LivesBack() {
        lives.record = {5, 5, 0, 0, 0};
        bus.Fire(lb::UpdatedLivesStateSignal(lb::LivesState::FullLives));
        loop.RunFrames(3);
    }

    kq::lib::utils::ComponentInjectors injectors;
    RootScreen* root = nullptr;
    std::function<void()> callback;
    // The default is the main screen's way in: an edge to follow and no callback. The pregame test
    // reverses both.
    std::optional<std::string> transition = std::string("OutOfLives->Pregame");
};

TEST_F(OutOfLivesPopupTest, ItShowsThePriceAndTheLivesAndTheWatchButtonFollowsTheFetchNotices) {
    auto* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->CostText(), "150");
    EXPECT_EQ(popup->ExtraLivesCountText(), "+5");
    EXPECT_EQ(popup->DescriptionText(), "") << "no texts loaded: the template's description stays";
    EXPECT_FALSE(Shown(popup->WatchAdButton())) << "no video available";
    purchases.videoAvailable = true;
    // The service has become available, but a notice is needed before the button changes. This one
    // carries another placement on purpose, and the next one, with the popup's own placement,
    // hides the button because availability is false again. The notice is a trigger and its
    // content does not decide.
    ads.OnAdsFetched.Invoke(kq::lib::ads::AdsFetchCallbackData("some_other_placement"));
    EXPECT_TRUE(Shown(popup->WatchAdButton())) << "any fetch notice re-checks the availability";
    purchases.videoAvailable = false;
    ads.OnAdsFetched.Invoke(kq::lib::ads::AdsFetchCallbackData("Quillaby_Rewarded_OutOfLives"));
    EXPECT_FALSE(Shown(popup->WatchAdButton()));
    popup->Dismiss();
    loop.RunFrames(3);
    EXPECT_EQ(root->PresentedController(), nullptr);
    EXPECT_EQ(ads.OnAdsFetched.ListenerCount(), 0u) << "the popup stops listening when it goes";
}

TEST_F(OutOfLivesPopupTest, ALifeThatArrivesAtOpeningHandsOverAtOnce) {
    // Set before opening. No signal is fired and no purchase is made, so the popup must find this
    // life by checking the record itself.
    lives.record = {1, 5, 600, 0, 2400};
    auto* popup = Open();
    ASSERT_NE(popup, nullptr);
    // The pregame is presented by the popup, not by the root, so it is looked up on the popup. The
    // null check keeps a failure readable instead of crashing the test.
    EXPECT_EQ(popup->PresentedController() != nullptr ? popup->PresentedController()->ScreenName() : "", "Pregame");
    EXPECT_TRUE(purchases.calls.empty());
}

TEST_F(OutOfLivesPopupTest, FromTheMainScreenASuccessfulRefillWaitsForTheLivesThenGoesToThePregame) {
    auto* popup = Open();
    ASSERT_NE(popup, nullptr);
    popup->PlayOnButton()->Click();
    EXPECT_EQ(purchases.calls, std::vector<std::string>{"refill"});
    EXPECT_TRUE(spinner.shown);
    EXPECT_FALSE(Interactable(*popup));
    EXPECT_FALSE(handler->IsButtonInputHandled()) << "the back button is off during the purchase";
    // A successful result alone does not hand over: spinner and lock remain and no screen follows
    // until the lives signal arrives in LivesBack.
    purchases.OnPurchaseResult.Invoke(Result::Succeeded);
    loop.RunFrames(3);
    EXPECT_TRUE(spinner.shown) << "locked until the lives state changes";
    EXPECT_EQ(popup->PresentedController(), nullptr);
    // The popup unsubscribes once it has its result, so a later purchase result cannot reach it as
    // if it were its own.
    EXPECT_EQ(purchases.OnPurchaseResult.ListenerCount(), 0u);
    LivesBack();
    EXPECT_FALSE(spinner.shown);
    EXPECT_TRUE(handler->IsButtonInputHandled()) << "the back button works again";
    ASSERT_NE(popup->PresentedController(), nullptr);
    EXPECT_EQ(popup->PresentedController()->ScreenName(), "Pregame");
}

TEST_F(OutOfLivesPopupTest, FromThePregameTheVideosLivesRunItsPlayActionUnderTheSpinner) {
    int played = 0;
    // Callback set and transition emptied before Open, as the pregame would have it: the hand-over
    // then runs the action instead of following an edge.
    callback = [&played] { ++played; };
    transition.reset();
    auto* popup = Open();
    ASSERT_NE(popup, nullptr);
    // Calls the handler directly because no video is available in this setup and the button itself
    // is hidden.
    popup->OnWatchAdClicked();
    EXPECT_EQ(purchases.calls, std::vector<std::string>{"video"});
    purchases.OnPurchaseResult.Invoke(Result::Succeeded);
    EXPECT_EQ(played, 0);
    LivesBack();
    EXPECT_EQ(played, 1);
    EXPECT_TRUE(spinner.shown) << "the spinner stays until the level loads";
    EXPECT_EQ(popup->PresentedController(), nullptr) << "no edge";
    // A second full-lives signal while the popup still exists must not start the level again, so
    // the counter stays at 1.
    bus.Fire(lb::UpdatedLivesStateSignal(lb::LivesState::FullLives));
    EXPECT_EQ(played, 1) << "the hand-over happens once";
}

TEST_F(OutOfLivesPopupTest, NotEnoughCoinsRestoresThePopupAndOpensTheShop) {
    auto* popup = Open();
    ASSERT_NE(popup, nullptr);
    popup->OnPlayButtonClicked();
    // Changed during the purchase, without a fetch notice. The button can appear only if the popup
    // checks availability again when the result comes in.
    purchases.videoAvailable = true;
    purchases.OnPurchaseResult.Invoke(Result::InsufficientCurrency);
    loop.RunFrames(3);
    EXPECT_FALSE(spinner.shown);
    EXPECT_TRUE(handler->IsButtonInputHandled());
    EXPECT_TRUE(Shown(popup->WatchAdButton())) << "the watch button is checked again";
    ASSERT_NE(popup->PresentedController(), nullptr);
    EXPECT_EQ(popup->PresentedController()->ScreenName(), "ShopPopup");
}

TEST_F(OutOfLivesPopupTest, AFailedPurchaseOrVideoShowsTheErrorPopupAndThePopupIsUsableAgain) {
    auto* popup = Open();
    ASSERT_NE(popup, nullptr);
    popup->OnWatchAdClicked();  // a video completed, but the server reports no lives: Error
    purchases.OnPurchaseResult.Invoke(Result::Error);
    // The error popup is presented on top, and many more frames are run than for the storyboard
    // edges before its state is read.
    loop.RunFrames(30);
    EXPECT_FALSE(spinner.shown);
    EXPECT_TRUE(handler->IsButtonInputHandled());
    auto* error = dynamic_cast<ErrorPopupCanvasController*>(popup->PresentedController());
    ASSERT_NE(error, nullptr);
    // The key constants themselves are expected as texts; the error popup was constructed with
    // null for both of its dependencies.
    EXPECT_EQ(error->Headline(), ErrorPopupCanvasController::KEY_ERROR_HEADLINE);
    EXPECT_EQ(error->Description(), ErrorPopupCanvasController::KEY_ERROR_DESC);
    error->Dismiss();
    loop.RunFrames(30);
    // Dismissing the error popup uncovers the out-of-lives popup, which must accept input again so
    // that the player can retry or close it.
    EXPECT_EQ(popup->PresentedController(), nullptr);
    EXPECT_TRUE(Interactable(*popup));
    // Lives still none: nothing is handed over.
    bus.Fire(lb::UpdatedLivesStateSignal(lb::LivesState::NoLives));
    EXPECT_EQ(popup->PresentedController(), nullptr);
}

}  // namespace
