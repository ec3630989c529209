// The metagame world: the camera target following the panel strip (with a panel that has no scene
// part), the Village's chapter rule and its unlock transition (with a level in no chapter), the
// event platform's character, the collection backdrop and the character's cheer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/backend/GachaItem.hpp"
#include "foundation/signals/RewardsCanvasControllerDidDisappear.hpp"
#include "level/grulk/GrulkView.hpp"
#include "level/selection/IEventFunnelProgressProvider.hpp"
#include "platform/animation/AnimatorComponent.hpp"
#include "platform/animation/AnimatorHash.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/Time.hpp"
#include "platform/render/ShaderGlobals.hpp"
#include "platform/tween/TweenManager.hpp"
#include "ui/metagame/environment/EnvironmentManager.hpp"
#include "ui/metagame/environment/GrulkAnimationController.hpp"

namespace {

using namespace qb::ui::metagame;
using kq::qb::bubbleshooter::GrulkCharacter;
using kq::qb::playfab::GachaItemList;
namespace lb = kq::lib::backend;

// Builds a small metagame world from named templates and checks where the camera target stands,
// which platforms are made and how the characters and the backdrop move. EnvironmentManager makes
// the camera rig and one scene part per configured panel; a strip signal on the bus then moves the
// target between neighbouring parts. The Village part picks a chapter platform from the player's
// progress, and the event and collection parts are also tried on their own. Positions are chosen
// so that a coordinate tells which part or platform is in view. Progress and chapters must be set
// before Build, which reads them while it initialises the parts.
constexpr const char* kShop = "KQ.QB.UI.ShopCanvasController";
constexpr const char* kCollection = "KQ.QB.UI.GrulkCollectionCanvasController";
constexpr const char* kVillage = "KQ.QB.UI.VillageCanvasController";
constexpr const char* kChallenges = "KQ.QB.UI.ChallengesCanvasController";
constexpr const char* kSocial = "KQ.QB.UI.SocialCanvasController";

// The calls the platforms hear, in one list.
using Calls = std::vector<std::string>;

// A chapter platform whose camera point stands 100 above its own place; it keeps its intro's end
// for the test to run.
class RecordingPlatform final : public engine::Component, public IChapterPlatformView {
public:
    engine::Transform* CameraPosition() override { return camera.Get(); }
    void Initialize(const ChapterProgressionConfiguration& configuration, GrulkCharacter) override {
        // Notes the prefab named in the configuration and not the object's own name, so the list
        // shows which chapter's data the platform was given.
        calls->push_back("initialise " + configuration.PlatformPrefab);
    }
    void PlayChapterUnlockIntroAnimation(std::function<void()> onEnded) override {
        calls->push_back("intro " + GetGameObject().Name());
        // The callback is stored and not run, which holds the transition at the point where the
        // intro is still playing. What should follow the intro happens when the test calls
        // introEnd.
        introEnd = std::move(onEnded);
    }
    void PlayChapterUnlockOutroAnimation() override { calls->push_back("outro " + GetGameObject().Name()); }
    void PrepareForChapterUnlockTransition() override {}
    // No place for a character, so the chapter tests deal with the platform and the camera alone.
    IChapterPlatformGrulkViewContainer* GrulkViewContainer() override { return nullptr; }
    engine::Transform& PlatformTransform() override { return GetTransform(); }

    // Must be set before Initialize, which writes through it. The template's maker does so before
    // the object is handed back to the caller.
    Calls* calls = nullptr;
    engine::ObjectRef<engine::Transform> camera;
    std::function<void()> introEnd;
};

class EventPlatform final : public engine::Component, public IEventPlatformView {
public:
    engine::Transform* GrulkContainer() override { return container.Get(); }
    // This platform offers no camera point of its own, only the container in which the character
    // is put.
    engine::Transform* CameraPosition() override { return nullptr; }
    engine::Transform& PlatformTransform() override { return GetTransform(); }
    engine::ObjectRef<engine::Transform> container;
};

// Chapters of ten levels: chapter c (levels 10c..10c+9) has the platform "Platform<c>"; levels
// from `firstWithout` on are in no chapter.
class Chapters final : public IChaptersService {
public:
    const ChapterProgressionConfiguration* GetChapterProgressionConfiguration(int level) const override {
        if (level >= firstWithout || level < 0) return nullptr;
        // Integer division gives the chapter: level 13 is in chapter 1 and gets Platform1. The
        // entry is made on first use, hence the mutable map in a const method. A std::map does not
        // move its entries when others are added, so a pointer returned for an earlier chapter
        // stays valid during an unlock.
        auto& chapter = chapters[level / 10];
        chapter.PlatformPrefab = "Platform" + std::to_string(level / 10);
        chapter.TransitionPrefab = "ChapterTransition";
        chapter.ChapterUnlockTransitionPrefab = "UnlockTransition" + std::to_string(level / 10);
        return &chapter;
    }
    bool WasChapterJustUnlocked() const override { return justUnlocked; }
    bool justUnlocked = false;
    int firstWithout = 1000;
    mutable std::map<int, ChapterProgressionConfiguration> chapters;
};

// The main funnel's progress, with the level and the end of the funnel set by the test.
struct Progress : kq::qb::level::IFunnelProgressProvider {
    int CurrentLevel() const override { return level; }
    std::shared_ptr<const kq::qb::level::LevelModel> CurrentLevelModel() const override { return nullptr; }
    bool HasReachedFunnelEnd() const override { return end; }
    Modifiers GetLevelModifiers(const Modifiers&) const override { return {}; }
    int level = 0;
    bool end = false;
};
struct EventProgress final : kq::qb::level::IEventFunnelProgressProvider {
    // Level 0 lies in chapter 0. In the case with an event in play the platform of chapter 1 is
    // expected, so the Village has to take the level from the main funnel and not from here.
    int CurrentLevel() const override { return 0; }
    std::shared_ptr<const kq::qb::level::LevelModel> CurrentLevelModel() const override { return nullptr; }
    bool HasReachedFunnelEnd() const override { return false; }
    Modifiers GetLevelModifiers(const Modifiers&) const override { return {}; }
};

// Makes every template in the current scene by its name; records each name with its parent.
class Templates final : public INamedTemplateFactory {
public:
    using Maker = std::function<void(engine::GameObject&)>;
    engine::GameObject* Instantiate(const std::string& name, engine::Vector3 position, engine::Quaternion rotation,
                                    engine::Transform* parent) override {
        // Recorded before the lookup, so a name that ends in null is listed as well. The text is
        // the template's name, followed by the parent if there is one, as in Backdrop under
        // ScrollingRoot.
        made.push_back(name + (parent != nullptr ? " under " + parent->GetGameObject().Name() : ""));
        const auto maker = makers.find(name);
        if (maker == makers.end() && !anyName) return nullptr;
        auto& scenes = *engine::SceneManager::Current();
        engine::GameObject& object = parent != nullptr ? scenes.CreateObject(name, *parent) : scenes.CreateObject(name);
        object.GetTransform().SetPositionAndRotation(position, rotation);
        // The maker runs after the object is placed and before it is returned. The caller
        // therefore gets an object whose components and references are already set.
        if (maker != makers.end()) maker->second(object);
        return &object;
    }
    std::map<std::string, Maker> makers;
    bool anyName = true;  // unknown names give an empty object
    std::vector<std::string> made;
};

// Position and rotation are relative to the parent, so a camera point moves along with the part it
// belongs to.
engine::Transform& Child(engine::GameObject& parent, const std::string& name, engine::Vector3 local,
                         engine::Quaternion rotation = engine::Quaternion::Identity()) {
    auto& child = engine::SceneManager::Current()->CreateObject(name, parent.GetTransform());
    child.GetTransform().SetLocalPosition(local);
    child.GetTransform().SetLocalRotation(rotation);
    return child.GetTransform();
}

class World : public ::testing::Test {
protected:
    di::SignalBus bus;  // outlives the scene's objects, as the project's bus does
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    tween::TweenManager tweens{loop};
    Templates templates;
    engine::ComponentRegistry registry;
    Chapters chapters;
    Progress progress;
    EventProgress eventProgress;
    // The Village is given a function that reads this pointer when called. A test can thus switch
    // between the main funnel and the event without making the templates anew.
    const kq::qb::level::IFunnelProgressProvider* playing = &progress;
    Calls calls;
    std::unique_ptr<EnvironmentManager> environment;

    void SetUp() override {
        scenes.RegisterScene("metagame", 3, {});
        // A scene has to be current before anything is built, because the templates and Child
        // create their objects in SceneManager::Current().
        scenes.LoadScene("metagame");
        loop.RunFrame();
        bus.DeclareSignal<MetagamePanelsPositionChangedSignal>();
        bus.DeclareSignal<UpdateGrulkCollectionScrollRectSignal>();
        bus.DeclareSignal<kq::lib::signals::RewardsCanvasControllerDidDisappear>();
        bus.DeclareSignal<CollectionEventRewardsReceived>();
        bus.DeclareSignal<ChapterProgressBarFilledSignal>();
        // The panels are registered under a plain component type, as just their names are looked
        // up here. A name missing from this list counts as unknown.
        for (const char* panel : {kShop, kCollection, kVillage, kChallenges, kSocial}) registry.Register<engine::Component>(panel);
        templates.makers["Rig"] = [](engine::GameObject& o) {
            auto& rig = o.AddComponent<MetagameCameraRigView>();
            auto& target = Child(o, "Target", {});
            rig.cameraTarget = engine::ObjectRef<engine::Transform>(target);
            // The camera is a child of the target at no offset. Moving the target carries it
            // along, and a camera that stands elsewhere would show up as a difference between
            // Camera and Target.
            auto& camera = engine::SceneManager::Current()->CreateObject("Camera", target);
            rig.cameraTransform = engine::ObjectRef<engine::Transform>(camera.GetTransform());
        };
        // Scene parts "Part<i>": static scenery whose camera point is 10 i along x.
        for (int i = 0; i < 5; ++i) {
            // The index is captured by value because the maker runs later, during Build, when the
            // loop is over.
            templates.makers["Part" + std::to_string(i)] = [i](engine::GameObject& o) {
                auto& part = o.AddComponent<ShopSceneController>();
                // The fourth part looks a quarter turn round.
                const auto rotation = i == 3 ? engine::Quaternion::Euler({0.0f, 90.0f, 0.0f}) : engine::Quaternion::Identity();
                part.cameraPosition = engine::ObjectRef<engine::Transform>(Child(o, "CameraPoint", {10.0f * i, 0.0f, 0.0f}, rotation));
            };
        }
        // The camera point lies at x = 20, the place of Part2. The part is constructed inside the
        // maker, so its services and its progress source are there before the manager gets hold of
        // it.
        templates.makers["Village"] = [this](engine::GameObject& o) {
            auto& part = o.AddComponent<ChapterSceneController>();
            part.cameraPosition = engine::ObjectRef<engine::Transform>(Child(o, "CameraPoint", {20.0f, 0.0f, 0.0f}));
            part.Construct(&chapters, &templates, nullptr, &progress);
            part.UseCurrentProgressProvider([this] { return playing; });
        };
        for (int c = 0; c < 5; ++c) {
            templates.makers["Platform" + std::to_string(c)] = [this, c](engine::GameObject& o) {
                auto& platform = o.AddComponent<RecordingPlatform>();
                platform.calls = &calls;
                // Each platform's point has its own height, 100 plus the chapter number. A camera
                // at y = 101 is therefore looking at Platform1.
                platform.camera = engine::ObjectRef<engine::Transform>(Child(o, "PlatformCamera", {0.0f, 100.0f + c, 0.0f}));
            };
        }
    }
    // Drops the manager while the scene and the bus are still there, ahead of the fixture's own
    // destruction.
    void TearDown() override { environment.reset(); }

    std::shared_ptr<EnvironmentConfiguration> Configuration(std::vector<std::pair<std::string, std::string>> parts) {
        auto configuration = std::make_shared<EnvironmentConfiguration>();
        configuration->cameraViewPrefab = "Rig";
        configuration->matcap = "MatCapWorld";
        // The order of the list is the order of the strip: the neighbours of a part are the
        // entries before and after it.
        for (auto& [prefab, panel] : parts) configuration->sceneControllers.push_back({prefab, panel, ""});
        return configuration;
    }
    void Build(std::shared_ptr<EnvironmentConfiguration> configuration) {
        environment = std::make_unique<EnvironmentManager>(bus, nullptr, templates, &registry);
        // The configuration has to be in place before Initialize, which makes the rig and the
        // parts from it.
        environment->UseConfiguration(std::move(configuration));
        environment->Initialize();
    }
    void Strip(const std::string& panel, float shift) { bus.Fire(MetagamePanelsPositionChangedSignal(panel, shift)); }
    engine::Vector3 Target() const { return environment->CameraView()->CameraTarget()->Position(); }
    engine::Vector3 Camera() const { return environment->CameraView()->CameraTransform()->Position(); }
    RecordingPlatform* Platform() const {
        // Null when the Village has no platform, since casting a null pointer gives null. Tests
        // assert the result before using it.
        return dynamic_cast<RecordingPlatform*>(environment->GetChapterSceneController()->ChapterPlatformView());
    }
};

// ---- Following the strip ----

TEST_F(World, TheCameraTargetGlidesFromTheFocusedPartTowardsTheNeighbourTheStripShows) {
    Build(Configuration({{"Part0", kShop}, {"Part1", kCollection}, {"Part2", kVillage}, {"Part3", kChallenges},
                         {"Part4", kSocial}}));
    ASSERT_EQ(environment->SceneControllers().size(), 5u);
    EXPECT_EQ(render::ShaderGlobals::GetGlobalTexture("_GlobalMatCapTex"), std::optional<std::string>("MatCapWorld"));
    struct Case {
        const char* panel;
        float shift;
        float x;  // the target's x: part i stands at 10 i
    };
    // With part i at 10 i, the expected x is 10 (i - shift), the shift being limited to the range
    // from -1 to 1. For the Village, i = 2, a shift of 0.5 gives 15 and 1.7 counts as 1 and gives
    // 10. At the ends the result stays between 0 and 40, as there is no further part to move to.
    const Case cases[] = {
        {kVillage, 0.0f, 20.0f},       // no shift: on the focused part (towards the next one by 0)
        {kVillage, 0.5f, 15.0f},       // half of the previous panel shows
        {kVillage, -0.5f, 25.0f},      // half of the next one
        {kVillage, 1.7f, 10.0f},       // beyond a whole panel: clamped to the neighbour
        {kVillage, -3.0f, 30.0f},
        {kShop, 0.5f, 0.0f},           // the first part has no previous one
        {kShop, -0.25f, 2.5f},
        {kSocial, -0.5f, 40.0f},       // the last part has no next one
        {kSocial, 0.5f, 35.0f},
        {kCollection, 0.0f, 10.0f},
    };
    for (const auto& c : cases) {
        Strip(c.panel, c.shift);
        EXPECT_NEAR(Target().x, c.x, 1e-4f) << c.panel << " shift " << c.shift;
    }
    // The rotation is interpolated too: halfway to the quarter-turned part is an eighth of a turn.
    Strip(kVillage, -0.5f);
    const engine::Vector3 forward = environment->CameraView()->CameraTarget()->Rotation().Forward();
    // The angle is measured from the z axis towards x, so an unturned part reads 0 and the fourth
    // part 90. Halfway between them is 45 degrees.
    EXPECT_NEAR(std::atan2(forward.x, forward.z) * 180.0f / 3.14159265f, 45.0f, 0.5f);
    // Only the target moves: the camera under it follows, it is not re-aligned.
    EXPECT_NEAR(Camera().x, Target().x, 1e-4f);
}

TEST_F(World, APanelWithoutAScenePartLeavesTheTargetWhereItIsAndIsLoggedOnce) {
    engine::CaptureLogSink log;
    Build(Configuration({{"Part0", kShop}, {"Part1", kCollection}, {"Part2", kVillage}, {"Part3", kChallenges}}));
    // The Challenges stand at 30, so half a panel back puts the target at 25. This is a place
    // between two parts, so a jump to some default position would be noticed.
    Strip(kChallenges, 0.5f);
    const float before = Target().x;
    EXPECT_NEAR(before, 25.0f, 1e-4f);
    for (float shift : {0.0f, 0.5f, -0.5f, 1.0f}) {
        Strip(kSocial, shift);
        EXPECT_NEAR(Target().x, before, 1e-6f) << shift;
    }
    // Only errors that name the missing panel are counted, so other log lines do not disturb the
    // result. Four signals were sent for that panel and one error is expected.
    size_t errors = 0;
    for (const auto& entry : log.Entries())
        if (entry.level == engine::LogLevel::Error && entry.message.find(kSocial) != std::string::npos) ++errors;
    EXPECT_EQ(errors, 1u);
    // The other panels still move it.
    Strip(kShop, -1.0f);
    EXPECT_NEAR(Target().x, 10.0f, 1e-4f);
}

TEST_F(World, PanelNamesResolveThroughTheClosedRegistry) {
    // Three kinds of name: one with an assembly suffix, which is cut off for the lookup, one that
    // is not registered, and an empty one. The last two both end as an empty type.
    auto configuration = Configuration({{"Part0", std::string(kShop) + ", Assembly-CSharp"}, {"Part1", "KQ.QB.UI.NoSuchPanel"},
                                        {"Part2", ""}});
    configuration->ResolveCanvasTypes(registry);
    EXPECT_EQ(configuration->sceneControllers[0].CanvasType(), kShop);
    EXPECT_EQ(configuration->sceneControllers[1].CanvasType(), "");
    EXPECT_EQ(configuration->sceneControllers[2].CanvasType(), "");
    // Each part is made at the origin, in order, and told its panel.
    Build(configuration);
    // Parts whose panel did not resolve are still made; they merely have no panel that could bring
    // them into view. The assertion also makes sure that the recorded list is long enough for the
    // four entries compared below.
    ASSERT_EQ(environment->SceneControllers().size(), 3u);
    EXPECT_EQ(environment->SceneControllers()[0]->CanvasType(), kShop);
    EXPECT_EQ(environment->SceneControllers()[1]->CanvasType(), "");
    EXPECT_EQ((std::vector<std::string>(templates.made.begin(), templates.made.begin() + 4)),
              (std::vector<std::string>{"Rig", "Part0", "Part1", "Part2"}));
}

// ---- The Village ----

TEST_F(World, TheVillageShowsTheChapterOfTheNextLevelExceptRightAfterAChapterWasCompleted) {
    struct Case {
        const char* name;
        int current;
        bool justUnlocked;
        bool inEvent;
        bool funnelEnd;
        int chapter;  // the platform shown
    };
    // The level looked at is normally the current one plus 1, and its tens give the chapter: 4
    // leads to 5 and chapter 0, 9 leads to 10 and chapter 1. Right after an unlock in the main
    // funnel the current level counts, so 9 stays in chapter 0. At the funnel's end it counts too:
    // 29 stays in chapter 2, where 30 would wrongly bring up Platform3.
    const Case cases[] = {
        {"next level, same chapter", 4, false, false, false, 0},
        {"next level opens the next chapter", 9, false, false, false, 1},
        {"just unlocked in the main funnel: the completed chapter", 9, true, false, false, 0},
        {"just unlocked while an event plays: the next level's", 9, true, true, false, 1},
        {"funnel end: the current level's chapter", 29, false, false, true, 2},
        {"funnel end, just unlocked", 29, true, false, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        progress.level = c.current;
        progress.end = c.funnelEnd;
        chapters.justUnlocked = c.justUnlocked;
        // The cast gives both branches one common pointer type; the two progress classes are
        // otherwise unrelated to the conditional operator.
        playing = c.inEvent ? static_cast<const kq::qb::level::IFunnelProgressProvider*>(&eventProgress) : &progress;
        templates.made.clear();
        calls.clear();
        Build(Configuration({{"Part0", kShop}, {"Part1", kCollection}, {"Village", kVillage}}));
        ASSERT_NE(Platform(), nullptr);
        EXPECT_EQ(Platform()->GetGameObject().Name(), "Platform" + std::to_string(c.chapter));
        // The complete list is compared: one platform is initialised, once, and building the world
        // plays neither an intro nor an outro.
        EXPECT_EQ(calls, Calls{"initialise Platform" + std::to_string(c.chapter)});
        // The chapter's transition object is made with it; the camera stands on the platform's point.
        EXPECT_NE(std::find(templates.made.begin(), templates.made.end(), "ChapterTransition"), templates.made.end());
        EXPECT_NEAR(Camera().y, 100.0f + c.chapter, 1e-4f);
        EXPECT_NEAR(Target().y, 100.0f + c.chapter, 1e-4f);
        // The next case builds a new world on the same fixture, so the manager goes before the
        // progress is changed.
        environment.reset();
    }
}

TEST_F(World, TheUnlockTransitionPlaysTheIntroThenTheOutroAndTheCameraJumpsWhenTheIntroEnds) {
    progress.level = 9;
    chapters.justUnlocked = true;  // the completed chapter 0 is in view
    Build(Configuration({{"Part0", kShop}, {"Village", kVillage}}));
    RecordingPlatform* old = Platform();
    ASSERT_NE(old, nullptr);
    EXPECT_NEAR(Camera().y, 100.0f, 1e-4f);
    // The first platform's initialisation is already in the list. Clearing both records leaves
    // just what the transition itself does.
    calls.clear();
    templates.made.clear();

    // Level 10 is the first of chapter 1. The new platform replaces the old one in the view at
    // once, while the camera is still to follow.
    environment->GetChapterSceneController()->TriggerChapterUnlockTransition(10);
    RecordingPlatform* next = Platform();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, old);
    // The order is part of the rule: the new platform is initialised before its intro starts, and
    // the old one's outro starts without waiting for the intro's end.
    EXPECT_EQ(calls, (Calls{"initialise Platform1", "intro Platform1", "outro Platform0"}));
    // The prefab comes from the chapter being opened, but the object is placed under the platform
    // that is being left.
    EXPECT_NE(std::find(templates.made.begin(), templates.made.end(), "UnlockTransition1 under Platform0"), templates.made.end());
    // The camera stays on the old platform until the new one's intro has played.
    EXPECT_NEAR(Camera().y, 100.0f, 1e-4f);
    ASSERT_TRUE(next->introEnd);
    // Plays the end of the intro. No frame runs before the next checks, so the camera has to jump
    // inside this callback and not glide.
    next->introEnd();
    EXPECT_NEAR(Camera().y, 101.0f, 1e-4f);
    EXPECT_NEAR(Target().y, 101.0f, 1e-4f);
}

TEST_F(World, ALevelInNoChapterSpawnsNoPlatformKeepsThePartsOwnCameraAndKeepsTheOldPlatform) {
    engine::CaptureLogSink log;
    chapters.firstWithout = 10;  // levels 10 and up are in no chapter
    // The next level is 13, which is past the limit of 10, so the chapter lookup returns null. The
    // warning names the level that was looked up, not the current one.
    progress.level = 12;
    Build(Configuration({{"Part0", kShop}, {"Village", kVillage}}));
    EXPECT_EQ(Platform(), nullptr);
    EXPECT_TRUE(log.Contains("level 13 is in no chapter", engine::LogLevel::Warning));
    EXPECT_TRUE(calls.empty());
    // The camera shows the part's own place.
    EXPECT_NEAR(Camera().x, 20.0f, 1e-4f);
    EXPECT_NEAR(Camera().y, 0.0f, 1e-4f);

    // From a chapter's platform, an unlock towards a level in no chapter keeps the old platform.
    environment.reset();
    // Level 4 leads to level 5, which is below the limit, so this second world starts with
    // Platform0.
    progress.level = 4;
    Build(Configuration({{"Part0", kShop}, {"Village", kVillage}}));
    RecordingPlatform* old = Platform();
    ASSERT_NE(old, nullptr);
    calls.clear();
    // Level 15 has no chapter. The attempt must stop before anything is played or replaced, or the
    // player would be left without a platform.
    environment->GetChapterSceneController()->TriggerChapterUnlockTransition(15);
    EXPECT_EQ(Platform(), old);
    EXPECT_TRUE(calls.empty()) << "no intro, no outro";
    EXPECT_NEAR(Camera().y, 100.0f, 1e-4f);
}

// ---- The Challenges' platform ----

TEST(EventReward, TheLastRewardThatGrantsACharacterWins) {
    const auto character = [](int c) { return static_cast<GrulkCharacter>(c); };
    const auto stickers = [&](int c) { return std::make_shared<lb::GachaGrulkItem>(character(c), 3); };
    const auto coins = std::make_shared<lb::GachaCurrencyItem>(lb::Currency::GE, 50);
    // An item may be listed without rewards or be absent from the catalogue. The lookup below
    // turns both into an empty optional, so the search has to pass over either in the same way.
    std::map<std::string, std::optional<GachaItemList>> catalog{
        {"coins", GachaItemList{coins}},
        {"hero2", GachaItemList{coins, stickers(2)}},
        {"two heroes", GachaItemList{stickers(3), stickers(4), coins}},
        {"nothing", std::nullopt},
    };
    const RewardsOfItem rewardsOf = [&](const std::string& id) -> std::optional<GachaItemList> {
        const auto found = catalog.find(id);
        return found == catalog.end() ? std::nullopt : found->second;
    };
    struct Case {
        const char* name;
        std::vector<std::string> rewards;
        std::optional<int> expected;
    };
    // The search is by last place on two levels. In the first case the last reward with a
    // character is two heroes, and within it 4 comes after 3, so 4 wins; the coins at its end do
    // not count. In the second case both coins are passed and the result goes back to 2.
    const Case cases[] = {
        {"the last of two wins", {"hero2", "coins", "two heroes"}, 4},
        {"rewards after it without a character are passed", {"hero2", "coins", "coins"}, 2},
        {"a missing catalogue item is skipped", {"hero2", "gone"}, 2},
        {"an item without rewards is skipped", {"two heroes", "nothing"}, 4},
        {"no character at all", {"coins", "nothing", "gone"}, std::nullopt},
        {"no rewards", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        std::vector<CollectionEventReward> rewards;
        for (const auto& id : c.rewards) rewards.push_back({id, 10});
        const auto found = LastRewardCharacter(rewards, rewardsOf);
        // Compared first, and as an assertion, because the expected number may be read only when
        // there is one.
        ASSERT_EQ(found.has_value(), c.expected.has_value()) << c.name;
        if (found) {
            EXPECT_EQ(static_cast<int>(*found), *c.expected) << c.name;
        }
    }
}

struct FakeEvent final : ICollectionEventData {
    CollectibleKind CollectibleType() const override { return type; }
    const std::vector<CollectionEventReward>& Rewards() const override { return rewards; }
    int CurrentRewardIndex() const override { return 0; }
    int CollectiblesCount() const override { return 0; }
    bool HasReachedFunnelEnd() const override { return false; }
    CollectibleKind type = CollectibleKind::Cupcake;
    std::vector<CollectionEventReward> rewards;
};

struct Collection final : IGrulksCollectionService {
    const Grulk* GetGrulk(GrulkCharacter character) const override {
        const auto found = grulks.find(character);
        // An unknown character gives null. Otherwise the pointer leads into the map, which the
        // test leaves alone once it is filled.
        return found == grulks.end() ? nullptr : &found->second;
    }
    std::map<GrulkCharacter, Grulk> grulks;
};

TEST_F(World, TheEventPlatformShowsTheBestRewardsCharacterOrStaysEmpty) {
    Collection collection;
    const auto hero = static_cast<GrulkCharacter>(7);
    // The last field names the template from which the character's model is made.
    collection.grulks[hero] = Grulk{hero, 0, 10, "HeroModel"};
    templates.makers["CupcakePlatform"] = [](engine::GameObject& o) {
        auto& platform = o.AddComponent<EventPlatform>();
        platform.container = engine::ObjectRef<engine::Transform>(Child(o, "GrulkContainer", {1.0f, 2.0f, 3.0f}));
    };
    // The template brings a view but no GrulkAnimationController. Finding one on the model later
    // proves that the event part added it.
    templates.makers["HeroModel"] = [](engine::GameObject& o) { o.AddComponent<kq::qb::bubbleshooter::GrulkView>(); };
    auto ui = std::make_shared<CollectionEventsUiConfiguration>();
    ui->configurations = {{CollectibleKind::Cupcake, "CupcakePlatform"}};
    const RewardsOfItem rewardsOf = [&](const std::string& id) -> std::optional<GachaItemList> {
        if (id == "hero") return GachaItemList{std::make_shared<lb::GachaGrulkItem>(hero, 5)};
        return std::nullopt;
    };
    struct Case {
        const char* name;
        std::shared_ptr<FakeEvent> event;
        bool model;
    };
    auto withHero = std::make_shared<FakeEvent>();
    // The character comes first and the coins after it, so a search that looked at the last reward
    // alone would leave the platform empty.
    withHero->rewards = {{"hero", 10}, {"coins", 20}};
    auto withoutHero = std::make_shared<FakeEvent>();
    withoutHero->rewards = {{"coins", 20}};
    const Case cases[] = {
        {"no event and no teaser: the default platform, empty", nullptr, false},
        {"an event whose rewards grant no character", withoutHero, false},
        {"an event with a character reward", withHero, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        templates.made.clear();
        auto& object = scenes.CreateObject("EventPart");
        auto& part = object.AddComponent<EventSceneController>();
        part.Construct(nullptr, nullptr, &templates, nullptr, &collection, &bus);
        // The sources are set before Initialize, which makes the platform and the model from them.
        // For the first case the cast of a null pointer stays null, which means that there is no
        // event.
        part.UseSources([&c] { return std::static_pointer_cast<ICollectionEventData>(c.event); }, ui, rewardsOf);
        part.Initialize(kChallenges);
        ASSERT_NE(part.EventPlatformView(), nullptr);
        // The platform is the first thing made, in the empty cases too: without an event the part
        // still falls back on this one.
        EXPECT_EQ(templates.made.front(), "CupcakePlatform");
        ASSERT_EQ(part.GrulkModel() != nullptr, c.model);
        if (!c.model) continue;
        engine::GameObject* model = part.GrulkModel();
        EXPECT_EQ(model->GetTransform().Parent()->GetGameObject().Name(), "GrulkContainer");
        EXPECT_NEAR(model->GetTransform().LocalPosition().x, 0.0f, 1e-6f);
        // The model sits at the container's origin. The container is 2 above the part, and the
        // part stands at the scene's origin, so the world height is 2.
        EXPECT_NEAR(model->GetTransform().Position().y, 2.0f, 1e-6f);
        EXPECT_NE(model->GetComponent<GrulkAnimationController>(), nullptr);
    }
}

// ---- The collection backdrop ----

TEST_F(World, TheBackdropStartsAtTheTopAndGlidesToEachNewListPosition) {
    auto& object = scenes.CreateObject("CollectionPart");
    auto& part = object.AddComponent<CollectionSceneController>();
    part.backgroundTilePrefab = "Backdrop";
    part.transitionPrefab = "CollectionTransition";
    part.verticalPositionRange = {10.0f, -5.0f};  // top of the list, bottom
    part.verticalPositionSmoothTime = 0.2f;
    part.Construct(&bus, &templates);
    part.Initialize(kCollection);
    ASSERT_NE(part.ScrollingRoot(), nullptr);
    EXPECT_EQ(part.ScrollingRoot()->GetGameObject().Name(), "ScrollingRoot");
    EXPECT_EQ(part.ScrollingRoot()->Parent(), &object.GetTransform());
    // The two objects hang in different places: the backdrop under the root that moves with the
    // list, the transition under the part itself, which stays still.
    EXPECT_NE(std::find(templates.made.begin(), templates.made.end(), "Backdrop under ScrollingRoot"), templates.made.end());
    EXPECT_NE(std::find(templates.made.begin(), templates.made.end(), "CollectionTransition under CollectionPart"),
              templates.made.end());
    // Without any signal the root already stands at the value for the top of the list. There is no
    // glide from 0 when the part appears.
    EXPECT_FLOAT_EQ(part.ScrollingRoot()->LocalPosition().y, 10.0f) << "set at once at the start";

    const auto y = [&] { return part.ScrollingRoot()->LocalPosition().y; };
    struct Step {
        float listPosition;
        float target;
    };
    // List position 1 is the top and 0 the bottom, so the height is -5 + 15 p: 0 gives -5, 0.5
    // gives 2.5. Position 1.2 gives 13, which is outside the range and must be reached as well.
    for (const Step step : {Step{0.0f, -5.0f}, Step{1.0f, 10.0f}, Step{0.5f, 2.5f}, Step{1.2f, 13.0f}}) {
        const float start = y();
        bus.Fire(UpdateGrulkCollectionScrollRectSignal(step.listPosition));
        EXPECT_FLOAT_EQ(part.TargetHeight(), step.target);
        loop.RunFrame();
        const float first = y();
        EXPECT_NE(first, start) << "it moves in the first frame";
        EXPECT_LT(std::fabs(first - step.target), std::fabs(start - step.target)) << "towards the target";
        EXPECT_GT(std::fabs(first - step.target), 0.01f) << "but not at once";
        // At sixty frames a second this is 2 s, ten times the smoothing time of 0.2 s, so what is
        // left of the way falls well inside the tolerance.
        loop.RunFrames(120);
        EXPECT_NEAR(y(), step.target, 0.01f) << "not clamped to the range";
    }
}

// A critically damped glide keeps (1 + 2t/T)e^(-2t/T) of the way after t: about 41 % after the
// part's smoothing time T, under 2 % after three times it, whatever T is.
TEST_F(World, TheBackdropsGlideTakesThePartsSmoothingTime) {
    for (const float smoothTime : {0.1f, 0.25f, 0.5f}) {
        SCOPED_TRACE(smoothTime);
        auto& object = scenes.CreateObject("CollectionPart");
        auto& part = object.AddComponent<CollectionSceneController>();
        part.backgroundTilePrefab = "Backdrop";
        part.verticalPositionRange = {10.0f, -5.0f};
        part.verticalPositionSmoothTime = smoothTime;
        part.Construct(&bus, &templates);
        part.Initialize(kCollection);
        // The share of the way still to go, from 1 at the start height of 10 to 0 at the target of
        // -5. Working with the share lets the same limits serve the three smoothing times.
        const auto left = [&] { return (part.ScrollingRoot()->LocalPosition().y + 5.0f) / 15.0f; };
        bus.Fire(UpdateGrulkCollectionScrollRectSignal(0.0f));
        // Rounded and not cut off, because a quotient such as 0.25 s by the frame step may come
        // out just under 15 and would lose a frame.
        const int frames = static_cast<int>(std::lround(smoothTime / engine::Time::FixedStep));
        loop.RunFrames(frames);
        // Putting t = T into the formula gives 3 e^-2, about 0.406. The two further stretches
        // below bring t to 3 T, where 7 e^-6 is about 0.017 and so under the limit of 0.02.
        EXPECT_NEAR(left(), 3.0f * std::exp(-2.0f), 0.03f) << "after the smoothing time";
        loop.RunFrames(2 * frames);
        EXPECT_LT(left(), 0.02f) << "after three times it";
        EXPECT_GT(left(), 0.0f) << "still gliding, not there at once";
        // The part goes before the next pass makes its own, so that the next signal does not move
        // two backdrops.
        scenes.Destroy(object);
        loop.RunFrame();
    }
}

// ---- The cheer ----

constexpr const char* kCheerController = R"({
  "parameters": [ {"name":"HitGreat","type":"Trigger"} ],
  "layers": [ { "name": "Base Layer", "defaultState": "Select Idle 01",
    "states": [ {"name":"Select Idle 01","loop":true,"length":2.0}, {"name":"hit_great","length":4.0} ],
    "transitions": [ {"from":"Select Idle 01","to":"hit_great","conditions":[{"parameter":"HitGreat"}]} ] } ] })";

// The controller text has a transition into the cheer but none out of it, so the return to the
// idle must come from GrulkAnimationController. The wait is bracketed in frames: nothing after 66,
// the fade under way after 74, about 1.23 s. Game time is stopped meanwhile, so a wait counted in
// scaled time would not end.
TEST_F(World, EachOfTheThreeSignalsCheersAndAfterARealSecondAndAHalfTheIdleCrossFadesBackAtTimeScaleZero) {
    using FireFn = std::function<void()>;
    const std::pair<const char*, FireFn> signals[] = {
        {"the reward screen closed", [this] { bus.Fire(kq::lib::signals::RewardsCanvasControllerDidDisappear{}); }},
        {"an event reward", [this] { bus.Fire(CollectionEventRewardsReceived{}); }},
        {"the chapter bar filled", [this] { bus.Fire(ChapterProgressBarFilledSignal{}); }},
    };
    // The time scale is global, so its value is kept here and put back in each pass before the
    // fade is measured.
    const float scale = engine::Time::TimeScale();
    for (const auto& [name, fire] : signals) {
        SCOPED_TRACE(name);
        auto& model = scenes.CreateObject("Model");
        model.AddComponent<kq::qb::bubbleshooter::GrulkView>();
        auto& animatorComponent = model.AddComponent<anim::AnimatorComponent>(anim::AnimatorController::FromText(kCheerController));
        // Constructed after the animator component was added to the same object, so the animator
        // is there when the controller starts.
        model.AddComponent<GrulkAnimationController>().Construct(&bus);
        anim::Animator& animator = animatorComponent.GetAnimator();
        loop.RunFrames(2);
        const auto state = [&] { return animator.GetCurrentAnimatorStateInfo(0).IsName("hit_great") ? "hit" : "idle"; };
        EXPECT_STREQ(state(), "idle");
        engine::Time::SetTimeScale(0.0f);  // game time stands still; real time goes on
        fire();
        // A step of no length takes up the trigger without moving the animation on. The transition
        // in the text has no duration, so the cheer is the current state at once and no fade is
        // under way.
        animator.Update(0.0f);
        EXPECT_STREQ(state(), "hit");
        EXPECT_FALSE(animator.IsInTransition(0));
        loop.RunFrames(66);  // 1.1 s of real time
        EXPECT_FALSE(animator.IsInTransition(0)) << "not yet";
        loop.RunFrames(8);   // past 1.2 s
        EXPECT_TRUE(animator.IsInTransition(0));
        EXPECT_TRUE(animator.GetNextAnimatorStateInfo(0).IsName("Select Idle 01"));
        engine::Time::SetTimeScale(scale);
        // The fade lasts a quarter of the cheer's length: 1 s.
        animator.Update(0.9f);
        EXPECT_TRUE(animator.IsInTransition(0));
        animator.Update(0.2f);
        EXPECT_FALSE(animator.IsInTransition(0));
        EXPECT_STREQ(state(), "idle");
        // The model has to go before the next pass; otherwise it would answer the next signal as
        // well, and the count of subscribers after the loop would not come down to 0.
        scenes.Destroy(model);
        loop.RunFrame();
    }
    EXPECT_EQ(bus.SubscriberCount<CollectionEventRewardsReceived>(), 0u) << "gone with its model";
}

}  // namespace
