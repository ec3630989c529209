// The popups any screen raises by class: the error popup's default texts, its lock on the
// presenting screen, its own animator and its unconditional close; the generic modal popup's
// three content forms, its two refusals, the order of its callbacks and its dismissal.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/environment/BuildInfo.hpp"
#include "foundation/prefs/PlayerPrefsKeys.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/UrlOpener.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Label.hpp"
#include "tests/platform/storyboard/NavigationFixture.hpp"
#include "tests/ui/popups/ErrorPopupParts.hpp"
#include "ui/framework/BaseCanvasController.hpp"
#include "ui/framework/ChildPath.hpp"
#include "ui/framework/IDismissable.hpp"
#include "ui/framework/ScreenClassFields.hpp"
#include "ui/popups/AppRatingPopupCanvasController.hpp"
#include "ui/popups/ErrorPopupCanvasController.hpp"
#include "ui/popups/FramePopups.hpp"
#include "ui/popups/GenericModalPopupCanvasController.hpp"
#include "ui/popups/PopupScreens.hpp"

namespace {

namespace fw = qb::ui::framework;
using qb::ui::popups::AppRatingPopupCanvasController;
using qb::ui::popups::ErrorPopupCanvasController;
using qb::ui::popups::GenericModalPopupCanvasController;
using qb::ui::popups::ModalContent;
using Opt = std::optional<std::string>;

// Runs the popups on a storyboard whose animated transitions stop half way until the test lets
// them finish, so a popup can be looked at before, during and after its animation. The fixture's
// constructor registers the screen classes, installs the hooks that build and inject new objects,
// and then presents the root screen from kBoard. Tests present from that root, check the state
// while an animator holds the transition, call Settle and check again. The checks read shared
// state: the held animators, the instantiator's and the shop's records, and the process-wide
// preferences and opened pages.
class RootScreen final : public fw::BaseCanvasController {};

// The error and generic modal popups have no screen or edge here because the tests present them by
// class. The popup edges name the Held animator, so their transitions wait for Settle, while
// Root->Other names none and is just given frames to run. Three screens share the template
// "frame", which lets one branch of the build hook serve them all.
const char* kBoard = R"({
  "name": "Popups", "initial": "Root",
  "screens": [{"name": "Root", "controller": "Test.Root", "template": "root"},
              {"name": "Other", "controller": "Test.RecordingScreen", "template": "other"},
              {"name": "AppRatingPopup", "controller": "KQ.QB.UI.AppRatingPopupCanvasController", "template": "rating"},
              {"name": "Credits", "controller": "KQ.QB.UI.CreditsCanvasController", "template": "frame"},
              {"name": "LifeInfoPopup", "controller": "KQ.QB.UI.LifeInfoPopupCanvasController", "template": "frame"},
              {"name": "ShopPopup", "controller": "KQ.QB.UI.ShopPopupCanvasController", "template": "frame"}],
  "edges": [{"id": "Root->Other", "from": "Root", "to": "Other"},
            {"id": "Root->Rating", "from": "Root", "to": "AppRatingPopup", "animator": "Held"},
            {"id": "Root->Credits", "from": "Root", "to": "Credits", "animator": "Held"},
            {"id": "Root->LifeInfo", "from": "Root", "to": "LifeInfoPopup", "animator": "Held"},
            {"id": "Root->Shop", "from": "Root", "to": "ShopPopup", "animator": "Held"}]
})";

class SystemPopupsTest : public ::testing::Test, protected navtest::Navigation {
protected:
    // The order matters: classes, templates, default animators and both hooks have to be in place
    // before the storyboard is made and its first screen presented, because screens created
    // earlier would lack their children and injected parts.
    SystemPopupsTest() {
        qb::ui::framework::RegisterScreenClass<RootScreen>(registry, "Test.Root");
        qb::ui::popups::RegisterPopupScreens(registry, injectors);
        qb::ui::popups::NamePopupScreens(navigator);
        // The test's own recording screen goes in first and the popups' pairs are then assigned
        // over it, so a popup entry with the same class name would win.
        std::unordered_map<std::string, std::string> templates = {{"Test.RecordingScreen", "other"}};
        for (const auto& [className, templateName] : qb::ui::popups::PopupScreenTemplates()) templates[className] = templateName;
        navigator.SetScreenTemplates(templates);
        // Two separate animators, not one shared, so that a test can tell which popup's default
        // was used by looking at which queue has grown.
        defaults.errorPopup = std::make_shared<navtest::HeldAnimator>();
        defaults.genericModalPopup = std::make_shared<navtest::HeldAnimator>();
        // Stands in for the templates' contents: it picks the children to add by the new object's
        // name. An object that matches no branch, such as the root, gets none. Paths the popups
        // look up must exist here, so a changed path constant needs a matching change in this
        // hook.
        build = [this](engine::GameObject& object) {
            auto child = [this](engine::GameObject& parent, const char* name) -> engine::GameObject& {
                return scenes.CreateObject(name, parent.GetTransform());
            };
            if (object.Name() == ErrorPopupCanvasController::kTemplate) {
                popuptest::AddErrorPopupParts(scenes, object);
            } else if (object.Name() == "rating" || object.Name() == "frame") {
                // The rating popup and the three frame popups get the same hierarchy. The Rate
                // button is clicked in the rating test alone.
                child(object, "Fill").AddComponent<ui::Button>();
                auto& frame = child(object, "Frame");
                child(frame, "Rate").AddComponent<ui::Button>();
                child(frame, "Close").AddComponent<ui::Button>();
            } else if (object.Name() == GenericModalPopupCanvasController::kTemplate) {
                child(object, "Fill").AddComponent<ui::Button>();
                child(child(object, "Frame"), "Content");
            }
        };
        // Called with an added component, it tries each popup class in turn and leaves other
        // components alone. The popups receive pointers to fixture members, so those members must
        // outlive the screens' use of them.
        inject = [this](engine::Component& added) {
            if (auto* error = dynamic_cast<ErrorPopupCanvasController*>(&added)) error->Construct(nullptr, &defaults);
            if (auto* shop = dynamic_cast<qb::ui::popups::ShopPopupCanvasController*>(&added)) shop->Construct(&shopContent);
            if (auto* modal = dynamic_cast<GenericModalPopupCanvasController*>(&added)) {
                modal->Construct(nullptr, &defaults);
                // Replaces the modal's way of making content with plain objects placed under the
                // parent it passes.
                modal->SetInstantiator([this](const std::string& name, const engine::Template* prefab,
                                              engine::Transform* parent) -> engine::GameObject* {
                    // The prefix tells the two forms apart, since a name arrives in both: a
                    // template called RewardCard is noted as "template RewardCard", a bare name as
                    // "name UnlockedItem". The request is noted before the outcome is known, so an
                    // empty record means that the instantiator was not asked at all.
                    made.push_back(prefab != nullptr ? "template " + prefab->Name() : "name " + name);
                    if (name == "missing") return nullptr;
                    return &scenes.CreateObject(name, *parent);
                });
            }
        };
        board = &MakeStoryboard(kBoard);
        board->PresentInitial();
        loop.RunFrames(2);
        // Read after the initial presentation has had its frames. The storyboard's controller is
        // borrowed, and the cast gives null if the first screen is of another class.
        root = dynamic_cast<RootScreen*>(board->InitialController());
        // A fresh in-memory store for each test, so the rated version starts out absent and
        // nothing is written to the player's real preferences.
        prefs::PlayerPrefs::Use(prefs::PrefsStore::OpenInMemory());
        engine::UrlOpener::Configure(kq::lib::BuildInfo::ApplicationStoreUrl(), {"legal.example"});
        engine::UrlOpener::SetWindowed(false);
        // The list of opened pages is static and outlives a test. It is cleared here and again in
        // the destructor, so pages opened by one test cannot be counted in another.
        engine::UrlOpener::ClearOpened();
    }
    // Puts back the static state the constructor changed, so that later tests in the same process
    // do not go on using this fixture's store.
    ~SystemPopupsTest() override {
        engine::UrlOpener::ClearOpened();
        prefs::PlayerPrefs::Use(nullptr);
    }

    // The rating popup shown through its edge, with the closed callback counting.
    AppRatingPopupCanvasController* OpenRating(int& closed) {
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. Callers therefore check the returned pointer themselves.
        EXPECT_TRUE(root->PerformTransition("Root->Rating"));
        auto* popup = dynamic_cast<AppRatingPopupCanvasController*>(root->PresentedController());
        // The callback is set while the intro is still held, before Settle lets the popup finish
        // appearing. The counter is captured by reference.
        if (popup != nullptr) popup->Setup([&closed] { ++closed; });
        Settle();
        return popup;
    }

    // Callers use the result without a null check, so the path has to name a child that the build
    // hook made with that component.
    template <class C>
    C* At(storyboard::CanvasController& screen, const std::string& path) {
        return fw::FindChildComponent<C>(screen.GetGameObject(), path);
    }
    bool RootInteractable() { return root->ContentCanvasGroup()->interactable; }
    // Completes every held transition of both default animators (and the test's own).
    void Settle() {
        // Inside the loop held means the animator at hand, not the fixture's member, and
        // held->held is its queue of waiting transitions. The queue is tested again after each
        // completion, so a transition that starts on the same animator as a result is finished
        // too.
        for (auto* held : {Held(defaults.errorPopup), Held(defaults.genericModalPopup), this->held.get()}) {
            while (!held->held.empty()) held->CompleteOldest();
        }
        // Gives work that follows a completion, such as removing a dismissed screen, time to run.
        // The frames pass even when no transition was waiting.
        loop.RunFrames(2);
    }
    // The unchecked cast holds because the constructor puts a HeldAnimator in both defaults. A
    // test that installs another kind of animator there must not pass it to this function or call
    // Settle.
    static navtest::HeldAnimator* Held(const std::shared_ptr<storyboard::ITransitionAnimator>& a) {
        return static_cast<navtest::HeldAnimator*>(a.get());
    }

    // Records the shop modules it is asked to build.
    struct RecordingShopContent final : qb::ui::metagame::IShopContentController {
        void InstantiateShopModules(const std::string& transition, bool reload) override {
            // Joins both arguments into one entry, so a single comparison checks the transition,
            // the flag and the number of calls. The arguments "A->B" and true give "A->B reload".
            calls.push_back(transition + (reload ? " reload" : " keep"));
        }
        std::vector<std::string> calls;
    } shopContent;
    kq::lib::utils::ComponentInjectors injectors;
    fw::DefaultTransitionAnimatorConfiguration defaults;
    // One entry for each request to the instantiator, in order. The test that presents several
    // contents in a row clears it between cases.
    std::vector<std::string> made;
    RootScreen* root = nullptr;
};

TEST_F(SystemPopupsTest, TheErrorPopupShowsTheCommonPhrasesForTextsLeftOut) {
    const struct {
        Opt headline, description, button;
        const char* shownHeadline;
        const char* shownDescription;
        const char* shownButton;
    } cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, "common_error", "common_error_desc", "common_okay"},
        {"No coins", std::nullopt, "Back", "No coins", "common_error_desc", "Back"},
        {std::nullopt, "Try later", std::nullopt, "common_error", "Try later", "common_okay"},
        {"", "", "", "", "", ""},  // an empty text is a text, not a missing one
    };
    // The texts are replaced one by one, not as a group: in the second case the given "No coins"
    // and "Back" stay while the missing description alone becomes "common_error_desc".
    for (const auto& c : cases) {
        auto* popup = ErrorPopupCanvasController::Present(*root, c.headline, c.description, c.button);
        ASSERT_NE(popup, nullptr);
        Settle();
        EXPECT_EQ(popup->Headline(), c.shownHeadline);
        EXPECT_EQ(popup->Description(), c.shownDescription);
        EXPECT_EQ(popup->ButtonText(), c.shownButton);
        // Closing through the button checks its wiring and also frees the root for the next case,
        // since a screen that already presents another is refused a second one.
        At<ui::Button>(*popup, ErrorPopupCanvasController::kButtonPath)->Click();
        Settle();
        EXPECT_EQ(root->PresentedController(), nullptr) << c.shownHeadline;
    }
}

TEST_F(SystemPopupsTest, TheErrorPopupLocksThePresenterUntilItAppearsAgain) {
    ASSERT_TRUE(RootInteractable());
    auto* popup = ErrorPopupCanvasController::Present(*root, "Oops", std::nullopt, std::nullopt);
    ASSERT_NE(popup, nullptr);
    // The lock is in place as soon as Present returns, while the intro is still held, so no touch
    // can reach the root during the animation.
    EXPECT_FALSE(RootInteractable());
    Settle();
    EXPECT_FALSE(RootInteractable()) << "the root stays locked beneath the shown popup";
    popup->Dismiss();
    Settle();
    EXPECT_EQ(root->PresentedController(), nullptr);
    EXPECT_TRUE(RootInteractable());
}

TEST_F(SystemPopupsTest, ARefusedErrorPopupLeavesThePresenterUnlocked) {
    // The root already presents a screen: the navigator refuses a second one.
    ASSERT_TRUE(root->PerformTransition("Root->Other"));
    loop.RunFrames(4);
    // Sets a known state whatever the transition to Other did to the flag. The last expectation
    // then depends on the refused Present alone: a lock taken before the refusal and not undone
    // would show as false.
    root->ChangeInteractableState(true);
    EXPECT_EQ(ErrorPopupCanvasController::Present(*root, std::nullopt, std::nullopt, std::nullopt), nullptr);
    EXPECT_TRUE(RootInteractable());
}

TEST_F(SystemPopupsTest, TheErrorPopupAnimatesWithItsOwnAnimatorUnlessOneIsGiven) {
    // The configured animator holds the presentation until it completes.
    auto* popup = ErrorPopupCanvasController::Present(*root, std::nullopt, std::nullopt, std::nullopt);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Held(defaults.errorPopup)->held.size(), 1u);
    EXPECT_TRUE(popup->IsTransitioning());
    Settle();
    EXPECT_FALSE(popup->IsTransitioning());
    popup->Dismiss();
    // Settle has emptied the queue since the intro, so the one entry here is the dismissal and not
    // a leftover.
    EXPECT_EQ(Held(defaults.errorPopup)->held.size(), 1u) << "the dismissal is animated by the same animator";
    Settle();
    // A given animator replaces it for that popup, both ways.
    popup = ErrorPopupCanvasController::Present(*root, std::nullopt, std::nullopt, std::nullopt, true, held);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->TransitionAnimator(), held);
    EXPECT_EQ(held->held.size(), 1u);
    // The default's empty queue shows that the given animator takes its place and is not run
    // beside it.
    EXPECT_TRUE(Held(defaults.errorPopup)->held.empty());
    Settle();
    popup->Dismiss();
    EXPECT_EQ(held->held.size(), 1u);
    Settle();
    EXPECT_EQ(root->PresentedController(), nullptr);
}

TEST_F(SystemPopupsTest, TheErrorPopupClosesEvenWhenNotDismissableButNotDuringATransition) {
    auto* popup = ErrorPopupCanvasController::Present(*root, std::nullopt, std::nullopt, std::nullopt);
    ASSERT_NE(popup, nullptr);
    popup->Dismiss();  // still appearing: ignored
    Settle();
    // Fatal on purpose: had the early Dismiss gone through, the popup would no longer be presented
    // and the lines below would use a stale pointer.
    ASSERT_EQ(root->PresentedController(), popup);
    popup->isDismissable = false;
    popup->Dismiss();
    Settle();
    EXPECT_EQ(root->PresentedController(), nullptr);
}

TEST_F(SystemPopupsTest, TheGenericModalMakesItsContentInEachFormBeforeShowingAndCompletesAfter) {
    auto prefab = engine::Template::Parse(R"({"name": "RewardCard"})", "RewardCard");
    ASSERT_TRUE(prefab.has_value());
    using Popup = GenericModalPopupCanvasController;
    // Each entry hides its own way of naming the content behind one signature, so the loop can
    // treat all three alike. The made column is empty for the factory, which builds its object
    // itself and does not go through the instantiator.
    const struct {
        const char* form;
        std::function<Popup*(Popup::OnConfiguration, Popup::OnComplete)> present;
        const char* made;  // what the instantiator was asked for ("" none)
        const char* contentName;
    } cases[] = {
        {"by name", [&](auto conf, auto done) { return Popup::Present(*root, std::string("UnlockedItem"), true, nullptr, conf, done); },
         "name UnlockedItem", "UnlockedItem"},
        {"by template", [&](auto conf, auto done) { return Popup::Present(*root, ModalContent(&*prefab), true, nullptr, conf, done); },
         "template RewardCard", "RewardCard"},
        {"by factory",
         [&](auto conf, auto done) {
             // The factory receives the popup, so it can place its object under ContentTransform
             // itself. The parent check in the loop holds for it as for the other forms.
             return Popup::Present(
                 *root, Popup::ContentFactory([this](Popup& popup) { return &scenes.CreateObject("Built", popup.ContentTransform()); }),
                 true, nullptr, conf, done);
         },
         "", "Built"},
    };
    for (const auto& c : cases) {
        made.clear();
        std::vector<std::string> order;
        engine::GameObject* configured = nullptr;
        Popup* popup = c.present(
            [&](Popup& shown, engine::GameObject* content) {
                // The text records the transition state at the moment of the call, so comparing
                // the vector checks both the order of the callbacks and when each came.
                order.push_back(shown.IsTransitioning() ? "configured while transitioning" : "configured before showing");
                configured = content;
            },
            [&](Popup& shown) { order.push_back(shown.IsTransitioning() ? "completed early" : "completed"); });
        ASSERT_NE(popup, nullptr) << c.form;
        EXPECT_EQ(made, (std::string(c.made).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.made})) << c.form;
        ASSERT_NE(configured, nullptr) << c.form;
        EXPECT_EQ(configured->Name(), c.contentName) << c.form;
        EXPECT_EQ(configured->GetTransform().Parent(), &popup->ContentTransform()) << c.form;
        EXPECT_EQ(popup->Content(), configured) << c.form;
        // Checked before Settle: the configuration callback has already run inside Present, and
        // the completion callback is still waiting for the held intro.
        EXPECT_EQ(order, std::vector<std::string>{"configured before showing"}) << c.form;
        Settle();
        EXPECT_EQ(order, (std::vector<std::string>{"configured before showing", "completed"})) << c.form;
        popup->Dismiss();
        Settle();
        EXPECT_EQ(root->PresentedController(), nullptr) << c.form;
        EXPECT_TRUE(RootInteractable()) << c.form;
    }
}

TEST_F(SystemPopupsTest, ASceneObjectIsMovedUnderTheModalKeepingItsLocalPlacement) {
    auto& holder = scenes.CreateObject("Holder");
    // The holder is shifted and scaled so that keeping the local placement differs from keeping
    // the place on screen. The card's x in the world is 100 + 2 * 3 = 106 and its y is 50 + 2 * -4
    // = 42. A move that kept those would change the local 3 and -4 expected below.
    holder.GetTransform().SetLocalPosition({100, 50, 0});
    holder.GetTransform().SetLocalScale({2, 2, 2});
    auto& card = scenes.CreateObject("Card", holder.GetTransform());
    card.GetTransform().SetLocalPosition({3, -4, 1});
    card.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    auto* popup = GenericModalPopupCanvasController::Present(*root, ModalContent(&card), false, nullptr, {}, {});
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(made.empty()) << "a scene object is moved, not copied";
    EXPECT_EQ(card.GetTransform().Parent(), &popup->ContentTransform());
    EXPECT_EQ(card.GetTransform().LocalPosition().x, 3);
    EXPECT_EQ(card.GetTransform().LocalPosition().y, -4);
    EXPECT_EQ(card.GetTransform().LocalScale().x, 0.5f);
    EXPECT_EQ(holder.GetTransform().ChildCount(), 0);
}

TEST_F(SystemPopupsTest, TheGenericModalRefusesAMissingNameOrObjectWithItsError) {
    using Popup = GenericModalPopupCanvasController;
    // The casts give each null a type, which decides whether the content counts as a scene object
    // or a template. Both share one message, and the empty name has its own. The texts are
    // searched for verbatim, so they change together with the popup's messages.
    const struct {
        const char* form;
        std::function<Popup*()> present;
        const char* error;
    } cases[] = {
        {"empty name", [&] { return Popup::Present(*root, std::string(), true, nullptr, {}, {}); },
         "Name must be non-null/non-empty, cannot instiate prefab and display modal."},
        {"null object", [&] { return Popup::Present(*root, ModalContent(static_cast<engine::GameObject*>(nullptr)), true, nullptr, {}, {}); },
         "Content must be non-null, cannot instiate prefab and display modal."},
        {"null template", [&] { return Popup::Present(*root, ModalContent(static_cast<const engine::Template*>(nullptr)), true, nullptr, {}, {}); },
         "Content must be non-null, cannot instiate prefab and display modal."},
    };
    for (const auto& c : cases) {
        // A new sink for each case. The two null forms log the same text, so with a shared sink
        // the first could satisfy the check for the second.
        engine::CaptureLogSink logs;
        EXPECT_EQ(c.present(), nullptr) << c.form;
        EXPECT_TRUE(logs.Contains(c.error, engine::LogLevel::Error)) << c.form;
        // Lets a presentation that was merely put off come to light before the root is checked.
        loop.RunFrames(2);
        EXPECT_EQ(root->PresentedController(), nullptr) << c.form;
        EXPECT_TRUE(made.empty()) << c.form;
    }
}

TEST_F(SystemPopupsTest, TheGenericModalClosesOnItsFillAndTheBackButtonWithItsOwnOrAGivenAnimator) {
    auto* popup = GenericModalPopupCanvasController::Present(*root, std::string("UnlockedItem"), true, nullptr, {}, {});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Held(defaults.genericModalPopup)->held.size(), 1u);
    Settle();
    At<ui::Button>(*popup, GenericModalPopupCanvasController::kFillPath)->Click();
    Settle();
    EXPECT_EQ(root->PresentedController(), nullptr);

    popup = GenericModalPopupCanvasController::Present(*root, std::string("UnlockedItem"), true, held, {}, {});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(held->held.size(), 1u);
    EXPECT_TRUE(Held(defaults.genericModalPopup)->held.empty());
    Settle();
    // Going through CanvasController first makes this a run-time lookup from the general screen
    // type, with no help from the popup's concrete class.
    auto* back = dynamic_cast<fw::IDismissable*>(static_cast<storyboard::CanvasController*>(popup));
    ASSERT_NE(back, nullptr) << "the device back button reaches the modal";
    back->Dismiss();
    Settle();
    EXPECT_EQ(root->PresentedController(), nullptr);
}

TEST_F(SystemPopupsTest, RatingKeepsTheVersionOpensTheStorePageAndLeavesThePopupUp) {
    int closed = 0;
    auto* popup = OpenRating(closed);
    ASSERT_NE(popup, nullptr);
    // With the key known to be absent, the value read below can have come from the click alone.
    ASSERT_FALSE(prefs::PlayerPrefs::HasKey(kq::lib::PlayerPrefsKeys::LAST_APP_RATED_VERSION_KEY));
    At<ui::Button>(*popup, AppRatingPopupCanvasController::kRateButtonPath)->Click();
    Settle();
    EXPECT_EQ(prefs::PlayerPrefs::GetInt(kq::lib::PlayerPrefsKeys::LAST_APP_RATED_VERSION_KEY), kq::lib::BuildInfo::VersionRawNumber);
    // Compares the whole list, so a second opening of the page would fail as well as a wrong
    // address.
    EXPECT_EQ(engine::UrlOpener::Opened(), std::vector<std::string>{kq::lib::BuildInfo::ApplicationStoreUrl()});
    EXPECT_EQ(root->PresentedController(), popup);
    EXPECT_EQ(closed, 0);
}

TEST_F(SystemPopupsTest, TheRatingPopupClosesEachWayAndCallsBackOnceItHasGone) {
    // The back button case casts to a reference, which throws std::bad_cast if the popup is not
    // dismissable, where a pointer cast would give null.
    const struct {
        const char* way;
        std::function<void(AppRatingPopupCanvasController&)> close;
    } ways[] = {
        {"close button", [&](auto& p) { At<ui::Button>(p, AppRatingPopupCanvasController::kCloseButtonPath)->Click(); }},
        {"fill", [&](auto& p) { At<ui::Button>(p, AppRatingPopupCanvasController::kFillPath)->Click(); }},
        {"back button", [](auto& p) { dynamic_cast<fw::IDismissable&>(static_cast<storyboard::CanvasController&>(p)).Dismiss(); }},
    };
    for (const auto& w : ways) {
        int closed = 0;
        auto* popup = OpenRating(closed);
        ASSERT_NE(popup, nullptr) << w.way;
        w.close(*popup);
        // OpenRating has settled the intro, so this one entry is the dismissal.
        ASSERT_EQ(held->held.size(), 1u) << w.way;
        w.close(*popup);  // a second close during the animation changes nothing
        EXPECT_EQ(held->held.size(), 1u) << w.way;
        EXPECT_EQ(closed, 0) << "not before it has disappeared: " << w.way;
        Settle();
        // Two close requests lead to a single callback, and it comes once the held dismissal has
        // been completed.
        EXPECT_EQ(closed, 1) << w.way;
        EXPECT_EQ(root->PresentedController(), nullptr) << w.way;
        EXPECT_TRUE(engine::UrlOpener::Opened().empty()) << w.way;
    }
}

TEST_F(SystemPopupsTest, TheContentFramesCloseEachWayAndTheShopBuildsItsModulesOnce) {
    const char* edges[] = {"Root->Credits", "Root->LifeInfo", "Root->Shop"};
    const struct {
        const char* way;
        std::function<void(storyboard::CanvasController&)> close;
    } ways[] = {
        {"close button", [&](auto& p) { At<ui::Button>(p, qb::ui::popups::DismissableFramePopup::kClosePath)->Click(); }},
        {"fill", [&](auto& p) { At<ui::Button>(p, qb::ui::popups::DismissableFramePopup::kFillPath)->Click(); }},
        {"back button", [](auto& p) { dynamic_cast<fw::IDismissable&>(p).Dismiss(); }},
    };
    // Three edges times three ways make nine rounds. Each ends with the popup gone, which the next
    // PerformTransition from the root relies on.
    for (const char* edge : edges) {
        for (const auto& w : ways) {
            // The shop asks for its modules again at each opening, so without this the second and
            // third ways would see the calls of earlier rounds.
            shopContent.calls.clear();
            ASSERT_TRUE(root->PerformTransition(edge)) << edge;
            auto* popup = root->PresentedController();
            ASSERT_NE(popup, nullptr) << edge;
            w.close(*popup);  // during the intro: ignored
            Settle();
            EXPECT_EQ(root->PresentedController(), popup) << edge << " " << w.way;
            const bool shop = std::string(edge) == "Root->Shop";
            // Read after the intro has settled: the shop has asked exactly once, with reload set,
            // and the other two popups not at all.
            EXPECT_EQ(shopContent.calls, shop ? std::vector<std::string>{"ShopPopup->PurchaseSuccessful reload"}
                                              : std::vector<std::string>{})
                << edge;
            // The same action that was ignored during the intro now starts the dismissal.
            w.close(*popup);
            ASSERT_EQ(held->held.size(), 1u) << edge << " " << w.way << ": the dismissal is animated";
            Settle();
            EXPECT_EQ(root->PresentedController(), nullptr) << edge << " " << w.way;
        }
    }
}

}  // namespace
