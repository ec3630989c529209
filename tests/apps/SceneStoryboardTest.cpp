#include "apps/contexts/SceneStoryboard.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "apps/standins/StandInScreens.hpp"
#include "foundation/scenes/SceneIndex.hpp"
#include "foundation/signals/UiStoryboardLoadedSignal.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/Canvas.hpp"

namespace {

class Texts final : public kq::qb::level::ITextAssetSource {
public:
    std::map<std::string, std::string, std::less<>> assets;
    std::optional<std::string> GetTextAsset(std::string_view name) const override {
        const auto it = assets.find(name);
        if (it == assets.end()) return std::nullopt;
        return it->second;
    }
};

const char* kLevelBoard = R"({"name": "BubbleShooterStoryboard", "initial": "Bubbleshooter",
  "screens": [{"name": "Bubbleshooter", "controller": "KQ.QB.UI.BubbleshooterCanvasController", "template": "root"}]})";

// A level scene whose storyboard is made by the class under test, over stand-in screens.
TEST(SceneStoryboard, PresentsTheScenesStoryboardInTheNextStepOrStartsTheSceneWithoutIt) {
    struct Case {
        const char* what;
        int buildIndex;
        std::map<std::string, std::string, std::less<>> assets;
        bool rootTemplate;
        bool presented;
    };
    const int level = static_cast<int>(kq::lib::scenes::SceneIndex::bubbleshooter);
    const int standalone = static_cast<int>(kq::lib::scenes::SceneIndex::bubbleshooter_standalone);
    const Case cases[] = {
        {"the level's storyboard", level, {{"BubbleShooterStoryboard", kLevelBoard}}, true, true},
        {"the runner's scene reads its own storyboard", standalone, {{"BubbleShooterStandaloneStoryboard", kLevelBoard}}, true, true},
        {"no storyboard asset", level, {}, true, false},
        {"a storyboard that does not read", level, {{"BubbleShooterStoryboard", "{\"name\": \"BubbleShooterStoryboard\"}"}}, true, false},
        {"the root's template is missing", level, {{"BubbleShooterStoryboard", kLevelBoard}}, false, false},
    };
    for (const Case& c : cases) {
        engine::FrameLoop loop;
        engine::SceneManager scenes{loop};
        tween::TweenManager tweens{loop};
        scenes.RegisterScene("level", c.buildIndex, {});
        scenes.LoadScene("level", engine::LoadSceneMode::Single);
        loop.RunFrames(2);
        engine::ComponentRegistry registry;
        kq::standins::RegisterStandInScreens(registry);
        storyboard::TemplateScreenFactory factory(registry, [&](const std::string& name, engine::Transform*) -> engine::GameObject* {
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

        engine::CaptureLogSink capture;
        kq::contexts::SceneStoryboard sceneStoryboard(bus, scenes, &navigator, &texts);
        sceneStoryboard.Initialize();
        EXPECT_EQ(loaded, 0) << c.what << ": nothing before the tween step";
        loop.RunFrame();
        EXPECT_EQ(loaded, 1) << c.what << ": the scene's work begins either way";
        loop.RunFrames(3);
        EXPECT_EQ(loaded, 1) << c.what;
        const bool presented = sceneStoryboard.Storyboard() != nullptr && sceneStoryboard.Storyboard()->RootCanvasController() != nullptr;
        EXPECT_EQ(presented, c.presented) << c.what;
        EXPECT_EQ(capture.Count(engine::LogLevel::Error) == 0, c.presented) << c.what << ": a missing storyboard is an error";
        if (presented) {
            EXPECT_EQ(sceneStoryboard.Storyboard()->RootCanvasController()->ScreenName(), "Bubbleshooter") << c.what;
            EXPECT_EQ(sceneStoryboard.Storyboard()->GetGameObject().GetScene(), scenes.GetActiveScene()) << c.what;
        }
    }
}

}  // namespace
