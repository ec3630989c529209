// The popups that end a level, in a real storyboard over a plain level root: the level-complete
// popup's two conditions and its edge, the result popup's counters, star timeline and close, the
// time-up popup's offer and the retry popup's three ways out.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "foundation/audio/PlayAudioVictoryStarSignal.hpp"
#include "foundation/audio/StopAudioEventSignal.hpp"
#include "level/signals/DesperateBuyOfferSignal.hpp"
#include "level/signals/LevelResultPopupClosedSignal.hpp"
#include "level/signals/LevelResultScreenStateEnteredSignal.hpp"
#include "level/signals/LevelResultsSignal.hpp"
#include "level/signals/RetryPopupCancelledSignal.hpp"
#include "level/signals/RetryPopupOpenedSignal.hpp"
#include "level_ui/popups/LevelCompletePopupCanvasController.hpp"
#include "level_ui/popups/LevelPopupInterfaces.hpp"
#include "level_ui/popups/LevelResultPopupCanvasController.hpp"
#include "level_ui/popups/RetryPopupCanvasController.hpp"
#include "level_ui/popups/TimeUpPopupCanvasController.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/render/ShadowProjector.hpp"
#include "platform/ui/Graphic.hpp"
#include "tests/level/FixedGrulkSelection.hpp"
#include "ui/sequences/SequenceViews.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "tests/ui/framework/ScreenFrameFixture.hpp"
#include "ui/framework/ChildPath.hpp"
#include "ui/framework/DisplayWidgets.hpp"
#include "ui/metagame/IPregameRetryMode.hpp"

namespace {

namespace fw = qb::ui::framework;
namespace lu = kq::qb::level_ui;
namespace signals = kq::lib::bubbleshooter::signals;
namespace audio = kq::lib::audio;
using kq::qb::bubbleshooter::DesperateBuyType;

// Fills the level's place at the bottom of the storyboard. It needs no behaviour, since the tests
// only start transitions from it and look at what is presented above it.
class LevelRoot : public fw::BaseCanvasController {};
// Takes the place of the continue offer and keeps the type it was set up with. The optional stays
// empty until Setup is called, so a missing call can't pass for a real type.
class Offer : public fw::BaseCanvasController, public lu::IDesperateBuyPopup {
public:
    void Setup(DesperateBuyType t) override { type = t; }
    std::optional<DesperateBuyType> type;
};
// Takes the place of the pregame screen and keeps the retry flag. An empty optional compares
// unequal to true, so the check in the retry tests fails if Setup never ran.
class Pregame : public fw::BaseCanvasController, public qb::ui::metagame::IPregameRetryMode {
public:
    void Setup(bool retry) override { retryMode = retry; }
    std::optional<bool> retryMode;
};

// Three sets of names here must agree with the code below: the controller names with those
// registered in the fixture, the templates "result" and "retry" with the object names the build
// hook looks for, and the edge ids with those passed to PerformTransitionWithIdentifier.
const char* kEndScreens = R"({
  "name": "Level", "initial": "Bubbleshooter",
  "screens": [
    {"name": "Bubbleshooter", "controller": "Test.Root", "template": "level"},
    {"name": "LevelComplete", "controller": "KQ.QB.UI.LevelCompletePopupCanvasController", "template": "complete"},
    {"name": "LevelResult", "controller": "KQ.QB.UI.LevelResultPopupCanvasController", "template": "result"},
    {"name": "TimeUp", "controller": "KQ.QB.UI.TimeUpPopupCanvasController", "template": "timeup"},
    {"name": "DesperateBuy", "controller": "Test.Offer", "template": "offer"},
    {"name": "Retry", "controller": "KQ.QB.UI.RetryPopupCanvasController", "template": "retry"},
    {"name": "Pregame", "controller": "Test.Pregame", "template": "pregame"}
  ],
  "edges": [
    {"id": "Bubbleshooter->LevelComplete", "from": "Bubbleshooter", "to": "LevelComplete"},
    {"id": "Bubbleshooter->TimeUp", "from": "Bubbleshooter", "to": "TimeUp"},
    {"id": "Bubbleshooter->DesperateBuy", "from": "Bubbleshooter", "to": "DesperateBuy"},
    {"id": "LevelComplete->LevelResult", "from": "LevelComplete", "to": "LevelResult"},
    {"id": "TimeUp->DesperateBuy", "from": "TimeUp", "to": "DesperateBuy"},
    {"id": "DesperateBuy->Retry", "from": "DesperateBuy", "to": "Retry"},
    {"id": "Retry->Pregame", "from": "Retry", "to": "Pregame"}
  ]
})";

// The character renderer as the result popup drives it: the spawns it was asked for.
class RecordingRenderer final : public ::qb::ui::sequences::IGrulk3DRenderer {
public:
    // Keeps a reference only, so the transform has to outlive the renderer's use. The fixture
    // passes the transform of the "Grulk" object it has just created.
    explicit RecordingRenderer(engine::Transform& transform) : transform_(transform) {}
    // Records the request without drawing anything. A popup that spawned twice would leave two
    // entries and fail the comparison with the expected list.
    void Spawn(kq::qb::bubbleshooter::GrulkCharacter character, kq::qb::bubbleshooter::GrulkAnimationParameters trigger) override {
        spawns.emplace_back(character, trigger);
    }
    engine::Transform& RendererTransform() override { return transform_; }
    void SetAnimationTrigger(kq::qb::bubbleshooter::GrulkAnimationParameters trigger) override { triggers.push_back(trigger); }
    std::vector<std::pair<kq::qb::bubbleshooter::GrulkCharacter, kq::qb::bubbleshooter::GrulkAnimationParameters>> spawns;
    std::vector<kq::qb::bubbleshooter::GrulkAnimationParameters> triggers;

private:
    engine::Transform& transform_;
};

// The result popup's timings under test; the layout's own values are longer.
struct Timings {
    float start = 0.25f;  // delayBeforeAnimationStart
    // These go to the result popup as the delay after the score animation, the delay between stars
    // and the shrink time, in that order. StarTimeline replaces all three for each row.
    float a = 0.5f, b = 0.2f, s = 0.3f;
    float grow = 0.4f;
    // Used for the score and the collectibles alike, so both counters end at the same moment, 1.25
    // s after the popup opens with the values here.
    float score = 1.0f;
    float autoClose = 1.0f;
};

class EndScreens : public ::testing::Test, protected frametest::ProjectServices, protected navtest::Navigation {
protected:
    EndScreens() {
        DeclareAll(bus);
        // Starts and stops go into one list with a prefix, so a test can check their order as well
        // as their number.
        bus.Subscribe<audio::PlayAudioEventSignal>(this, [this](const audio::PlayAudioEventSignal& s) { sounds.push_back("play " + s.AudioEventId()); });
        bus.Subscribe<audio::StopAudioEventSignal>(this, [this](const audio::StopAudioEventSignal& s) { sounds.push_back("stop " + s.AudioEventId()); });
        bus.Subscribe<audio::PlayAudioVictoryStarSignal>(this, [this](const audio::PlayAudioVictoryStarSignal& s) {
            victoryStars.push_back(s.StarIndex());
        });
        bus.Subscribe<signals::LevelResultPopupClosedSignal>(this, [this] { ++resultClosed; });
        bus.Subscribe<signals::RetryPopupOpenedSignal>(this, [this] { ++retryOpened; });
        bus.Subscribe<signals::RetryPopupCancelledSignal>(this, [this] { ++retryCancelled; });
        // Registered before the storyboard is made, under the controller names its description
        // uses. The real popups supply their own names through FullName.
        registry.Register<LevelRoot>("Test.Root");
        registry.Register<Offer>("Test.Offer");
        registry.Register<Pregame>("Test.Pregame");
        registry.Register<lu::LevelCompletePopupCanvasController>(lu::LevelCompletePopupCanvasController::FullName);
        registry.Register<lu::LevelResultPopupCanvasController>(lu::LevelResultPopupCanvasController::FullName);
        registry.Register<lu::TimeUpPopupCanvasController>(lu::TimeUpPopupCanvasController::FullName);
        registry.Register<lu::RetryPopupCanvasController>(lu::RetryPopupCanvasController::FullName);
        // Gives a screen's object the children that its layout would hold. It is told apart by
        // template name; the others need no children here.
        build = [this](engine::GameObject& object) {
            if (object.Name() == "result") BuildResult(object);
            if (object.Name() == "retry") {
                // The retry test looks its buttons up by the paths "Frame/Retry" and
                // "Frame/Cancel", so these names and this nesting have to stay.
                auto& frame = scenes.CreateObject("Frame", object.GetTransform());
                for (const char* name : {"Retry", "Cancel"}) scenes.CreateObject(name, frame.GetTransform()).AddComponent<ui::Button>();
            }
        };
        // Hands each popup its dependencies when its component is added, and keeps a pointer for
        // the tests. The cast picks the matching type, and a component that matches none is left
        // alone.
        inject = [this](engine::Component& added) {
            if (auto* complete = dynamic_cast<lu::LevelCompletePopupCanvasController*>(&added)) {
                complete->Construct(bus, &recorder);
                // The local variable hides the member of the same name, so the member has to be
                // reached through this.
                this->complete = complete;
            }
            if (auto* result = dynamic_cast<lu::LevelResultPopupCanvasController*>(&added)) SetUpResult(*result);
            if (auto* timeUp = dynamic_cast<lu::TimeUpPopupCanvasController*>(&added)) timeUp->Construct(bus);
            if (auto* retry = dynamic_cast<lu::RetryPopupCanvasController*>(&added)) {
                // Loading the metagame is replaced by a counter, so leaving a level can be checked
                // without changing scenes.
                retry->Construct(bus, [this] { ++metagameLoads; }, handler.get());
            }
            if (auto* offer = dynamic_cast<Offer*>(&added)) offers.push_back(offer);
            if (auto* pregame = dynamic_cast<Pregame*>(&added)) this->pregame = pregame;
        };
        // The recorder listens before any popup exists, which lets a result that arrives early
        // still reach the level-complete popup later.
        recorder.Initialize();
        levelBoard = &MakeStoryboard(kEndScreens);
        levelBoard->PresentInitial();
        root = dynamic_cast<LevelRoot*>(levelBoard->InitialController());
        Frames(3);
    }

    // Must run before the constructor's first Subscribe, and covers the signals that the tests
    // fire as well as those that the popups send.
    static void DeclareAll(di::SignalBus& b) {
        b.DeclareSignal<signals::LevelResultsSignal>();
        b.DeclareSignal<signals::LevelResultScreenStateEnteredSignal>();
        b.DeclareSignal<signals::LevelResultPopupClosedSignal>();
        b.DeclareSignal<signals::DesperateBuyOfferSignal>();
        b.DeclareSignal<signals::RetryPopupOpenedSignal>();
        b.DeclareSignal<signals::RetryPopupCancelledSignal>();
        b.DeclareSignal<audio::PlayAudioEventSignal>();
        b.DeclareSignal<audio::StopAudioEventSignal>();
        b.DeclareSignal<audio::PlayAudioVictoryStarSignal>();
    }

    // Builds the result popup's object tree and remembers the parts. Several parts start in the
    // wrong state on purpose: mouths visible, both counters at "9", the character image enabled
    // the opposite way. A later check then passes only if the popup itself set the value.
    void BuildResult(engine::GameObject& object) {
        auto child = [this](const char* name, engine::GameObject& parent) -> engine::GameObject& {
            return scenes.CreateObject(name, parent.GetTransform());
        };
        stars.clear();
        mouths.clear();
        for (int i = 0; i < 3; ++i) {
            auto& star = child("Star", object);
            stars.push_back(&star.AddComponent<ui::Image>());
            flashes.push_back(&star.AddComponent<fw::ValueSaturation>());
            mouths.push_back(&child("Mouth", star));
            mouths.back()->SetActive(true);  // the controller hides them
        }
        levelLabel = &child("Level", object).AddComponent<ui::Label>();
        score = &child("Score", object).AddComponent<ui::Label>();
        score->SetText("9");
        container = &child("Collectibles", object);
        collected = &child("Counter", *container).AddComponent<ui::Label>();
        collected->SetText("9");
        icon = &child("Icon", *container).AddComponent<ui::Image>();
        engine::GameObject& character = child("Grulk", object);
        grulkImage = &character.AddComponent<ui::RawImage>();
        grulkImage->SetEnabled(!showGrulk);  // the popup must set it
        // Replaced for each result popup that is built, since it refers to the transform of that
        // popup's own character object.
        grulkRenderer = std::make_unique<RecordingRenderer>(character.GetTransform());
        shadow = &child("Shadow", character).AddComponent<render::ShadowProjector>();
    }

    // Connects the popup to the parts made by BuildResult, which therefore has to run first. It
    // also copies in the timings, so changing them after the popup has opened has no effect on it.
    void SetUpResult(lu::LevelResultPopupCanvasController& p) {
        result = &p;
        p.Construct(bus, nullptr, nullptr, &grulkSelection);
        p.showGrulk = showGrulk;
        p.grulkImage = grulkImage;
        p.grulkRenderer = grulkRenderer.get();
        p.grulkShadowProjector = shadow;
        // An unusual colour with four different channels, so the shadow check can't pass by way of
        // a default or swapped channels.
        p.dynamicShadowColor = {0.2f, 0.1f, 0.3f, 0.5f};
        p.stars = stars;
        p.starMouths = mouths;
        p.levelNumberLabel = levelLabel;
        p.scoreCounter = score;
        p.collectibleContainer = container;
        p.collectibleCounter = collected;
        p.collectibleIcon = icon;
        p.delayBeforeAnimationStart = timings.start;
        p.delayAfterScoreAnimationToStarsAnimation = timings.a;
        p.delayBetweenStarsAppearAnimation = timings.b;
        p.starShrinkTime = timings.s;
        p.starGrowTime = timings.grow;
        p.scoreCounterTime = timings.score;
        p.collectiblesCounterTime = timings.score;
        p.delayToRewardsPopupAutoClose = timings.autoClose;
        // A linear shrink moves the scale from its first frame. An ease with a slow start could
        // stay above the 0.999 limit in StarTimeline for a while and make the star seem to start
        // late.
        p.starShrinkEase = tween::Ease::Linear;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.RunFrame();
    }

    // The won level's result arriving, the level-complete popup shown and its label finished.
    lu::LevelCompletePopupCanvasController& ShowComplete() {
        // Uses EXPECT because the function returns a value, and gtest's ASSERT macros work only in
        // functions returning void. The inject hook fills the pointer while the transition creates
        // the popup.
        EXPECT_TRUE(root->PerformTransitionWithIdentifier("Bubbleshooter->LevelComplete"));
        Frames(3);
        EXPECT_NE(complete, nullptr);
        return *complete;
    }
    // Fires both conditions first and finishes the label last, which opens the result popup inside
    // ClosePopup without a further frame. Time in the tests that follow can therefore be counted
    // from the return of this helper.
    void ShowResult(signals::LevelResultsSignal signal) {
        auto& popup = ShowComplete();
        bus.Fire(signal);
        bus.Fire(signals::LevelResultScreenStateEnteredSignal{});
        popup.ClosePopup();
        ASSERT_NE(result, nullptr);
        ASSERT_EQ(OnChain(root, "LevelResult"), result);
    }

    // Made with the scene, before any popup.
    lu::LevelResultsRecorder recorder{bus};
    storyboard::Storyboard* levelBoard = nullptr;
    LevelRoot* root = nullptr;
    Timings timings;
    lu::LevelCompletePopupCanvasController* complete = nullptr;
    lu::LevelResultPopupCanvasController* result = nullptr;
    // Grows by one for each offer screen created, so its size tells how often the offer has been
    // opened.
    std::vector<Offer*> offers;
    Pregame* pregame = nullptr;
    // Read by both BuildResult and SetUpResult, so a test must set it before it opens the result
    // popup.
    bool showGrulk = true;
    test_support::FixedGrulkSelection grulkSelection;
    ui::RawImage* grulkImage = nullptr;
    // The fixture owns the renderer and the popup gets only a plain pointer to it.
    std::unique_ptr<RecordingRenderer> grulkRenderer;
    render::ShadowProjector* shadow = nullptr;
    std::vector<ui::Image*> stars;
    std::vector<fw::ValueSaturation*> flashes;
    std::vector<engine::GameObject*> mouths;
    ui::Label *levelLabel = nullptr, *score = nullptr, *collected = nullptr;
    engine::GameObject* container = nullptr;
    ui::Image* icon = nullptr;
    std::vector<std::string> sounds;
    // Star numbers as the signal carries them, counted from 1, unlike the indices of the star
    // lists above.
    std::vector<int> victoryStars;
    // Plain counts rather than flags, so that a signal sent twice is noticed.
    int resultClosed = 0, retryOpened = 0, retryCancelled = 0, metagameLoads = 0;
};

// ---- the level-complete popup ----

// Each step happens in its own frame; the edge fires only once the label has finished and both
// the result and the result-screen state are in, and then on the frame after the last of them.
enum class Step { Label, Result, State };
// One order of the three steps and its expected outcome. When opensResult is false, opensAfterStep
// and nextFrame play no part.
struct CompleteCase {
    const char* name;
    std::vector<Step> steps;
    bool opensResult;
    // The step after which the result popup may first be found (one frame later when the label
    // finished first).
    int opensAfterStep;
    bool nextFrame;
};

class LevelCompleteOrder : public EndScreens, public ::testing::WithParamInterface<CompleteCase> {};

// Runs the steps one frame apart and checks after each whether the result popup is there, so
// opening too early fails just as opening too late does.
TEST_P(LevelCompleteOrder, OpensTheResultOnceTheLabelHasFinishedAndBothConditionsHold) {
    const CompleteCase& c = GetParam();
    auto& popup = ShowComplete();
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        switch (c.steps[i]) {
            case Step::Label: popup.ClosePopup(); break;
            case Step::Result: bus.Fire(signals::LevelResultsSignal{12, 3, 1234, 0, {}}); break;
            case Step::State: bus.Fire(signals::LevelResultScreenStateEnteredSignal{}); break;
        }
        // In "label first" the steps have indices 0, 1 and 2 and opensAfterStep is 2, so the popup
        // must be absent after Label and Result and present after State. A row that never opens
        // the result is never due.
        const bool due = c.opensResult && static_cast<int>(i) >= c.opensAfterStep;
        // Looks again before a frame has run. When the label finished earlier, the last condition
        // alone must not open the popup within the same call.
        if (due && c.nextFrame) {
            EXPECT_EQ(OnChain(root, "LevelResult"), nullptr) << c.name << ": not in the frame the condition came true";
        }
        Frames(1);
        EXPECT_EQ(OnChain(root, "LevelResult") != nullptr, due) << c.name << " after step " << i;
    }
    // Half a second more, so that a popup opening late in the rows without a result would still be
    // caught.
    Frames(30);
    EXPECT_EQ(OnChain(root, "LevelResult") != nullptr, c.opensResult) << c.name;
    if (c.opensResult) {
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(levelLabel->Text(), "bs_levelcomplete_level_name 12") << "the result popup got the signal";
    } else {
        EXPECT_EQ(OnChain(root, "LevelComplete"), &popup) << "the popup stays on screen";
        EXPECT_TRUE(popup.WaitsForResult());
    }
}

// When the label comes last, the popup opens within that step, so nextFrame is false. When a
// signal comes last, it opens one frame later. The last two rows each leave out one condition and
// have to wait for good.
INSTANTIATE_TEST_SUITE_P(
    Orders, LevelCompleteOrder,
    ::testing::Values(CompleteCase{"answer first", {Step::Result, Step::State, Step::Label}, true, 2, false},
                      CompleteCase{"label first", {Step::Label, Step::Result, Step::State}, true, 2, true},
                      CompleteCase{"label between", {Step::State, Step::Label, Step::Result}, true, 2, true},
                      CompleteCase{"no answer", {Step::Label, Step::State}, false, 0, false},
                      CompleteCase{"no result state", {Step::Result, Step::Label}, false, 0, false}));

// Repeats both things that could open a second result popup: a second result signal and a second
// end of the label. Neither may have an effect.
TEST_F(EndScreens, TheLabelViewsEndClosesThePopupAndTheResultComesOnlyOnce) {
    auto& popup = ShowComplete();
    bus.Fire(signals::LevelResultsSignal{3, 1, 50, 0, {}});
    bus.Fire(signals::LevelResultScreenStateEnteredSignal{});
    bus.Fire(signals::LevelResultsSignal{99, 3, 999, 0, {}});  // ignored: the first result holds
    popup.ClosePopup();
    popup.ClosePopup();
    Frames(5);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(levelLabel->Text(), "bs_levelcomplete_level_name 3");
    int resultPopups = 0;
    // Walks up from the level screen through each presented controller and counts the result
    // screens. Looking up one by name would not reveal a second one above it.
    for (auto* s = static_cast<storyboard::CanvasController*>(root); s != nullptr; s = s->PresentedController()) {
        resultPopups += s->ScreenName() == "LevelResult" ? 1 : 0;
    }
    EXPECT_EQ(resultPopups, 1);
}

// Sends the results before the popup exists, so it can learn of them only from the recorder. The
// label must then show level 5, from the first signal, and not 6.
TEST_F(EndScreens, ConditionsMetBeforeThePopupExistedAreTakenFromTheRecorder) {
    bus.Fire(signals::LevelResultsSignal{5, 2, 80, 0, {}});
    bus.Fire(signals::LevelResultsSignal{6, 3, 90, 0, {}});  // the first result holds
    auto& popup = ShowComplete();
    // One condition is already met here, but availability needs both the result and the
    // result-screen state.
    EXPECT_FALSE(popup.IsLevelResultAvailable()) << "the result-screen state has not come yet";
    bus.Fire(signals::LevelResultScreenStateEnteredSignal{});
    popup.ClosePopup();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(levelLabel->Text(), "bs_levelcomplete_level_name 5");
}

// ---- the level result popup ----

TEST_F(EndScreens, TheResultPopupStartsEmptyAndCountsTheScoreToItsCeiling) {
    // Zero stars, no collectibles and no icon leave only the score count to run, so its sounds and
    // numbers can be checked alone.
    ShowResult(signals::LevelResultsSignal{7, 0, 1234, 0, {}});
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(mouths[i]->ActiveSelf()) << "mouth " << i;
        EXPECT_EQ(stars[i]->Color(), result->emptyStarColor) << "star " << i;
    }
    EXPECT_EQ(score->Text(), "0");
    EXPECT_EQ(collected->Text(), "0");
    EXPECT_FALSE(container->ActiveSelf()) << "no icon, no collectibles";
    EXPECT_EQ(levelLabel->Text(), "bs_levelcomplete_level_name 7");
    // (0.25 + 0.5) * 60 gives 45 frames, the middle of the count, where 1234 should read about
    // 617. The wide limits of 400 and 834 leave room for a few frames' difference, at roughly 20
    // points a frame.
    loop.RunFrames(static_cast<int>((timings.start + timings.score / 2) * 60));
    const int halfway = std::stoi(score->Text());
    EXPECT_GT(halfway, 400);
    EXPECT_LT(halfway, 834);
    // Brings the total to 105 frames, or 1.75 s. That is past the end of the count at 1.25 s but
    // before the popup closes itself at 2.25 s.
    loop.RunFrames(60);
    EXPECT_EQ(score->Text(), "1234") << "the ceiling, never one short";
    // The counting loop starts once, and the stop is sent twice. The exact list also rules out any
    // other sound while the score counts.
    EXPECT_EQ(sounds, (std::vector<std::string>{"play ui_scorecounter_loop", "stop ui_scorecounter_loop", "stop ui_scorecounter_loop"}));
    EXPECT_TRUE(victoryStars.empty()) << "no star runs for 0 stars";
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(stars[i]->GetGameObject().GetTransform().LocalScale().x, 1.0f);
}

// The selected character celebrates, over its shadow, exactly when the layout shows the character
// and a character is selected; the image is shown exactly when the layout says so.
struct CharacterCase {
    // Becomes part of the test's name through the generator below, so it may hold only letters,
    // digits and underscores; the other tables can use spaces because they don't pass it to gtest.
    const char* name;
    bool showGrulk;
    int selected;  // 0: None
    bool spawned;
};
class ResultCharacter : public EndScreens, public ::testing::WithParamInterface<CharacterCase> {};

TEST_P(ResultCharacter, CelebratesWhenShownAndSelected) {
    const CharacterCase& c = GetParam();
    // Set before ShowResult, because opening the popup is what reads the flag and the selection.
    showGrulk = c.showGrulk;
    grulkSelection.Select(static_cast<kq::qb::bubbleshooter::GrulkCharacter>(c.selected), std::nullopt);
    ShowResult(signals::LevelResultsSignal{7, 2, 100, 0, {}});
    EXPECT_EQ(grulkImage->Enabled(), c.showGrulk);
    using Spawn = std::pair<kq::qb::bubbleshooter::GrulkCharacter, kq::qb::bubbleshooter::GrulkAnimationParameters>;
    const std::vector<Spawn> expected = c.spawned ? std::vector<Spawn>{{static_cast<kq::qb::bubbleshooter::GrulkCharacter>(c.selected),
                                                                         kq::qb::bubbleshooter::GrulkAnimationParameters::EnterCelebration}}
                                                  : std::vector<Spawn>{};
    // A spawn needs both the layout flag and a selected character. The list is empty if either is
    // missing, and holds exactly one celebration otherwise.
    EXPECT_EQ(grulkRenderer->spawns, expected);
    EXPECT_EQ(shadow->Enabled(), c.spawned) << "the shadow only under a shown character";
    // The shadow is marked for redrawing once when the character appears, and not at all when
    // there is none.
    EXPECT_EQ(shadow->DirtyMarks(), c.spawned ? 1 : 0);
    if (c.spawned) {
        EXPECT_EQ(shadow->ShadowColor(), (engine::Color{0.2f, 0.1f, 0.3f, 0.5f}));
    }
}

INSTANTIATE_TEST_SUITE_P(EndScreens, ResultCharacter,
                         ::testing::Values(CharacterCase{"ShownAndSelected", true, 3, true},
                                           CharacterCase{"ShownWithNoneSelected", true, 0, false},
                                           CharacterCase{"HiddenAndSelected", false, 3, false}),
                         [](const ::testing::TestParamInfo<CharacterCase>& info) { return std::string(info.param.name); });

// An icon name in the signal is what makes the collectibles appear; the test above covers the same
// popup without one. The container must be shown, the icon must take the sprite, and the counter
// must reach the full amount.
TEST_F(EndScreens, CollectiblesCountOnlyWithAnIcon) {
    ShowResult(signals::LevelResultsSignal{7, 0, 10, 17, "collectible_cupcake"});
    EXPECT_TRUE(container->ActiveSelf());
    EXPECT_EQ(icon->SpriteName(), "collectible_cupcake");
    // 75 frames for the start delay and the count, plus 3 to spare, which is still well before the
    // automatic close at 135 frames.
    loop.RunFrames(static_cast<int>((timings.start + timings.score) * 60) + 3);
    EXPECT_EQ(collected->Text(), "17");
}

// When each star starts to shrink, counted from Setup (the score count starts after `start`).
struct StarCase {
    float a, b, s;
    std::vector<float> starts;  // after the score count starts
};

class StarTimeline : public EndScreens, public ::testing::WithParamInterface<StarCase> {};

// Watches 240 frames, or 4 s, and notes when each star first shrinks and how white it gets. Once
// all is over, it checks the final state and the order of the star sounds.
TEST_P(StarTimeline, StarsStartShrinkingOnTheirSlotsThenTurnGoldInOrder) {
    const StarCase& c = GetParam();
    timings.autoClose = 10.0f;  // the popup stays while the stars are watched
    timings.a = c.a;
    timings.b = c.b;
    timings.s = c.s;
    ShowResult(signals::LevelResultsSignal{7, 3, 100, 0, {}});
    // -1 means that the star has not been seen shrinking yet, so only the first such frame is kept
    // and a star that never moves fails the check below.
    std::vector<int> firstShrinkFrame(3, -1);
    std::vector<float> peakWhite(3, 0.0f);
    for (int frame = 1; frame <= 240; ++frame) {
        loop.RunFrame();
        for (int i = 0; i < 3; ++i) {
            if (firstShrinkFrame[i] < 0 && stars[i]->GetGameObject().GetTransform().LocalScale().x < 0.999f) firstShrinkFrame[i] = frame;
            // The flash is gone by the end of the run, so its highest value has to be collected on
            // the way.
            peakWhite[i] = std::max(peakWhite[i], flashes[i]->white);
        }
    }
    for (int i = 0; i < 3; ++i) {
        ASSERT_GE(firstShrinkFrame[i], 0) << "star " << i;
        // Turns the frame into seconds and takes off the 0.25 s before the score count. In the
        // first row, star 1 seen at frame 46 gives 0.517 against an expected 0.5, within the one
        // frame allowed.
        const float seen = firstShrinkFrame[i] / 60.0f - timings.start;
        EXPECT_NEAR(seen, c.starts[i], 1.0f / 60.0f + 1e-4f) << "star " << i;
        EXPECT_TRUE(mouths[i]->ActiveSelf()) << "star " << i << " turned gold";
        EXPECT_EQ(stars[i]->Color(), result->filledStarColor) << "star " << i;
        EXPECT_NEAR(stars[i]->GetGameObject().GetTransform().LocalScale().x, 1.0f, 1e-3f) << "star " << i << " grew back";
        EXPECT_GT(peakWhite[i], 0.5f) << "star " << i << " flashed white";
        EXPECT_FLOAT_EQ(flashes[i]->white, 0.0f) << "star " << i << " flash ended";
    }
    EXPECT_EQ(victoryStars, (std::vector<int>{1, 2, 3}));
}

// In these rows each star waits for the longer of its delay and the shrink of the star before it.
// Row one: 0.5 beats 0.3, then 0.3 beats 0.2, giving 0.8. Row two: the delay of 0.4 is longer,
// giving 0.9. Row three: no first delay, so the shrink sets both gaps and gives 0.3 and 0.6.
INSTANTIATE_TEST_SUITE_P(Slots, StarTimeline,
                         ::testing::Values(StarCase{0.5f, 0.2f, 0.3f, {0.0f, 0.5f, 0.8f}},
                                           StarCase{0.5f, 0.4f, 0.3f, {0.0f, 0.5f, 0.9f}},
                                           StarCase{0.0f, 0.2f, 0.3f, {0.0f, 0.3f, 0.6f}}));

TEST_F(EndScreens, OnlyTheResultsStarsTurnGold) {
    // Keeps the popup open beyond the 4 s watched here, so that a third star would have time to
    // show itself.
    timings.autoClose = 10.0f;
    ShowResult(signals::LevelResultsSignal{7, 2, 100, 0, {}});
    loop.RunFrames(240);
    EXPECT_EQ(victoryStars, (std::vector<int>{1, 2}));
    EXPECT_FALSE(mouths[2]->ActiveSelf());
    EXPECT_EQ(stars[2]->Color(), result->emptyStarColor);
}

TEST_F(EndScreens, AfterTheAutoCloseDelayEveryPopupGoesAndTheClosedSignalFiresOnce) {
    // A single star is done after 0.25 + 0.3 + 0.4 = 0.95 s, before the score count ends at 1.25
    // s. With three stars the sequence would outlast the count and move the closing time.
    ShowResult(signals::LevelResultsSignal{7, 1, 100, 0, {}});
    // The sequence ends with the score count (1.25 s); the close comes 1 s later.
    loop.RunFrames(static_cast<int>((timings.start + timings.score + timings.autoClose) * 60) - 6);
    // 129 frames have run, six short of the 135 at which the close is due.
    EXPECT_EQ(resultClosed, 0) << "not before the delay";
    EXPECT_NE(OnChain(root, "LevelResult"), nullptr);
    loop.RunFrames(60);
    EXPECT_EQ(resultClosed, 1);
    EXPECT_EQ(root->PresentedController(), nullptr) << "every popup down to the level screen has gone";
    // Two more seconds, to show that the closed signal is not sent again once the popups have
    // gone.
    loop.RunFrames(120);
    EXPECT_EQ(resultClosed, 1);
}

// ---- the time-up popup ----

TEST_F(EndScreens, TimeUpOpensTheOfferForExtraTimeAndItsSubscriptionEndsWithIt) {
    ASSERT_TRUE(root->PerformTransitionWithIdentifier("Bubbleshooter->TimeUp"));
    Frames(3);
    EXPECT_TRUE(offers.empty()) << "the popup waits for the level's offer";
    // The offer signal, not the popup's own appearance, moves it along its edge to the offer
    // screen.
    bus.Fire(signals::DesperateBuyOfferSignal{});
    Frames(3);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers.front()->type, DesperateBuyType::TimeExtender) << "extra time, never extra bubbles";
    // The popups go (the continue offer's refusal or acceptance) and a later level asks again.
    auto* timeUp = OnChain(root, "TimeUp");
    ASSERT_NE(timeUp, nullptr);
    ASSERT_TRUE(timeUp->Dismiss(false, {}));
    Frames(3);
    ASSERT_EQ(OnChain(root, "TimeUp"), nullptr);
    // Sent with no time-up popup on screen. The list of offers grows whenever an offer screen is
    // created, so a size of 1 proves that the dismissed popup did not react.
    bus.Fire(signals::DesperateBuyOfferSignal{});
    Frames(3);
    EXPECT_EQ(offers.size(), 1u) << "a dismissed time-up popup no longer answers";
}

// ---- the retry popup ----

enum class Leave { CancelButton, BackButton, RetryButton };
// The expected effects of one way out: cancel signals sent, metagame loads asked for, and whether
// the pregame screen opened in retry mode.
struct RetryCase {
    const char* name;
    Leave leave;
    int cancelled;
    int metagameLoads;
    bool pregameInRetryMode;
};

class RetryWays : public EndScreens, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(RetryWays, TheRetryPopupEndsTheLevelAndLeadsToTheMetagameOrThePregame) {
    const RetryCase& c = GetParam();
    // The retry popup can be reached only through the offer, since the storyboard has no edge to
    // it from the level screen.
    ASSERT_TRUE(root->PerformTransitionWithIdentifier("Bubbleshooter->DesperateBuy"));
    Frames(3);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(retryOpened, 0);
    ASSERT_TRUE(offers.front()->PerformTransitionWithIdentifier("DesperateBuy->Retry"));
    EXPECT_EQ(retryOpened, 1) << "as it starts to appear";
    Frames(3);
    auto* retry = dynamic_cast<lu::RetryPopupCanvasController*>(OnChain(root, "Retry"));
    ASSERT_NE(retry, nullptr);
    // Turned off after the popup has appeared, so the final check for the retry button proves that
    // leaving turns it on again, and not only appearing.
    handler->SetActive(false);
    Frames(1);
    EXPECT_EQ(retryOpened, 1);
    switch (c.leave) {
        case Leave::CancelButton:
            fw::FindChildComponent<ui::Button>(retry->GetGameObject(), "Frame/Cancel")->Click();
            // A second click while the popup is on its way out must not cancel again; the row
            // still expects one signal and one load.
            fw::FindChildComponent<ui::Button>(retry->GetGameObject(), "Frame/Cancel")->Click();
            break;
        case Leave::BackButton: retry->Dismiss(); break;
        case Leave::RetryButton: fw::FindChildComponent<ui::Button>(retry->GetGameObject(), "Frame/Retry")->Click(); break;
    }
    Frames(3);
    EXPECT_EQ(retryCancelled, c.cancelled) << c.name;
    EXPECT_EQ(metagameLoads, c.metagameLoads) << c.name;
    // The pregame pointer stays null for the two ways that cancel, so it is tested before the flag
    // is read.
    EXPECT_EQ(pregame != nullptr && pregame->retryMode == true, c.pregameInRetryMode) << c.name;
    EXPECT_EQ(retryOpened, 1) << c.name;
    if (c.leave == Leave::RetryButton) {
        EXPECT_TRUE(handler->IsButtonInputHandled()) << "back button on again as it goes";
    }
}

// Cancelling by button or by dismissal has the same effect: one signal, one metagame load and no
// pregame. Retrying is no cancellation, so it leaves both counts at 0.
INSTANTIATE_TEST_SUITE_P(Ways, RetryWays,
                         ::testing::Values(RetryCase{"cancel", Leave::CancelButton, 1, 1, false},
                                           RetryCase{"back", Leave::BackButton, 1, 1, false},
                                           RetryCase{"retry", Leave::RetryButton, 0, 0, true}));

TEST_F(EndScreens, TheRetryPopupTurnsTheBackButtonOnOnceItHasAppeared) {
    ASSERT_TRUE(root->PerformTransitionWithIdentifier("Bubbleshooter->DesperateBuy"));
    Frames(3);
    // Turned off before the popup opens, so that the check at the end can pass only if the popup's
    // appearance turned it on.
    handler->SetActive(false);
    ASSERT_TRUE(offers.front()->PerformTransitionWithIdentifier("DesperateBuy->Retry"));
    Frames(3);
    EXPECT_TRUE(handler->IsButtonInputHandled());
}

}  // namespace
