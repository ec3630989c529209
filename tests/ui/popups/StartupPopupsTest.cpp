// The first start's two popups in a storyboard: the age gate's digit entry, its age groups at
// the border, the legal notice's wording and toggle per age group, its links through the opener,
// and both popups passing through when their tutorial steps are off while still accepting.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/UrlOpener.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/Toggle.hpp"
#include "tests/platform/storyboard/NavigationFixture.hpp"
#include "ui/framework/ChildPath.hpp"
#include "ui/framework/ScreenClassFields.hpp"
#include "ui/popups/AgeVerificationPopupCanvasController.hpp"
#include "ui/popups/LegalNoticePopupCanvasController.hpp"
#include "ui/popups/PopupCanvasController.hpp"
#include "ui/popups/UpdateAppPopupCanvasController.hpp"
#include "foundation/environment/BuildInfo.hpp"

namespace {

using kq::lib::legal::AgeGroupType;
using qb::ui::popups::AgeVerificationPopupCanvasController;
using qb::ui::popups::FTUEConfiguration;
using qb::ui::popups::LegalNoticePopupCanvasController;
using qb::ui::popups::UpdateAppPopupCanvasController;

// The group links the two popups: the age gate writes it and the legal notice reads it to choose
// its wording. With the border at 13, the ages 12 and 13 fall on different sides.
class LegalNotice final : public kq::lib::legal::ILegalNoticeService {
public:
    AgeGroupType AgeGroup() const override { return group; }
    void SetAgeGroup(AgeGroupType g) override { group = g; }
    int CoppaAgeGroupBorder() const override { return 13; }
    // Counts the calls, so a popup that accepts twice fails a test just as one that never accepts.
    void Accept() override { ++accepted; }
    AgeGroupType group = AgeGroupType::Unknown;
    int accepted = 0;
};

// The gate leads on to the notice, and the notice returns to the root over the one edge marked
// upstream. The controller names must equal the FullName constants that the fixture registers.
const char* kBoard = R"({
  "name": "Boot", "initial": "Bootstrap",
  "screens": [
    {"name": "Bootstrap", "controller": "Test.RecordingScreen", "template": "root"},
    {"name": "AgeVerification", "controller": "KQ.QB.UI.AgeVerificationPopupCanvasController", "template": "age"},
    {"name": "LegalNotice", "controller": "KQ.QB.UI.LegalNoticePopupCanvasController", "template": "legal"},
    {"name": "AppUpdate", "controller": "KQ.QB.UI.UpdateAppPopupCanvasController", "template": "update"}
  ],
  "edges": [
    {"id": "Bootstrap->AgeVerification", "from": "Bootstrap", "to": "AgeVerification"},
    {"id": "Bootstrap->LegalNotice", "from": "Bootstrap", "to": "LegalNotice"},
    {"id": "Bootstrap->AppUpdate", "from": "Bootstrap", "to": "AppUpdate"},
    {"id": "AgeVerification->LegalNotice", "from": "AgeVerification", "to": "LegalNotice"},
    {"id": "LegalNotice->Bootstrap", "from": "LegalNotice", "to": "Bootstrap", "upstream": true}
  ]
})";

// Unlike a fixture with one fixed board, this one makes a new board on each Open. Tests that loop
// over cases therefore destroy the old board's object before the next round.
class StartupPopupsTest : public ::testing::Test, protected navtest::Navigation {
protected:
    // The popup classes are entered twice under the same name: in the registry, from which the
    // board's screens get their controllers, and in the navigator.
    StartupPopupsTest() {
        qb::ui::framework::RegisterScreenClass<AgeVerificationPopupCanvasController>(registry,
                                                                                  AgeVerificationPopupCanvasController::FullName);
        qb::ui::framework::RegisterScreenClass<LegalNoticePopupCanvasController>(registry, LegalNoticePopupCanvasController::FullName);
        navigator.RegisterClassName<AgeVerificationPopupCanvasController>(AgeVerificationPopupCanvasController::FullName);
        navigator.RegisterClassName<LegalNoticePopupCanvasController>(LegalNoticePopupCanvasController::FullName);
        qb::ui::framework::RegisterScreenClass<UpdateAppPopupCanvasController>(registry, UpdateAppPopupCanvasController::FullName);
        navigator.RegisterClassName<UpdateAppPopupCanvasController>(UpdateAppPopupCanvasController::FullName);
        // Builds a small object tree per template name, with the child names the tests use as
        // paths. The root template matches no branch and stays without children.
        build = [this](engine::GameObject& object) {
            auto child = [this](engine::GameObject& parent, const char* name) -> engine::GameObject& {
                return scenes.CreateObject(name, parent.GetTransform());
            };
            if (object.Name() == "age") {
                auto& frame = child(object, "Frame");
                child(frame, "Age").AddComponent<ui::Label>();
                auto& numbers = child(frame, "Numbers");
                // The buttons are named "0" to "9", which lets Type turn a character directly into
                // a path.
                for (int d = 0; d <= 9; ++d) scenes.CreateObject(std::to_string(d), numbers.GetTransform()).AddComponent<ui::Button>();
                child(frame, "Delete").AddComponent<ui::Button>();
                child(frame, "Continue").AddComponent<ui::Button>();
            } else if (object.Name() == "legal") {
                auto& frame = child(object, "Frame");
                auto& accept = child(frame, "Accept");
                accept.AddComponent<ui::Button>();
                child(accept, "Text").AddComponent<ui::Label>();
                child(frame, "Toggle").AddComponent<ui::Toggle>();
                for (const char* link : {"Privacy", "Terms", "Eula"}) child(frame, link).AddComponent<ui::Button>();
            } else if (object.Name() == "update") {
                child(child(object, "Frame"), "Update").AddComponent<ui::Button>();
            }
        };
        // Both popups receive the same legal service and the same configuration object, so a group
        // set by the gate is what the notice sees, and one change to the configuration reaches
        // both.
        inject = [this](engine::Component& added) {
            if (auto* gate = dynamic_cast<AgeVerificationPopupCanvasController*>(&added)) {
                gate->Construct(legal, nullptr);
                gate->SetConfiguration(configuration);
            }
            if (auto* notice = dynamic_cast<LegalNoticePopupCanvasController*>(&added)) {
                notice->Construct(legal, nullptr, nullptr);
                notice->SetConfiguration(configuration);
            }
        };
        engine::UrlOpener::Configure("https://store.example/qb", {"legal.example"});
        engine::UrlOpener::SetWindowed(false);
        engine::UrlOpener::ClearOpened();
    }
    // The opener's list is static and would otherwise carry this test's addresses into the next
    // one.
    ~StartupPopupsTest() override { engine::UrlOpener::ClearOpened(); }

    // Shows the boot root and fires its edge to one of the popups.
    void Open(const char* edge) {
        // Makes and presents a fresh board, lets the root settle for two frames, then gives the
        // transition four frames to bring the popup up.
        board = &MakeStoryboard(kBoard);
        board->PresentInitial();
        loop.RunFrames(2);
        EXPECT_TRUE(board->InitialController()->PerformTransition(edge));
        loop.RunFrames(4);
    }
    // Follows the presented controllers from the root to the last one and names it. With nothing
    // presented the loop does not run and the answer is "Bootstrap", which is how the tests see
    // that the popups are gone.
    std::string Top() {
        storyboard::CanvasController* top = board->InitialController();
        while (top->PresentedController() != nullptr) top = top->PresentedController();
        return top->ScreenName();
    }
    // The cast gives null when the screen found has another type, so tests check the result before
    // using it.
    template <class T>
    T* Screen(const char* name) {
        return dynamic_cast<T*>(OnChain(board->InitialController(), name));
    }
    // The path is relative to the screen's own object. The tests use the result without a null
    // check, so it has to name a child that the build hook made.
    template <class C>
    C* At(storyboard::CanvasController& screen, const std::string& path) {
        return qb::ui::framework::FindChildComponent<C>(screen.GetGameObject(), path);
    }
    // Taps a digit ('0'..'9') or delete ('<') on the age gate.
    void Type(AgeVerificationPopupCanvasController& gate, const std::string& keys) {
        // Any character but '<' is appended to the path, so '7' taps "Frame/Numbers/7". Keys must
        // stay within the digits and '<', as no other buttons are built.
        for (char k : keys) {
            if (k == '<') At<ui::Button>(gate, "Frame/Delete")->Click();
            else At<ui::Button>(gate, std::string("Frame/Numbers/") + k)->Click();
        }
    }

    LegalNotice legal;
    // Held by pointer and shared with the popups, so a test can change the object before Open
    // without handing it over again.
    std::shared_ptr<FTUEConfiguration> configuration = std::make_shared<FTUEConfiguration>();
};

TEST_F(StartupPopupsTest, TheAgeGateKeepsAgesFromOneToTwoHundredDigitByDigit) {
    // A digit that would take the age above 200 is dropped and the earlier digits stay: "201" goes
    // 2, 20, and then 201 is refused. "19<3" goes 1, 19, 1, 13. An empty entry counts as age 0 and
    // keeps Continue locked.
    const struct {
        const char* keys;
        const char* shown;
        int age;
        bool continueOn;
    } cases[] = {
        {"", "", 0, false},
        {"120", "120", 120, true},
        {"1209", "120", 120, true},   // a fourth digit is ignored
        {"250", "25", 25, true},      // 250 is refused, 25 stays
        {"0", "", 0, false},          // a leading zero
        {"05", "5", 5, true},         // the zero was dropped, the next digit starts anew
        {"7<", "", 0, false},         // delete to empty
        {"<", "", 0, false},          // delete on nothing
        {"200", "200", 200, true},
        {"201", "20", 20, true},
        {"19<3", "13", 13, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        Open("Bootstrap->AgeVerification");
        auto* gate = Screen<AgeVerificationPopupCanvasController>("AgeVerification");
        ASSERT_NE(gate, nullptr);
        // Checked before any key is typed, so that a button which starts unlocked is caught even
        // in the cases that end with a valid age.
        EXPECT_FALSE(At<ui::Button>(*gate, "Frame/Continue")->IsInteractable());
        Type(*gate, c.keys);
        EXPECT_EQ(At<ui::Label>(*gate, "Frame/Age")->Text(), c.shown);
        EXPECT_EQ(gate->Age(), c.age);
        EXPECT_EQ(At<ui::Button>(*gate, "Frame/Continue")->IsInteractable(), c.continueOn);
        // The next case makes its own board, so this one is destroyed first and two frames run
        // before the loop goes on.
        scenes.Destroy(board->GetGameObject());
        loop.RunFrames(2);
    }
}

TEST_F(StartupPopupsTest, ContinuePutsTheBorderAgeInGroupBAndOneBelowInGroupA) {
    // The border belongs to group B: 13 is not below 13, while 12 is. The ages 1 and 200 are the
    // two ends of what the gate lets through.
    const struct {
        const char* keys;
        AgeGroupType group;
    } cases[] = {{"13", AgeGroupType::B}, {"12", AgeGroupType::A}, {"1", AgeGroupType::A}, {"200", AgeGroupType::B}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        // Reset for each case, so a group left by the case before cannot make the check pass.
        legal.group = AgeGroupType::Unknown;
        Open("Bootstrap->AgeVerification");
        auto* gate = Screen<AgeVerificationPopupCanvasController>("AgeVerification");
        ASSERT_NE(gate, nullptr);
        Type(*gate, c.keys);
        At<ui::Button>(*gate, "Frame/Continue")->Click();
        loop.RunFrames(4);
        EXPECT_EQ(legal.group, c.group);
        EXPECT_EQ(Top(), "LegalNotice");
        // Choosing an age accepts nothing yet. Acceptance is counted when the notice's own button
        // is tapped.
        EXPECT_EQ(legal.accepted, 0);
        scenes.Destroy(board->GetGameObject());
        loop.RunFrames(2);
    }
}

TEST_F(StartupPopupsTest, TheNoticeShowsContinueWithoutToggleToGroupAAndAcceptBehindTheToggleToOthers) {
    // An unknown group is treated like B and has to confirm with the toggle. Group A alone gets
    // the continue wording and no toggle.
    const struct {
        AgeGroupType group;
        const char* wording;
        bool toggleShown;
    } cases[] = {{AgeGroupType::A, "mg_legalnoticepopup_continue_name", false},
                 {AgeGroupType::B, "mg_legalnoticepopup_accept_name", true},
                 {AgeGroupType::Unknown, "mg_legalnoticepopup_accept_name", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.group));
        legal.group = c.group;
        legal.accepted = 0;
        Open("Bootstrap->LegalNotice");
        auto* notice = Screen<LegalNoticePopupCanvasController>("LegalNotice");
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(At<ui::Label>(*notice, "Frame/Accept/Text")->Text(), c.wording);
        auto* toggle = At<ui::Toggle>(*notice, "Frame/Toggle");
        auto* accept = At<ui::Button>(*notice, "Frame/Accept");
        EXPECT_EQ(toggle->GetGameObject().ActiveSelf(), c.toggleShown);
        // The accept button must follow the toggle both ways: locked at first, where a tap accepts
        // nothing, open when on, locked again when off. The toggle is left on so that the tap
        // below goes through.
        if (c.toggleShown) {
            EXPECT_FALSE(accept->IsInteractable());
            accept->Click();
            EXPECT_EQ(legal.accepted, 0);
            toggle->SetIsOn(true);
            EXPECT_TRUE(accept->IsInteractable());
            toggle->SetIsOn(false);
            EXPECT_FALSE(accept->IsInteractable());
            toggle->SetIsOn(true);
        }
        accept->Click();
        loop.RunFrames(4);
        // Exactly one acceptance in either wording, after which the notice closes and the root is
        // on top again.
        EXPECT_EQ(legal.accepted, 1);
        EXPECT_EQ(Top(), "Bootstrap");
        scenes.Destroy(board->GetGameObject());
        loop.RunFrames(2);
    }
}

TEST_F(StartupPopupsTest, EachLinkHandsItsTextToTheOpenerWhichRefusesOtherHosts) {
    // Without texts the keys themselves are the addresses: none is an allowed https address.
    Open("Bootstrap->LegalNotice");
    auto* notice = Screen<LegalNoticePopupCanvasController>("LegalNotice");
    ASSERT_NE(notice, nullptr);
    // Created before the taps, because the refusals are read back from the entries it collects.
    engine::CaptureLogSink log;
    for (const char* link : {"Frame/Privacy", "Frame/Terms", "Frame/Eula"}) At<ui::Button>(*notice, link)->Click();
    EXPECT_TRUE(engine::UrlOpener::Opened().empty());
    int refused = 0;
    // rfind with position 0 matches only at the start of the text, so this counts the messages
    // with that prefix and adds 0 for other log entries. Three refusals for three taps show that
    // every button reached the opener.
    for (const auto& entry : log.Entries()) refused += entry.message.rfind("URL not allowed: ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(refused, 3);
}

TEST_F(StartupPopupsTest, WithBothStepsOffThePopupsPassThroughAndStillAccept) {
    // Set before Open, so both popups find their steps off when they appear.
    configuration->disabledTutorialSteps = {"ftue_agegate_01", "ftue_agegate_02"};
    Open("Bootstrap->AgeVerification");
    // Two popups pass in a row, the gate to the notice and the notice to the root, so more frames
    // run here than after a single transition.
    loop.RunFrames(8);
    EXPECT_EQ(Top(), "Bootstrap");
    EXPECT_EQ(legal.accepted, 1);
    EXPECT_EQ(legal.group, AgeGroupType::Unknown);  // the gate set no group
}

// The update prompt's button hands the build's own store page to the opener (which takes it as
// the one address outside the allowed hosts), and the prompt stays: this client cannot go on.
TEST_F(StartupPopupsTest, TheUpdatePromptOpensTheStorePageAndStays) {
    const std::string store = kq::lib::BuildInfo::ApplicationStoreUrl();
    ASSERT_FALSE(store.empty());
    // Replaces the placeholder store address from the constructor with the build's own, since the
    // opener compares against the address it was configured with.
    engine::UrlOpener::Configure(store, {"legal.example"});
    Open("Bootstrap->AppUpdate");
    ASSERT_EQ(Top(), "AppUpdate");
    auto* prompt = Screen<UpdateAppPopupCanvasController>("AppUpdate");
    ASSERT_NE(prompt, nullptr);
    // The second tap shows that the prompt stays usable. The parentheses make a vector of tap
    // copies of the address, so one entry is expected after the first tap and two after the
    // second.
    for (int tap = 1; tap <= 2; ++tap) {
        At<ui::Button>(*prompt, "Frame/Update")->Click();
        loop.RunFrames(4);
        EXPECT_EQ(engine::UrlOpener::Opened(), std::vector<std::string>(tap, store)) << "tap " << tap;
        EXPECT_EQ(Top(), "AppUpdate") << "tap " << tap;
    }
}

// The list names what is off, so an empty one leaves the steps enabled, and listing the second
// step does not touch the first.
TEST(FTUEConfiguration, AStepIsEnabledUnlessListedAsDisabled) {
    FTUEConfiguration configuration;
    EXPECT_EQ(configuration.eventsUnlockLevel, 14);
    EXPECT_TRUE(configuration.IsTutorialStepEnabled("ftue_agegate_01"));
    configuration.disabledTutorialSteps = {"ftue_agegate_02"};
    EXPECT_TRUE(configuration.IsTutorialStepEnabled("ftue_agegate_01"));
    EXPECT_FALSE(configuration.IsTutorialStepEnabled("ftue_agegate_02"));
    // The values read from JSON take the place of the defaults: the unlock level becomes 9 where a
    // fresh configuration has 14.
    const auto read = nlohmann::json::parse(R"({"eventsUnlockLevel": 9, "disabledTutorialSteps": ["ftue_agegate_01"]})")
                          .get<FTUEConfiguration>();
    EXPECT_EQ(read.eventsUnlockLevel, 9);
    EXPECT_FALSE(read.IsTutorialStepEnabled("ftue_agegate_01"));
}

}  // namespace

namespace {

// Needs no storyboard: the tests build a popup directly in the scene and use just the scene and
// frame loop of the base.
class PlainPopupTest : public ::testing::Test, protected navtest::Navigation {};

TEST_F(PlainPopupTest, SetTextFillsTheThreeLabelsAndAMissingButtonTextReadsOK) {
    using qb::ui::popups::PopupCanvasController;
    // A missing button text and an empty one differ: std::nullopt falls back to "OK", while an
    // empty string is shown as it is.
    const struct {
        std::optional<std::string> button;
        const char* shown;
    } cases[] = {{std::nullopt, "OK"}, {std::string("Retry"), "Retry"}, {std::string(), ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        auto& root = scenes.CreateObject("plain");
        auto& frame = scenes.CreateObject("Frame", root.GetTransform());
        scenes.CreateObject("Headline", frame.GetTransform()).AddComponent<ui::Label>();
        scenes.CreateObject("Description", frame.GetTransform()).AddComponent<ui::Label>();
        auto& button = scenes.CreateObject("Button", frame.GetTransform());
        scenes.CreateObject("Text", button.GetTransform()).AddComponent<ui::Label>();
        // Added after its children, so the labels already exist when the controller starts.
        // SetText is called one frame later.
        auto& popup = root.AddComponent<PopupCanvasController>();
        loop.RunFrames(1);
        popup.SetText("Title", "Body", c.button);
        auto text = [&](const char* path) { return qb::ui::framework::FindChildComponent<ui::Label>(root, path)->Text(); };
        EXPECT_EQ(text("Frame/Headline"), "Title");
        EXPECT_EQ(text("Frame/Description"), "Body");
        EXPECT_EQ(text("Frame/Button/Text"), c.shown);
        // The next case builds another tree with the same names, so this one is removed first.
        scenes.Destroy(root);
        loop.RunFrames(1);
    }
}

}  // namespace
