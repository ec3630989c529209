// The packed level screen template, made with the game's registrations: each power-up button
// raises the panel's selection with its own type, the loaded power-up's close button closes it,
// and the pause panel's music and sound toggles and its texts' keys are in place.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/engine/ComponentInjectors.hpp"
#include "foundation/localisation/LocaText.hpp"
#include "level_ui/LevelScreenRegistration.hpp"
#include "level_ui/hud/PauseMenuView.hpp"
#include "level_ui/hud/PowerUpActiveView.hpp"
#include "level_ui/hud/PowerUpButtonView.hpp"
#include "level_ui/hud/PowerupSelectionView.hpp"
#include "platform/engine/ComponentMethods.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/Template.hpp"
#include "platform/engine/TemplateInstantiator.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiComponents.hpp"
#include "tests/content/PackedContent.hpp"
#include "ui/framework/ChildPath.hpp"
#include "ui/framework/FrameworkComponents.hpp"

namespace {

namespace lu = kq::qb::level_ui;
using kq::lib::rack::PowerUpType;

class LevelScreenTemplate : public ::testing::Test {
protected:
    void SetUp() override {
        const auto bundle = contenttest::Bundle("commons_ui");
        ASSERT_NE(bundle, nullptr);
        const std::optional<std::string> text = bundle->Text("BubbleshooterCanvas");
        ASSERT_TRUE(text.has_value()) << "BubbleshooterCanvas is not packed into commons_ui";
        source = engine::Template::Parse(*text, "BubbleshooterCanvas");
        ASSERT_TRUE(source.has_value());
        scenes.RegisterScene("s", 0, {});
        scenes.LoadScene("s", engine::LoadSceneMode::Additive);
        loop.RunFrame();
        ui::RegisterComponents(registry);
        qb::ui::framework::RegisterComponents(registry, methods);
        lu::RegisterLevelScreen(registry, injectors);
        instantiator.SetMethods(&methods);
        root = &instantiator.Instantiate(*source);
        loop.RunFrame();
        // As when the screen has appeared: its content takes touches.
        if (auto* content = root->GetComponent<ui::CanvasGroup>()) content->interactable = true;
    }
    // The object at the path below the root; a missing one fails the test and stands in as the root.
    engine::GameObject& At(const std::string& path) {
        engine::GameObject* found = qb::ui::framework::FindChild(*root, path);
        EXPECT_NE(found, nullptr) << path;
        return found != nullptr ? *found : *root;
    }

    std::optional<engine::Template> source;
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    tween::TweenManager tweens{loop};
    engine::ComponentRegistry registry;
    engine::ComponentMethods methods;
    kq::lib::utils::ComponentInjectors injectors;
    engine::TemplateInstantiator instantiator{scenes, registry};
    engine::GameObject* root = nullptr;
};

TEST_F(LevelScreenTemplate, EachPowerUpButtonSelectsItsOwnType) {
    auto* selection = At("PowerupSelection").GetComponent<lu::PowerupSelectionView>();
    ASSERT_NE(selection, nullptr);
    std::vector<PowerUpType> selected;
    selection->OnPowerUpSelected.AddListener([&](PowerUpType t) { selected.push_back(t); });
    selection->GetGameObject().SetActive(true);  // the panel is in (it starts hidden)
    const std::vector<PowerUpType> types = {PowerUpType::ColorBomb, PowerUpType::ColorRemover, PowerUpType::ClearVisibleRack,
                                            PowerUpType::MultiMatcher};
    for (std::size_t i = 0; i < types.size(); ++i) {
        engine::GameObject& object = At("PowerupSelection/PowerUp" + std::to_string(i));
        auto* view = object.GetComponent<lu::PowerUpButtonView>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->Type(), types[i]);
        EXPECT_EQ(view->plusIconContainer, &At("PowerupSelection/PowerUp" + std::to_string(i) + "/Plus"));
        ASSERT_NE(view->button, nullptr);
        view->button->Click();
    }
    EXPECT_EQ(selected, types);
}

TEST_F(LevelScreenTemplate, TheLoadedPowerUpsCloseButtonClosesItOnce) {
    auto* active = At("PowerUpActive").GetComponent<lu::PowerUpActiveView>();
    ASSERT_NE(active, nullptr);
    std::vector<PowerUpType> closed;
    active->OnActivePowerupClosed.AddListener([&](PowerUpType t) { closed.push_back(t); });
    auto* close = At("PowerUpActive/Close").GetComponent<ui::Button>();
    ASSERT_NE(close, nullptr);
    active->GetGameObject().SetActive(true);
    close->Click();
    EXPECT_TRUE(closed.empty()) << "nothing is loaded yet";
    active->Show(PowerUpType::ClearVisibleRack, {});
    close->Click();
    close->Click();
    EXPECT_EQ(closed, (std::vector<PowerUpType>{PowerUpType::ClearVisibleRack}));
}

TEST_F(LevelScreenTemplate, ThePausePanelHasItsTogglesAndTextKeys) {
    auto* pause = At("PauseMenu").GetComponent<lu::PauseMenuView>();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->musicToggleButton, At("PauseMenu/PausePanel/Music").GetComponent<qb::ui::framework::ToggleButton>());
    EXPECT_EQ(pause->sfxToggleButton, At("PauseMenu/PausePanel/Sound").GetComponent<qb::ui::framework::ToggleButton>());
    EXPECT_NE(pause->musicToggleButton, nullptr);
    EXPECT_NE(pause->sfxToggleButton, nullptr);
    struct Key {
        const char* path;
        const char* key;
    };
    for (const Key& k : {Key{"PauseMenu/PausePanel/Title", "bs_pause_title"}, Key{"PauseMenu/PausePanel/Resume/Label", "bs_pause_continue"},
                         Key{"PauseMenu/PausePanel/Quit/Label", "bs_pause_quit"}, Key{"PauseMenu/PausePanel/Music/Label", "bs_pause_music"},
                         Key{"PauseMenu/PausePanel/Sound/Label", "bs_pause_sound"}}) {
        auto* text = At(k.path).GetComponent<kq::lib::localisation::LocaText>();
        ASSERT_NE(text, nullptr) << k.path;
        EXPECT_EQ(text->locaKey, k.key);
    }
}

}  // namespace
