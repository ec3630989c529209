// The pregame screen over the real main screen: a character unlocked but not claimed sends the
// player back, and the main screen then moves to the collection panel once, animated.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/ui/metagame/MainScreenFixture.hpp"
#include "ui/framework/ScreenClassFields.hpp"
#include "ui/metagame/PregameCanvasController.hpp"

namespace {

using namespace mainscreentest;
using namespace qb::ui::metagame;
using kq::qb::bubbleshooter::GrulkCharacter;

// The build hook below looks for "pregame", which is the spelling of the template and not of the
// screen, "Pregame". The edge back is marked upstream because it returns to the presenting screen.
constexpr const char* kStoryboardWithPregame = R"({
  "name": "Meta", "initial": "Metagame",
  "screens": [
    {"name": "Metagame", "controller": "KQ.QB.UI.MetagameCanvasController", "template": "main"},
    {"name": "Pregame", "controller": "KQ.QB.UI.PregameCanvasController", "template": "pregame"}
  ],
  "edges": [
    {"id": "Metagame->Pregame", "from": "Metagame", "to": "Pregame"},
    {"id": "Pregame->Metagame", "from": "Pregame", "to": "Metagame", "upstream": true}
  ]
})";

// Every character but the first is unlocked and not claimed yet.
class Collection final : public IGrulksCollectionService {
public:
    const Grulk* GetGrulk(GrulkCharacter) const override { return nullptr; }
    // Decides both outcomes in the test: choosing 1 stays on the screen, choosing 3 leads back to
    // the collection.
    bool IsGrulkClaimed(GrulkCharacter character) const override { return character == GrulkCharacter{1}; }
};

// Keeps the handler the pregame screen registers, so a test can play the player's choice by
// calling it.
class Selection final : public engine::Component, public IGrulkSelectionController {
public:
    void Initialize(std::shared_ptr<const kq::qb::level::LevelModel>) override {}
    void InstantGrulkSelectionOnCanvasAppear() override {}
    void OnGrulkSelected(GrulkSelectedHandler handler) override { selected = std::move(handler); }
    // Empty until the screen has registered its handler; calling an empty std::function throws.
    GrulkSelectedHandler selected;
};

class Overlay final : public engine::Component, public IGlitterFeverOverlay {
public:
    void Initialize(bool forceUpdate) override { log.push_back(forceUpdate ? "init forced" : "init"); }
    // Finishes at once: the callback runs inside this call, so nothing has to wait for frames. An
    // empty callback is allowed.
    void Animate(std::function<void()> done) override {
        log.push_back("animate");
        if (done) done();
    }
    std::vector<std::string> log;
};

class Challenge final : public ActiveChallengeLookup {
public:
    bool IsChallengeActive() const override { return active; }
    bool active = false;
};

class PregameMainScreenTest : public MainScreenFixture {
protected:
    PregameMainScreenTest() {
        // The storyboard names its controllers as text, so the class has to be registered under
        // that name before the storyboard is shown.
        qb::ui::framework::RegisterScreenClass<PregameCanvasController>(registry, PregameCanvasController::FullName);
        // The earlier hook is copied and captured by value. If the new one called the member
        // instead, it would call itself without end.
        auto baseBuild = build;
        build = [this, baseBuild](engine::GameObject& object) {
            baseBuild(object);
            // Objects of other templates get just what the base hook builds.
            if (object.Name() != "pregame") return;
            auto& frame = scenes.CreateObject("Frame", object.GetTransform());
            scenes.CreateObject("Play", frame.GetTransform()).AddComponent<ui::Button>();
            auto& choice = scenes.CreateObject("GrulkSelection", frame.GetTransform());
            choice.AddComponent<Selection>();
            choice.AddComponent<Overlay>();
        };
        auto baseInject = inject;
        inject = [this, baseInject](engine::Component& added) {
            baseInject(added);
            // Services go to the pregame controller alone; other components have been served by
            // the base hook.
            if (auto* pregame = dynamic_cast<PregameCanvasController*>(&added)) {
                pregame->Construct(PregameCanvasController::Services{&lives, &bus, nullptr, &selection, nullptr, nullptr,
                                                                     &challenge, &collection});
            }
        };
    }
    Challenge challenge;
    Collection collection;
};

TEST_F(PregameMainScreenTest, AnUnclaimedCharacterShowsTheCollectionPanelOnceTheMainScreenIsBack) {
    auto& main = ShowMainScreen(kStoryboardWithPregame);
    lives.lives = {5, 5, 0, 0, 0};
    main.OpenPregameScreen();
    // Gives the transition time to finish, so that the presented controller can be fetched.
    loop.RunFrames(40);
    auto* pregame = dynamic_cast<PregameCanvasController*>(main.PresentedController());
    ASSERT_NE(pregame, nullptr);
    auto* choice = pregame->GetGameObject().GetComponentInChildren<Selection>();
    ASSERT_NE(choice, nullptr);
    // Drops what opening the screen recorded, so the list below holds only what the choice causes.
    focus.clear();
    choice->selected(GrulkCharacter{1});  // claimed: stays
    loop.RunFrames(10);
    EXPECT_EQ(main.PresentedController(), pregame);
    choice->selected(GrulkCharacter{3});  // not claimed: back to the collection
    loop.RunFrames(60);
    EXPECT_EQ(main.PresentedController(), nullptr);
    EXPECT_EQ(main.PanelController().PanelIndex(), PanelIndex::GrulkCollection);
    // A single entry proves that the panel was moved to once, with animation, and not first placed
    // instantly.
    EXPECT_EQ(focus, std::vector<std::string>{"1 animated"});

    // The next time the main screen appears it stays where it is.
    main.PanelController().FocusPanel(PanelIndex::Village, true);
    main.OpenPregameScreen();
    loop.RunFrames(40);
    ASSERT_NE(main.PresentedController(), nullptr);
    // Removes the entry that moving to the Village by hand may have left.
    focus.clear();
    // Closed without choosing a character, so a move to the collection could come only from a
    // request left over from the first visit.
    main.PresentedController()->Dismiss(false, {});
    loop.RunFrames(40);
    EXPECT_TRUE(focus.empty()) << "the collection panel is shown once";
    EXPECT_EQ(main.PanelController().PanelIndex(), PanelIndex::Village);
    ExpectInputBackToNormal();
}

TEST_F(PregameMainScreenTest, WhileAChallengeRunsTheMainScreensPregameForcesTheOverlayWithoutAnimating) {
    // Set before the screens are built, so the pregame finds the challenge running from its first
    // moment.
    challenge.active = true;
    auto& main = ShowMainScreen(kStoryboardWithPregame);
    lives.lives = {5, 5, 0, 0, 0};
    main.OpenPregameScreen();
    loop.RunFrames(120);  // past the second the level scene's pregame would wait
    auto* pregame = dynamic_cast<PregameCanvasController*>(main.PresentedController());
    ASSERT_NE(pregame, nullptr);
    auto* overlay = pregame->GetGameObject().GetComponentInChildren<Overlay>();
    ASSERT_NE(overlay, nullptr);
    // The exact list rules out a second initialisation as well as an animation that starts late.
    EXPECT_EQ(overlay->log, std::vector<std::string>{"init forced"});
}

}  // namespace
