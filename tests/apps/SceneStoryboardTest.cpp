/*
 * Checks that a scene's storyboard is found by the scene's build index, made from text and a
 * template, and presented, and that the scene is told to begin even when this fails. Each case
 * builds its own loop, scene, screen registry, navigator and bus, then calls Initialize and counts
 * the loaded signal. The signal must not come during Initialize but with the next frame, and once
 * only. A case that presents no root must log an error, and one that does must log none.
 */
#include "ui/metagame/MetagameScreens.hpp"
#include "apps/contexts/SceneStoryboard.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "apps/installers/LevelSceneBindings.hpp"
#include "apps/standins/StandInScreens.hpp"
#include "foundation/scenes/SceneIndex.hpp"
#include "foundation/signals/UiStoryboardLoadedSignal.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/Canvas.hpp"

namespace {

// Text assets held in memory: a case fills the map with the assets that exist for it. An unknown
// name gives nullopt, which is how a missing storyboard differs from one whose text does not read.
class Texts final : public kq::qb::level::ITextAssetSource {
public:
    // The transparent comparison lets find take the string_view as it is, without making a string
    // first.
    std::map<std::string, std::string, std::less<>> assets;
    std::optional<std::string> GetTextAsset(std::string_view name) const override {
        const auto it = assets.find(name);
        if (it == assets.end()) return std::nullopt;
        return it->second;
    }
};

// A storyboard of one root screen made from the template "root".
std::string Board(const std::string& name, const std::string& root, const std::string& controller) {
    // Board("MetagameStoryboard", "MetaEmpty", ...) gives a storyboard whose initial screen and
    // only screen are both "MetaEmpty". The texts are pasted in without escaping, so they must
    // hold no quotes or backslashes.
    return R"({"name": ")" + name + R"(", "initial": ")" + root + R"(", "screens": [{"name": ")" + root +
           R"(", "controller": ")" + controller + R"(", "template": "root"}]})";
}

// A scene whose storyboard is made by the class under test, over stand-in screens.
TEST(SceneStoryboard, PresentsTheScenesStoryboardInTheNextStepOrStartsTheSceneWithoutIt) {
    // One scene with the assets it can find and the root it should end up showing. With
    // rootTemplate false the storyboard reads well but its screen cannot be made.
    struct Case {
        const char* what;
        int buildIndex;
        std::map<std::string, std::string, std::less<>> assets;
        bool rootTemplate;
        const char* root;  // null: nothing is presented
        bool byHand = false;  // the level runner's scene played by a person
    };
    using kq::lib::scenes::SceneIndex;
    // Each case registers its scene under the name "level", so only these build indices can tell
    // the storyboard which asset to ask for.
    const int level = static_cast<int>(SceneIndex::bubbleshooter);
    const int standalone = static_cast<int>(SceneIndex::bubbleshooter_standalone);
    const int bootstrap = static_cast<int>(SceneIndex::bootstrap);
    const int metagame = static_cast<int>(SceneIndex::metagame);
    const std::string levelBoard = Board("BubbleShooterStoryboard", "Bubbleshooter", "KQ.QB.UI.BubbleshooterCanvasController");
    const std::string bootBoard = Board("BootstrapStoryboard", "Bootstrap", "KQ.QB.UI.BootstrapCanvasController");
    const std::string metaBoard = Board("MetagameStoryboard", "MetaEmpty", "KQ.QB.UI.MetaEmptyCanvasController");
    // Several cases offer an asset that belongs to another scene, alone or next to the right one.
    // Taking whichever asset exists would then present a wrong root, or a root where none is
    // expected.
    const Case cases[] = {
        {"the level's storyboard", level, {{"BubbleShooterStoryboard", levelBoard}}, true, "Bubbleshooter"},
        {"the runner's bot plays read the stand-in storyboard", standalone, {{"BubbleShooterStandaloneAutoplayStoryboard", levelBoard}}, true, "Bubbleshooter"},
        {"the runner's bot plays do not take the screens'", standalone, {{"BubbleShooterStandaloneStoryboard", levelBoard}}, true, nullptr},
        {"a person's runner reads the screens' storyboard", standalone, {{"BubbleShooterStandaloneStoryboard", levelBoard}}, true, "Bubbleshooter", true},
        {"the bootstrap scene reads its storyboard", bootstrap, {{"BootstrapStoryboard", bootBoard}, {"MetagameStoryboard", metaBoard}}, true, "Bootstrap"},
        {"the metagame scene reads its storyboard", metagame, {{"BootstrapStoryboard", bootBoard}, {"MetagameStoryboard", metaBoard}}, true, "MetaEmpty"},
        {"the metagame does not take the level's", metagame, {{"BubbleShooterStoryboard", levelBoard}}, true, nullptr},
        {"a scene of no storyboard", 7, {{"BubbleShooterStoryboard", levelBoard}}, true, nullptr},
        {"no storyboard asset", level, {}, true, nullptr},
        {"a storyboard that does not read", level, {{"BubbleShooterStoryboard", "{\"name\": \"BubbleShooterStoryboard\"}"}}, true, nullptr},
        {"the root's template is missing", level, {{"BubbleShooterStoryboard", levelBoard}}, false, nullptr},
    };
    for (const Case& c : cases) {
        // This setting is static and outlives the case, so it is set anew each time round and put
        // back after the loop. The checks in the loop are EXPECT and not ASSERT, so a failure does
        // not leave the test before that.
        kq::installers::LevelSceneSettings::standaloneScreens = c.byHand;
        engine::FrameLoop loop;
        engine::SceneManager scenes{loop};
        tween::TweenManager tweens{loop};
        scenes.RegisterScene("level", c.buildIndex, {});
        scenes.LoadScene("level", engine::LoadSceneMode::Single);
        // The load gets its frames before the storyboard is made, because the storyboard goes by
        // the active scene and its root must land there.
        loop.RunFrames(2);
        engine::ComponentRegistry registry;
        // The built screens first, as the project context registers them; the stand-ins skip them.
        kq::lib::utils::ComponentInjectors injectors;
        ::qb::ui::metagame::RegisterMetagameScreens(registry, injectors);
        kq::standins::RegisterStandInScreens(registry);
        storyboard::TemplateScreenFactory factory(registry, [&](const std::string& name, engine::Transform*) -> engine::GameObject* {
            // A null object stands for a template that cannot be found; the storyboard then has no
            // root controller.
            if (!c.rootTemplate || name != "root") return nullptr;
            auto& object = scenes.CreateObject(name);
            object.AddComponent<ui::Canvas>();
            return &object;
        });
        storyboard::Navigator navigator(loop, factory);
        di::SignalBus bus;
        bus.DeclareSignal<kq::lib::signals::UiStoryboardLoadedSignal>();
        int loaded = 0;
        bus.Subscribe<kq::lib::signals::UiStoryboardLoadedSignal>(&loaded, [&loaded] { ++loaded; });
        Texts texts;
        texts.assets = c.assets;

        // The capture starts only now, so that the error check below is about the storyboard and
        // not about preparing the scene.
        engine::CaptureLogSink capture;
        kq::contexts::SceneStoryboard sceneStoryboard(bus, scenes, &navigator, &texts);
        sceneStoryboard.Initialize();
        EXPECT_EQ(loaded, 0) << c.what << ": nothing before the tween step";
        loop.RunFrame();
        EXPECT_EQ(loaded, 1) << c.what << ": the scene's work begins either way";
        loop.RunFrames(3);
        EXPECT_EQ(loaded, 1) << c.what;
        // Both parts are needed: a storyboard object may exist without a root controller, and that
        // does not count as presented.
        const bool presented = sceneStoryboard.Storyboard() != nullptr && sceneStoryboard.Storyboard()->RootCanvasController() != nullptr;
        EXPECT_EQ(presented, c.root != nullptr) << c.what;
        // Comparing the two truths checks both directions at once: an error where a root is
        // presented fails, and so does a silent failure to present one.
        EXPECT_EQ(capture.Count(engine::LogLevel::Error) == 0, c.root != nullptr) << c.what << ": a missing storyboard is an error";
        if (presented && c.root != nullptr) {
            EXPECT_EQ(sceneStoryboard.Storyboard()->RootCanvasController()->ScreenName(), c.root) << c.what;
            EXPECT_EQ(sceneStoryboard.Storyboard()->GetGameObject().GetScene(), scenes.GetActiveScene()) << c.what;
        }
    }
    kq::installers::LevelSceneSettings::standaloneScreens = false;
}

}  // namespace
