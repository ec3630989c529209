// The meta widgets: the chapter bar's fill and completion (and its data kept across scenes),
// the chapter card's lock and highlight, and the village camera's limits and movement.
#include <cmath>
#include <map>
#include <set>

#include "platform/ui/RectTransform.hpp"
#include "tests/ui/hud/HudFixture.hpp"
#include "ui/doobering/GameObjectDataStorage.hpp"
#include "ui/framework/signals/NoGameObjectDataFoundSignal.hpp"
#include "ui/hud/CameraView.hpp"
#include "ui/hud/ChapterElementView.hpp"
#include "ui/metagame/MetagameSignals.hpp"
#include "ui/hud/ChapterProgressView.hpp"
#include "ui/hud/LevelDifficultyTagController.hpp"
#include "ui/hud/UiExtensions.hpp"

namespace {

using namespace hudtest;
using namespace qb::ui::metagame;
using kq::qb::bubbleshooter::GrulkCharacter;


// Keeps the claimed set apart from the counts, so a test can claim a character whose count is
// still short of its goal.
class Collection final : public IGrulksCollectionService {
public:
    // Returns null for a character without an entry. The pointer leads into the map, whose entries
    // keep their address when others are added, so it holds until that entry is erased.
    const Grulk* GetGrulk(GrulkCharacter character) const override {
        const auto found = grulks.find(character);
        return found == grulks.end() ? nullptr : &found->second;
    }
    bool IsClaimed(GrulkCharacter character) const override { return claimed.count(character) > 0; }
    std::map<GrulkCharacter, Grulk> grulks;
    std::set<GrulkCharacter> claimed;
};

// Declares the signals and starts counting the filled signal before a bar exists, so one sent
// during setup would be counted too.
class ChapterBarTest : public HudFixture {
protected:
    ChapterBarTest() {
        bus.DeclareSignal<ChapterProgressBarFilledSignal>();
        bus.DeclareSignal<qb::ui::framework::NoGameObjectDataFoundSignal>();
        bus.Subscribe<ChapterProgressBarFilledSignal>(this, [this] { ++filled; });
        collection.grulks[character] = Grulk{character, 4, 5};
    }
    // Wires the bar while its object is inactive, then activates it and runs one frame. The labels
    // and counters belong to the fixture, so a second bar in the same test writes to the same
    // text.
    ChapterProgressView& MakeBar(bool withStorage = false) {
        auto& object = scenes.CreateObject("ChapterBar");
        object.SetActive(false);
        auto& view = object.AddComponent<ChapterProgressView>();
        auto& sliderObject = scenes.CreateObject("Slider");
        auto& rect = sliderObject.AddComponent<::ui::RectTransform>();
        rect.SetSizeDelta({200.0f, 20.0f});
        view.chapterCharacterProgressSlider = &sliderObject.AddComponent<::ui::Slider>();
        view.characterProgressContainer = &scenes.CreateObject("Progress");
        view.characterCollectedContainer = &scenes.CreateObject("Collected");
        view.chapterCharacterProgressText = &text;
        view.Construct(collection, nullptr, bus);
        // The storage goes on the same object after the view is constructed and before activation,
        // so restored data reaches a view that is ready to show it.
        if (withStorage) object.AddComponent<qb::ui::doobering::GameObjectDataStorage>().Construct(bus);
        object.SetActive(true);
        loop.RunFrame();
        return view;
    }
    // Looks at both containers: a view that showed the collected look without hiding the progress
    // would not count as collected.
    static bool Collected(const ChapterProgressView& view) {
        return view.characterCollectedContainer->ActiveSelf() && !view.characterProgressContainer->ActiveSelf();
    }

    GrulkCharacter character = static_cast<GrulkCharacter>(3);
    Collection collection;
    Label text;
    int filled = 0;
};

TEST_F(ChapterBarTest, FillIsTheCollectedShareAndFullWithNothingToOpen) {
    struct Case {
        int collected, toOpen;
        float fill;
    };
    // 4 of 5 is 0.8. A goal of zero or less counts as full instead of being divided by: 0/0 would
    // be NaN and 2/-1 would be -2.
    for (const Case c : {Case{4, 5, 0.8f}, Case{0, 5, 0.0f}, Case{5, 5, 1.0f}, Case{0, 0, 1.0f}, Case{2, -1, 1.0f}}) {
        SCOPED_TRACE(c.toOpen);
        EXPECT_FLOAT_EQ(ChapterProgressView::Fill(c.collected, c.toOpen), c.fill);
    }
    auto& view = MakeBar();
    view.UpdateView(character, 0, 0);
    // Goes through the whole view, not just Fill, because a NaN could also reach the slider there.
    // The text still shows the raw counts, "0/0".
    EXPECT_FALSE(std::isnan(view.chapterCharacterProgressSlider->Value()));
    EXPECT_FLOAT_EQ(view.chapterCharacterProgressSlider->Value(), 1.0f);
    EXPECT_TRUE(Collected(view));
    EXPECT_EQ(text.text, "0/0");
}

// Follows one increment from 4/5 to 5/5. Text and increment callback react at once, while the
// switch to the collected look, the completion callback and the signal wait for the end of the
// slider's animation.
TEST_F(ChapterBarTest, FourOfFivePlusOneFillsThenSwitchesAndSignalsAfterTheAnimation) {
    auto& view = MakeBar();
    view.UpdateView(character, 4, 5);
    EXPECT_EQ(text.text, "4/5");
    EXPECT_FALSE(Collected(view));
    EXPECT_FLOAT_EQ(view.chapterCharacterProgressSlider->Value(), 0.8f);
    int increments = 0, completes = 0;
    view.onSetProgressIncrement = [&] { ++increments; };
    view.onSetProgressComplete = [&] { ++completes; };
    view.IncrementProgress();
    // Read before a frame runs, so the text does not wait for the slider.
    EXPECT_EQ(text.text, "5/5");
    EXPECT_EQ(increments, 1);
    // At 0.2 seconds the animation must still be running; the further 0.15 below bring the total
    // to 0.35, by which time it must have ended. A changed duration has to stay between the two or
    // these numbers must move with it.
    RunSeconds(0.2);
    EXPECT_FALSE(Collected(view));
    EXPECT_EQ(filled, 0);
    RunSeconds(0.15);
    EXPECT_TRUE(Collected(view));
    // Exactly one signal for the fill, although several frames have passed in the meantime.
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_NEAR(view.chapterCharacterProgressSlider->Value(), 1.0f, 1e-4f);

    // A claimed character shows the collected look whatever the count.
    collection.claimed.insert(character);
    // 1 of 5 would fill only a fifth of the bar, so the collected look can come only from the
    // claim.
    view.UpdateView(character, 1, 5);
    EXPECT_TRUE(Collected(view));
}

TEST_F(ChapterBarTest, TheBarsDataIsKeptForTheNextScene) {
    // The cache is static and outlives scenes and fixtures. It is cleared here so that data from
    // another test cannot be restored into the first bar, and again at the end so that this data
    // does not reach a later one.
    qb::ui::doobering::GameObjectDataStorage::ClearCache();
    auto& first = MakeBar(true);
    // 2 and 6 differ from the 4 and 5 in the collection, so the text of the next bar proves that
    // it came from the cache.
    first.UpdateView(character, 2, 6);
    // The destroy and the frame after it stand for leaving the scene. The reference to the first
    // bar must not be used from here on.
    scenes.Destroy(first.GetGameObject());
    loop.RunFrame();
    auto& next = MakeBar(true);
    // No UpdateView call is made on the second bar: activation and its first frame have to bring
    // the data back.
    EXPECT_EQ(next.ViewData(), (ChapterProgressViewData{character, 2, 6}));
    EXPECT_EQ(text.text, "2/6");
    qb::ui::doobering::GameObjectDataStorage::ClearCache();
}

class ChapterCardTest : public HudFixture {};

// Both ends of the range belong to the chapter: levels 10 and 19 are highlighted, 5 is still
// locked and 20 is neither locked nor highlighted.
TEST_F(ChapterCardTest, LockBeforeTheChapterHighlightInsideItAndTheTexts) {
    struct Case {
        int currentLevel;
        bool locked, highlighted;
    };
    // The chapter index counts from 0, so index 1 reads "Chapter 2" on the card.
    ChapterConfiguration chapter{1, "mg_chapter_name_2", "chapter_art"};
    ChapterProgressionConfiguration progression;
    progression.LevelFrom = 10;
    progression.LevelTo = 19;
    for (const Case c : {Case{5, true, false}, Case{12, false, true}, Case{10, false, true}, Case{19, false, true},
                         Case{20, false, false}}) {
        SCOPED_TRACE(c.currentLevel);
        auto& object = scenes.CreateObject("Card");
        auto& view = object.AddComponent<ChapterElementView>();
        Label number, name, levels;
        view.lockContainer = &scenes.CreateObject("Lock");
        view.activeHighlightPanel = &scenes.CreateObject("Highlight");
        view.completedPanel = &scenes.CreateObject("Completed");
        view.chapterNumberText = &number;
        view.chapterNameText = &name;
        view.levelsText = &levels;
        // The lookup uses at, so a key outside these three throws and fails the test instead of
        // giving an empty text.
        view.Construct([](const std::string& key) {
            static const std::map<std::string, std::string> phrases{
                {"mg_chapters_chapter", "Chapter"}, {"mg_chapters_level", "Levels"}, {"mg_chapter_name_2", "Mossy Hollow"}};
            return phrases.at(key);
        });
        view.Setup(chapter, progression, c.currentLevel);
        EXPECT_EQ(view.lockContainer->ActiveSelf(), c.locked);
        EXPECT_EQ(view.activeHighlightPanel->ActiveSelf(), c.highlighted);
        // Holds for level 20 as well: being past the chapter does not show the completed panel,
        // which appears only once the completed animation is triggered.
        EXPECT_FALSE(view.completedPanel->ActiveSelf());
        EXPECT_EQ(number.text, "Chapter 2");
        EXPECT_EQ(name.text, "Mossy Hollow");
        EXPECT_EQ(levels.text, "Levels 10 - 19");
        // The panels swap within the call, with no frame in between, whatever state the card was
        // in.
        view.TriggerCompletedAnimation();
        EXPECT_FALSE(view.activeHighlightPanel->ActiveSelf());
        EXPECT_TRUE(view.completedPanel->ActiveSelf());
    }
}

TEST_F(ChapterCardTest, UnlockPlaysTheLockAndFadesTheBackgroundOverOneAndAQuarterSeconds) {
    auto& object = scenes.CreateObject("Card");
    auto& view = object.AddComponent<ChapterElementView>();
    view.activeHighlightPanel = &scenes.CreateObject("Highlight");
    // Switched off first, so that the check below shows that the unlock turned it on.
    view.activeHighlightPanel->SetActive(false);
    view.lockPanelView = &scenes.CreateObject("Lock").AddComponent<LockPanelView>();
    auto& backgroundObject = scenes.CreateObject("Background");
    backgroundObject.AddComponent<::ui::RectTransform>();
    view.lockedPanelBackground = &backgroundObject.AddComponent<::ui::Image>();
    view.TriggerUnlockedAnimation();
    EXPECT_EQ(view.lockPanelView->UnlockAnimations(), 1);
    EXPECT_TRUE(view.activeHighlightPanel->ActiveSelf());
    // Half of the 1.25 seconds, so a linear fade from 1 stands at 0.5. A frame of a sixtieth of a
    // second moves it by about 0.013, which the tolerance of 0.02 covers.
    RunSeconds(0.625);
    EXPECT_NEAR(view.lockedPanelBackground->Color().a, 0.5f, 0.02f);
    // Brings the total to 1.325 seconds, past the end of the fade, where the alpha has to be
    // exactly 0.
    RunSeconds(0.7);
    EXPECT_FLOAT_EQ(view.lockedPanelBackground->Color().a, 0.0f);
}

class CameraTest : public HudFixture {
protected:
    // The position is set before the component is added and activated, because the camera takes
    // its first target and its rail from where it stands.
    CameraView& MakeCamera(engine::Vector3 at) {
        auto& object = scenes.CreateObject("Camera");
        object.SetActive(false);
        object.GetTransform().SetPosition(at);
        auto& camera = object.AddComponent<CameraView>();
        object.SetActive(true);
        return camera;
    }
};

// Checks the target alone: no frame runs here, so the camera itself does not move. A new camera at
// the same place is made for each row, since the actions change its limits and target.
TEST_F(CameraTest, TargetOperationsHoldTheTargetBetweenTheVerticalLimits) {
    struct Case {
        const char* name;
        std::function<void(CameraView&)> act;
        engine::Vector3 target;
    };
    // A move adds to the target and then clamps y alone: 2 + 20 becomes 8, while x and z keep the
    // full step. Until limits are set, y is held at the starting 2. SetTargetPosition skips the
    // clamp, so 30 stays until ContainCameraTargetInBounds brings it to 8. ReturnToRail restores x
    // and z to 1 and -10 and also clamps y, from -9 to -4.
    const std::vector<Case> cases{
        {"no freedom before the limits are set", [](CameraView& c) { c.MoveTargetPosition({0, 3, 0}); }, {1, 2, -10}},
        {"moved above the top", [](CameraView& c) { c.SetVerticalScrollBorders(8, -4); c.MoveTargetPosition({0, 20, 0}); }, {1, 8, -10}},
        {"moved below the bottom", [](CameraView& c) { c.SetVerticalScrollBorders(8, -4); c.MoveTargetPosition({2, -20, 0}); }, {3, -4, -10}},
        {"moved inside", [](CameraView& c) { c.SetVerticalScrollBorders(8, -4); c.MoveTargetPosition({0, 3, 1}); }, {1, 5, -9}},
        {"set without a clamp", [](CameraView& c) { c.SetVerticalScrollBorders(8, -4); c.SetTargetPosition({0, 30, 0}); }, {0, 30, 0}},
        {"contained after a set", [](CameraView& c) { c.SetVerticalScrollBorders(8, -4); c.SetTargetPosition({0, 30, 0}); c.ContainCameraTargetInBounds(); }, {0, 8, 0}},
        {"back to the rail", [](CameraView& c) { c.SetVerticalScrollBorders(8, -4); c.SetTargetPosition({5, -9, 4}); c.ReturnToRail(); }, {1, -4, -10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& camera = MakeCamera({1, 2, -10});
        c.act(camera);
        EXPECT_EQ(camera.cameraTarget, c.target);
    }
}

TEST_F(CameraTest, TheCameraGlidesToItsTargetAtMostThirtyFiveUnitsASecondAndReportsItsDepth) {
    auto& camera = MakeCamera({0, 0, 0});
    std::vector<float> depths;
    camera.OnCameraDepthChanged = [&](float d) { depths.push_back(d); };
    // Far enough that the speed limit decides: 30 frames at 35 units a second cover at most 17.5
    // of the 100 units.
    camera.SetTargetPosition({0, 0, -100});
    float previous = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        loop.RunFrame();
        const float z = camera.GetGameObject().GetTransform().Position().z;
        // The limit per frame is 35 / 60, about 0.583 units, with a little room for float
        // rounding.
        EXPECT_LE(previous - z, 35.0f / 60.0f + 1e-3f) << frame;
        previous = z;
    }
    ASSERT_FALSE(depths.empty());
    // The depth is the distance along negative z divided by 20 and held between 0 and 1, so z =
    // -10 would report 0.5.
    EXPECT_NEAR(depths.back(), std::clamp(-previous / 20.0f, 0.0f, 1.0f), 1e-5f);

    // A short move settles on the target within a second and then stops reporting.
    auto& near = MakeCamera({0, 0, 0});
    // Counted apart from the first camera, which is still on its way to -100 and goes on reporting
    // during these frames.
    int reports = 0;
    near.OnCameraDepthChanged = [&](float) { ++reports; };
    near.SetTargetPosition({0, 0, -1});
    RunSeconds(1.5);
    EXPECT_NEAR(near.GetGameObject().GetTransform().Position().z, -1.0f, 0.03f);
    // Taken once the camera has settled; half a second more must add no report, so a camera at
    // rest stays silent.
    const int settled = reports;
    RunSeconds(0.5);
    EXPECT_EQ(reports, settled);
}

// The list holds a null entry between two objects. It has to be skipped, and the object after it
// still has to change.
TEST(UiExtensionsTest, SetActiveShowsOrHidesEveryObject) {
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    // This test has no fixture, so it registers and loads a scene itself and runs a frame before
    // creating objects in it.
    scenes.RegisterScene("s", 0, {});
    scenes.LoadScene("s", engine::LoadSceneMode::Additive);
    loop.RunFrame();
    std::vector<engine::GameObject*> objects{&scenes.CreateObject("a"), nullptr, &scenes.CreateObject("b")};
    qb::ui::extensions::SetActive(objects, false);
    EXPECT_FALSE(objects[0]->ActiveSelf());
    EXPECT_FALSE(objects[2]->ActiveSelf());
    qb::ui::extensions::SetActive(objects, true);
    EXPECT_TRUE(objects[0]->ActiveSelf());
    EXPECT_TRUE(objects[2]->ActiveSelf());
}

}  // namespace

namespace {

// The tests steer the tag through the difficulty in the model; the other answers are fixed.
class Progress final : public kq::qb::level::IFunnelProgressProvider {
public:
    int CurrentLevel() const override { return 0; }
    std::shared_ptr<const kq::qb::level::LevelModel> CurrentLevelModel() const override { return model; }
    bool HasReachedFunnelEnd() const override { return false; }
    Modifiers GetLevelModifiers(const Modifiers& active) const override { return active; }
    std::shared_ptr<kq::qb::level::LevelModel> model = std::make_shared<kq::qb::level::LevelModel>();
};

// Records which template was asked for and returns a plain object instead of building the
// template. The comparison is by address, so the templates must outlive the check.
class Templates final : public kq::lib::utils::ITemplateFactory {
public:
    explicit Templates(engine::SceneManager& scenes) : scenes_(scenes) {}
    engine::GameObject& Instantiate(const engine::Template& prefab, engine::Vector3, engine::Quaternion,
                                    engine::Transform* parent) override {
        made.push_back(&prefab);
        auto& object = scenes_.CreateObject("tag");
        if (parent != nullptr) object.GetTransform().SetParent(parent);
        return object;
    }
    std::vector<const engine::Template*> made;

private:
    engine::SceneManager& scenes_;
};

class DifficultyTagTest : public HudFixture {};

// Two entries share the Hard difficulty to show that the first match wins. The second has no delay
// and adds 10, so choosing it would show both in the early check and in the activation count.
TEST_F(DifficultyTagTest, TheFirstConfigurationOfTheLevelsDifficultyActivatesAfterItsDelay) {
    using kq::qb::level::LevelDifficultyTag;
    struct Case {
        LevelDifficultyTag difficulty;
        int madeIndex;  // -1: the view hides
    };
    // The templates share the same content but are separate objects, and their addresses tell them
    // apart.
    const auto make = [](const char* name) {
        return std::make_shared<engine::Template>(*engine::Template::Parse(R"({"name": "Tag"})", name));
    };
    auto hard = make("HardTag");
    auto hardSecond = make("HardTagSecond");
    auto superHard = make("SuperHardTag");
    // The index points into the list of all three templates below, which is why SuperHard is 2 and
    // not 1.
    for (const Case c : {Case{LevelDifficultyTag::Hard, 0}, Case{LevelDifficultyTag::SuperHard, 2},
                         Case{LevelDifficultyTag::Normal, -1}}) {
        SCOPED_TRACE(static_cast<int>(c.difficulty));
        Progress progress;
        progress.model->Difficulty = c.difficulty;
        Templates templates(scenes);
        int activations = 0;
        auto& object = scenes.CreateObject("DifficultyTag");
        object.SetActive(false);
        auto& tag = object.AddComponent<LevelDifficultyTagController>();
        tag.difficultyConfigurations = {{LevelDifficultyTag::Hard, hard, [&] { ++activations; }, 0.5f},
                                        {LevelDifficultyTag::Hard, hardSecond, [&] { activations += 10; }, 0.0f},
                                        {LevelDifficultyTag::SuperHard, superHard, [&] { ++activations; }, 0.5f}};
        tag.Construct(&progress, templates);
        object.SetActive(true);
        // 0.4 seconds is short of the 0.5 second delay; the 0.2 that follow take the total past
        // it.
        RunSeconds(0.4);
        EXPECT_TRUE(templates.made.empty());
        RunSeconds(0.2);
        if (c.madeIndex < 0) {
            EXPECT_FALSE(object.ActiveSelf());
            EXPECT_TRUE(templates.made.empty());
            EXPECT_EQ(activations, 0);
        } else {
            const std::vector<const engine::Template*> all{hard.get(), hardSecond.get(), superHard.get()};
            EXPECT_EQ(templates.made, std::vector<const engine::Template*>{all[c.madeIndex]});
            EXPECT_EQ(activations, 1);
        }
        // Destroyed before the loop pass ends, because the tag was given the progress and the
        // templates, which are locals of this pass.
        scenes.Destroy(object);
        loop.RunFrame();
    }
}

}  // namespace
