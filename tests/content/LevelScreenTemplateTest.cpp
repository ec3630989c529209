// The packed level screen template, made with the game's registrations: each power-up button
// raises the panel's selection with its own type, the loaded power-up's close button closes it,
// the pause panel's music and sound toggles and its texts' keys are in place, and the HUD's other
// parts (charge bar, score panel, low-bubbles warning, shot-result flash, badge, background panel)
// are linked to their pictures and their layout events light them.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/engine/ComponentInjectors.hpp"
#include "foundation/localisation/LocaText.hpp"
#include "level_ui/LevelScreenRegistration.hpp"
#include "level_ui/badge/GameModeSwipeView.hpp"
#include "level_ui/canvas/BubbleshooterCanvasController.hpp"
#include "level_ui/chargebar/ChargeBarController.hpp"
#include "level_ui/hud/AppWentToBackgroundPanel.hpp"
#include "level_ui/hud/HudControllers.hpp"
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
#include "platform/render/TextureLibrary.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiComponents.hpp"
#include "tests/content/PackedContent.hpp"
#include "ui/framework/ChildPath.hpp"
#include "ui/framework/FrameworkComponents.hpp"

namespace {

namespace lu = kq::qb::level_ui;
using kq::lib::rack::PowerUpType;

// Each test gets its own screen: SetUp parses the packed template, instantiates it into a freshly
// loaded scene and leaves its top object in root. Tests then look parts up by path with At, drive
// them directly and step time with RunSeconds or the loop, so nothing depends on real time or on
// another test's objects.
class LevelScreenTemplate : public ::testing::Test {
protected:
    // The ASSERT checks return from here at the first failure, and GoogleTest then skips the test
    // body, so no test runs with a null root.
    void SetUp() override {
        const auto bundle = contenttest::Bundle("commons_ui");
        ASSERT_NE(bundle, nullptr);
        const std::optional<std::string> text = bundle->Text("BubbleshooterCanvas");
        ASSERT_TRUE(text.has_value()) << "BubbleshooterCanvas is not packed into commons_ui";
        // Parse gives an optional, so the result is checked before it is dereferenced for
        // Instantiate below.
        source = engine::Template::Parse(*text, "BubbleshooterCanvas");
        ASSERT_TRUE(source.has_value());
        // The scene is registered, loaded and given a frame before Instantiate runs, because the
        // instantiator is built on this same scene manager.
        scenes.RegisterScene("s", 0, {});
        scenes.LoadScene("s", engine::LoadSceneMode::Additive);
        loop.RunFrame();
        // All three registrations must come before Instantiate: they fill the registry, the
        // methods and the injectors for the component types that the template uses.
        ui::RegisterComponents(registry);
        qb::ui::framework::RegisterComponents(registry, methods);
        lu::RegisterLevelScreen(registry, injectors);
        instantiator.SetMethods(&methods);
        // Only the address of the returned object is kept. At dereferences it, so At can be called
        // only after this line.
        root = &instantiator.Instantiate(*source);
        loop.RunFrame();
        // As when the screen has appeared: its content takes touches.
        if (auto* content = root->GetComponent<ui::CanvasGroup>()) content->interactable = true;
    }
    // The object at the path below the root; a missing one fails the test and stands in as the root.
    engine::GameObject& At(const std::string& path) {
        // A missing object is reported with EXPECT because ASSERT needs a function returning void.
        // The test carries on with the root, so callers still check the component they fetch from
        // the result.
        engine::GameObject* found = qb::ui::framework::FindChild(*root, path);
        EXPECT_NE(found, nullptr) << path;
        return found != nullptr ? *found : *root;
    }

    std::optional<engine::Template> source;
    // Declaration order matters from here on: scenes and tweens take the loop, and the
    // instantiator takes scenes and registry. Members are constructed top to bottom and destroyed
    // in reverse, so each one outlives those that refer to it.
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    tween::TweenManager tweens{loop};
    engine::ComponentRegistry registry;
    engine::ComponentMethods methods;
    kq::lib::utils::ComponentInjectors injectors;
    engine::TemplateInstantiator instantiator{scenes, registry};
    engine::GameObject* root = nullptr;

    // Runs the frames of that many seconds on both clocks (the fades run on the unscaled one).
    void RunSeconds(double seconds) {
        // The cast drops any part frame: 1.0 gives 60 steps of 1/60 s, 0.5 gives 30, and 0.01 (0.6
        // of a frame) gives none.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) loop.RunFrame(1.0 / 60.0);
    }
};

// The colour of the image on the object at the path.
engine::Color ImageColour(engine::GameObject& object) {
    // The colour is returned by value, so a caller can keep an earlier reading and compare it
    // after the image has changed.
    auto* image = object.GetComponent<ui::Image>();
    EXPECT_NE(image, nullptr) << object.Name();
    return image != nullptr ? image->Color() : engine::Color{};
}

// Every channel, alpha included, must differ by less than 0.01: 0.500 and 0.505 match, 0.50 and
// 0.52 don't. The slack absorbs rounding left by the fades.
bool Near(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f && std::abs(a.b - b.b) < 0.01f && std::abs(a.a - b.a) < 0.01f;
}

TEST_F(LevelScreenTemplate, EachPowerUpButtonSelectsItsOwnType) {
    auto* selection = At("PowerupSelection").GetComponent<lu::PowerupSelectionView>();
    ASSERT_NE(selection, nullptr);
    std::vector<PowerUpType> selected;
    selection->OnPowerUpSelected.AddListener([&](PowerUpType t) { selected.push_back(t); });
    selection->GetGameObject().SetActive(true);  // the panel is in (it starts hidden)
    // The order is that of the children PowerUp0 to PowerUp3, so index 2 expects ClearVisibleRack
    // on PowerUp2. Reordering the buttons in the template means reordering this list.
    const std::vector<PowerUpType> types = {PowerUpType::ColorBomb, PowerUpType::ColorRemover, PowerUpType::ClearVisibleRack,
                                            PowerUpType::MultiMatcher};
    for (std::size_t i = 0; i < types.size(); ++i) {
        engine::GameObject& object = At("PowerupSelection/PowerUp" + std::to_string(i));
        auto* view = object.GetComponent<lu::PowerUpButtonView>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->Type(), types[i]);
        // Compares addresses, so a button linked to a neighbour's Plus object fails even if the
        // two look the same.
        EXPECT_EQ(view->plusIconContainer, &At("PowerupSelection/PowerUp" + std::to_string(i) + "/Plus"));
        ASSERT_NE(view->button, nullptr);
        view->button->Click();
    }
    // Comparing the whole list also checks the count: a button that raised its event twice would
    // leave five entries, and a silent one three.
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
    // The first click comes before any Show, so the view has no power-up to report and the
    // listener must stay uncalled.
    close->Click();
    EXPECT_TRUE(closed.empty()) << "nothing is loaded yet";
    active->Show(PowerUpType::ClearVisibleRack, {});
    // Two clicks follow a single Show. The first reports the type and the second must add nothing,
    // which is why the expected list holds one entry.
    close->Click();
    close->Click();
    EXPECT_EQ(closed, (std::vector<PowerUpType>{PowerUpType::ClearVisibleRack}));
}

TEST_F(LevelScreenTemplate, ThePausePanelHasItsTogglesAndTextKeys) {
    auto* pause = At("PauseMenu").GetComponent<lu::PauseMenuView>();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->musicToggleButton, At("PauseMenu/PausePanel/Music").GetComponent<qb::ui::framework::ToggleButton>());
    EXPECT_EQ(pause->sfxToggleButton, At("PauseMenu/PausePanel/Sound").GetComponent<qb::ui::framework::ToggleButton>());
    // The comparisons above would also hold if both sides were null, so the links are checked for
    // null separately.
    EXPECT_NE(pause->musicToggleButton, nullptr);
    EXPECT_NE(pause->sfxToggleButton, nullptr);
    struct Key {
        const char* path;
        const char* key;
    };
    // Checks the key stored on each text component, not the translated words, so the test doesn't
    // depend on a language being loaded.
    for (const Key& k : {Key{"PauseMenu/PausePanel/Title", "bs_pause_title"}, Key{"PauseMenu/PausePanel/Resume/Label", "bs_pause_continue"},
                         Key{"PauseMenu/PausePanel/Quit/Label", "bs_pause_quit"}, Key{"PauseMenu/PausePanel/Music/Label", "bs_pause_music"},
                         Key{"PauseMenu/PausePanel/Sound/Label", "bs_pause_sound"}}) {
        auto* text = At(k.path).GetComponent<kq::lib::localisation::LocaText>();
        ASSERT_NE(text, nullptr) << k.path;
        EXPECT_EQ(text->locaKey, k.key);
    }
}

// The same screen with the packed pictures loadable, as in the game.
class LevelScreenTemplateWithArt : public LevelScreenTemplate {
protected:
    void SetUp() override {
        render::TextureLibrary::Reset();  // forgets the pictures earlier screens asked for without a source
        render::TextureLibrary::SetSource([](const std::string& name) { return contenttest::PackedAssetBytes(name); });
        // The base SetUp instantiates the screen, so the picture source has to be in place before
        // it is called.
        LevelScreenTemplate::SetUp();
    }
    // The texture library is used through static calls and so outlasts the fixture. Resetting it
    // keeps this test's pictures from reaching the next one.
    void TearDown() override { render::TextureLibrary::Reset(); }
};

// Each toggle shows the tick picture while on and the plain one while off, and follows a click.
TEST_F(LevelScreenTemplateWithArt, EachPauseToggleShowsItsOnPictureWhileOnAndItsOffPictureWhileOff) {
    const render::TextureHandle on = render::TextureLibrary::Texture("tex_ui_toggle_on");
    const render::TextureHandle off = render::TextureLibrary::Texture("tex_ui_toggle_off");
    // Without these checks, failed lookups would give null handles, and a State image with no
    // sprite could match them.
    ASSERT_NE(on, nullptr);
    ASSERT_NE(off, nullptr);
    At("PauseMenu/PausePanel").SetActive(true);  // as when the level is paused
    for (const char* path : {"PauseMenu/PausePanel/Music", "PauseMenu/PausePanel/Sound"}) {
        auto* toggle = At(path).GetComponent<qb::ui::framework::ToggleButton>();
        ASSERT_NE(toggle, nullptr) << path;
        auto* state = At(std::string(path) + "/State").GetComponent<ui::Image>();
        ASSERT_NE(state, nullptr) << path;
        // Setting on and then off shows that both directions swap the picture, and leaves the
        // toggle off, so the click below has to turn it on.
        toggle->SetIsToggled(true);
        EXPECT_EQ(state->Sprite(), on) << path;
        toggle->SetIsToggled(false);
        EXPECT_EQ(state->Sprite(), off) << path;
        toggle->interactable = true;
        toggle->Click();
        EXPECT_TRUE(toggle->IsToggled()) << path;
        EXPECT_EQ(state->Sprite(), on) << path;
    }
}

TEST_F(LevelScreenTemplate, TheChargeBarIsTheScreensAndHasItsFillsLabelTargetAndReadyButton) {
    auto* screen = root->GetComponent<lu::BubbleshooterCanvasController>();
    ASSERT_NE(screen, nullptr);
    auto* bar = At("ChargeBar").GetComponent<lu::ChargeBarController>();
    ASSERT_NE(bar, nullptr);
    // The screen's controller must hold this very bar, not merely have one somewhere below it.
    EXPECT_EQ(screen->ChargeBar(), bar);
    lu::ChargeBarView* view = bar->GetChargeBarView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->instantFill, At("ChargeBar/InstantFill").GetComponent<ui::Image>());
    EXPECT_EQ(view->animatedFill, At("ChargeBar/AnimatedFill").GetComponent<ui::Image>());
    EXPECT_EQ(view->chargeLabel, At("ChargeBar/Count").GetComponent<ui::Label>());
    EXPECT_EQ(view->ChargeBubbleTarget(), &At("ChargeBar/Target").GetTransform());
    EXPECT_EQ(view->readyOverlay, &At("ChargeBar/Ready"));
    EXPECT_EQ(view->plusOverlay, &At("ChargeBar/Plus"));
    ASSERT_NE(view->activatePanelButton, nullptr);
    // Compares the objects that carry the button, which ties the link to the Activate child inside
    // Ready.
    EXPECT_EQ(&view->activatePanelButton->GetGameObject(), &At("ChargeBar/Ready/Activate"));
    EXPECT_NE(view->chargeBarButton, nullptr);
    // Ready shows the use button over the bar; charging hides it again.
    view->SetChargeBarActive(true);
    EXPECT_TRUE(At("ChargeBar/Ready").ActiveSelf());
    EXPECT_FALSE(At("ChargeBar/Plus").ActiveSelf());
    view->SetChargeBarActive(false);
    EXPECT_FALSE(At("ChargeBar/Ready").ActiveSelf());
    EXPECT_TRUE(At("ChargeBar/Plus").ActiveSelf());
}

TEST_F(LevelScreenTemplate, EachStarOfTheScorePanelLightsWhenItsThresholdIsPassed) {
    auto* panel = At("ScorePanel").GetComponent<lu::ScorePanelController>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->scoreValue, At("ScorePanel/Score").GetComponent<ui::Label>());
    EXPECT_EQ(panel->progressToMaxStars, At("ScorePanel/Progress").GetComponent<ui::Slider>());
    ASSERT_EQ(panel->starsReached.size(), 3u) << "one star event per threshold";
    // Read before any progress is reported, as the baseline for an unlit star.
    const engine::Color dark = ImageColour(At("ScorePanel/Star0"));
    // The thresholds pair with Star0 to Star2. Progress of 0.65 passes 0.3 and 0.6 but not 1.0, so
    // exactly two stars should light.
    panel->Construct(nullptr, {0.3f, 0.6f, 1.0f});
    panel->OnScoreProgressUpdated(0.65f);
    RunSeconds(1.0);
    // The first two are lit, the third keeps its dark colour.
    EXPECT_FALSE(Near(ImageColour(At("ScorePanel/Star0")), dark));
    // Lit stars are compared with each other and with the dark baseline, not with a fixed colour,
    // so the lit colour can be restyled without touching this test.
    EXPECT_TRUE(Near(ImageColour(At("ScorePanel/Star0")), ImageColour(At("ScorePanel/Star1"))));
    EXPECT_TRUE(Near(ImageColour(At("ScorePanel/Star2")), dark));
    // Progress equal to the last threshold counts as reaching it: 1.0 against 1.0 must light the
    // third star.
    panel->OnScoreProgressUpdated(1.0f);
    RunSeconds(1.0);
    EXPECT_TRUE(Near(ImageColour(At("ScorePanel/Star2")), ImageColour(At("ScorePanel/Star0"))));
    EXPECT_FALSE(Near(ImageColour(At("ScorePanel/Star2")), dark));
}

TEST_F(LevelScreenTemplate, TheLowBubblesWarningFadesInWhenEnabledAndOutWhenDisabled) {
    auto* warning = At("LowBubblesWarning").GetComponent<lu::LowBubblesWarningController>();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->warningText, At("LowBubblesWarning/Text").GetComponent<ui::Label>());
    EXPECT_FLOAT_EQ(ImageColour(At("LowBubblesWarning")).a, 0.0f);
    // The event is invoked directly, so this covers the fade linked to it in the template and not
    // the rule that decides when bubbles are low.
    warning->warningEnabled.Invoke();
    RunSeconds(1.0);
    // Only a clearly visible warning is required, which leaves its final opacity free to change.
    EXPECT_GT(ImageColour(At("LowBubblesWarning")).a, 0.5f);
    warning->warningDisabled.Invoke();
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(ImageColour(At("LowBubblesWarning")).a, 0.0f);
}

TEST_F(LevelScreenTemplate, GoodAndBetterShotsFlashAndPlainShotsHaveNoEvent) {
    auto* celebration = At("ShotResultCelebration").GetComponent<lu::ShotResultCelebrationController>();
    ASSERT_NE(celebration, nullptr);
    using kq::lib::bubbleshooter::ShotResult;
    std::vector<ShotResult> results;
    for (const auto& e : celebration->shotResultEvents) results.push_back(e.shotResult);
    // The order counts as well as the contents: the strength comparison at the end relies on the
    // events running from weakest to strongest.
    EXPECT_EQ(results, (std::vector<ShotResult>{ShotResult::Good, ShotResult::Great, ShotResult::Awesome, ShotResult::Best}));
    // Each result's event starts its own flash on the same image, which then fades out.
    std::vector<float> flashAlpha;
    for (auto& e : celebration->shotResultEvents) {
        e.eventToInvoke.Invoke();
        // Each flash is sampled exactly one frame after its event, so the four alphas are taken at
        // the same point of their fades and can be compared.
        loop.RunFrame(1.0 / 60.0);
        flashAlpha.push_back(ImageColour(At("ShotResultCelebration")).a);
        // Lets the flash die out completely, so the next result starts from a clear image and its
        // sample holds nothing of this one.
        RunSeconds(1.0);
        EXPECT_FLOAT_EQ(ImageColour(At("ShotResultCelebration")).a, 0.0f);
    }
    ASSERT_EQ(flashAlpha.size(), 4u);
    // Starts at 1 because each sample is compared with the one before it. Four samples give three
    // comparisons, and equal strengths fail.
    for (std::size_t i = 1; i < flashAlpha.size(); ++i) EXPECT_GT(flashAlpha[i], flashAlpha[i - 1]) << "a better shot flashes stronger";
}

TEST_F(LevelScreenTemplate, TheBadgeAndTheBackgroundPanelStartHiddenWithTheirPartsLinked) {
    // The path lookup has to find inactive objects too, since the badge is expected to be hidden
    // at this point.
    engine::GameObject& badgeObject = At("GameModeBadge");
    auto* badge = badgeObject.GetComponent<lu::GameModeSwipeView>();
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badgeObject.ActiveSelf()) << "the badge shows itself on its signal";
    EXPECT_EQ(badge->objectiveText, At("GameModeBadge/Objective").GetComponent<ui::Label>());
    EXPECT_EQ(badge->gameModeIcon, At("GameModeBadge/Icon").GetComponent<ui::Image>());
    auto* background = At("AppWentToBackground").GetComponent<lu::AppWentToBackgroundPanel>();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->panel, &At("AppWentToBackground/Panel"));
    EXPECT_FALSE(background->IsShown());
}

}  // namespace
