/*
 * Wires test doubles and real services together through one signal bus and one container. The
 * fixture's constructor installs hooks for object building and component injection; ShowMainScreen
 * later reads the storyboard text and presents it, and the hooks then fill the main screen and
 * hand it its services. A case fixes the level and the disabled steps with SetSteps, shows the
 * screen, drives it with Tap and frames of the loop, and ends with ExpectInputBackToNormal. Member
 * order matters, since later members are built from earlier ones, and teardown destroys the
 * screens before the input manager is disposed.
 */
#pragma once
// The metagame scene in small for the metagame tutorial: the real main screen (its five panels,
// the navigation bar with one button per panel) as the root of a storyboard the tutorial finds it
// through, the tutorial's screens, a real input manager whose counters every case checks at its
// end, the player's progress and a chest service and configuration the case sets.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/focus/AppWentToBackgroundSignal.hpp"
#include "foundation/localisation/LocaChangeSignal.hpp"
#include "foundation/signals/LoadingScreenSignal.hpp"
#include "foundation/signals/UiStoryboardLoadedSignal.hpp"
#include "board/signals/LevelCompleteSignal.hpp"
#include "foundation/backend/TitleDataReceivedSignal.hpp"
#include "foundation/backend/InventoryUpdatedSignal.hpp"
#include "foundation/backend/RewardsReceivedSignal.hpp"
#include "foundation/signals/MetagameStateChangedSignal.hpp"
#include "level/grulk/GrulkPresentedOnscreenSignal.hpp"
#include "level/input/ButtonPressedSignal.hpp"
#include "ui/framework/signals/NoGameObjectDataFoundSignal.hpp"
#include "ui/framework/signals/RewardsFailedSignal.hpp"
#include "ui/framework/signals/StarsCollectedSignal.hpp"
#include "level/input/InputManager.hpp"
#include "level/progress/PlayerProgressService.hpp"
#include "level/signals/LevelResultsSignal.hpp"
#include "level_ui/tutorial/MetagameTutorial.hpp"
#include "platform/input/ScriptedTouchSource.hpp"
#include "tests/board/LevelBoardFixture.hpp"
#include "tests/level/LevelSelectionFixture.hpp"
#include "tests/level_ui/TutorialFixture.hpp"
#include "tests/ui/metagame/MainScreenFixture.hpp"
#include "ui/framework/BaseStoryboard.hpp"
#include "ui/framework/UIDeviceButtonHandler.hpp"
#include "foundation/scenes/ILoadingScreen.hpp"
#include "ui/framework/ChildPath.hpp"
#include "ui/metagame/IChallengesPanel.hpp"
#include "ui/metagame/IEnvironmentManager.hpp"
#include "ui/metagame/IRewardChestService.hpp"
#include "ui/metagame/IVillagePanel.hpp"
#include "ui/metagame/MetagameCanvasController.hpp"
#include "ui/metagame/MetagameSignals.hpp"
#include "ui/metagame/resume/IMetagameStoryboard.hpp"
#include "ui/popups/FTUEConfiguration.hpp"

namespace metatutorialtest {

namespace meta = qb::ui::metagame;
namespace fw = qb::ui::framework;
namespace level = kq::qb::level;
namespace ftue = kq::qb::ftue;
using ftue::FtueStepId;

// The chests: the level-chest levels the case lists (5 until changed); the next one at or after a
// level is the first listed there.
struct Chests final : meta::IRewardChestService {
    bool HasReward() const override { return false; }
    // Scans in list order and does not look for the smallest match, so a case should list its
    // levels ascending: {5, 10} gives 5 for level 4 and 10 for level 6, while {10, 5} would give
    // 10 for level 4. An empty list, or one with only lower levels, gives nullopt.
    std::optional<int> GetLevelRewardNextLevel(int level) const override {
        for (int chest : levels)
            if (chest >= level) return chest;
        return std::nullopt;
    }
    std::vector<int> levels{5};
};

// Holds a pointer it does not own. It stays null until ShowMainScreen has created the storyboard,
// so anything that asks earlier must cope with null.
struct StoryboardAccess final : meta::IMetagameStoryboard {
    fw::BaseStoryboard* Storyboard() const override { return board; }
    fw::BaseStoryboard* board = nullptr;
};

// The configuration assets: the tutorial's, as the case sets it.
struct Assets final : kq::lib::configuration::IAssetSource {
    // Each request gets a fresh copy, so a later edit of ftueConfiguration does not reach a copy
    // already handed out. That is why SetSteps resets the provider after its edits. Any other
    // asset name yields null.
    std::shared_ptr<kq::lib::configuration::IConfiguration> GetAsset(const std::string& name) override {
        if (name == "FTUEConfiguration") return std::make_shared<ftue::FTUEConfiguration>(ftueConfiguration);
        return nullptr;
    }
    ftue::FTUEConfiguration ftueConfiguration;
};

using Lives = mainscreentest::Lives;
using ChallengesPanel = mainscreentest::ChallengesPanel;
using PlainPanel = mainscreentest::PlainPanel;

// Stands in for the village unless a class is already registered under the interface's TypeId. It
// has no state machine of its own, so callers of StateMachine get null.
struct VillagePanel : storyboard::CanvasController, meta::IVillagePanel {
    kq::lib::fsm::FiniteStateMachine* StateMachine() override { return nullptr; }
    void HideUI(bool) override {}
    void ShowUI() override {}
    void OpenChaptersOverview() override {}
};
// Builds no scenery; it only counts how often it was asked to.
struct NoWorld final : meta::IEnvironmentManager {
    void Initialize() override { ++built; }
    int built = 0;
};
struct LoadingScreen final : kq::lib::scenes::ILoadingScreen {
    // The callback is dropped without being called, so code that waits for it before going on
    // would not continue in these tests.
    void ShowLoadingScreen(std::function<void()>) override {}
    // Counted rather than kept as a flag, so a case can tell one hide from several.
    void HideLoadingScreen() override { ++hidden; }
    bool IsShown() const override { return false; }
    int hidden = 0;
};

// One screen and no edges, so nothing can be reached from here by a storyboard transition. The
// fixture's build hook fills only an object named "main", the template given here, so change the
// two together.
constexpr const char* kStoryboard = R"({
  "name": "Meta", "initial": "Metagame",
  "screens": [{"name": "Metagame", "controller": "KQ.QB.UI.MetagameCanvasController", "template": "main"}],
  "edges": []
})";

// Checks first, so a signal that something else has already declared on the same bus is left as it
// is and the list below may overlap with other declarations.
template <class T>
void DeclareOnce(di::SignalBus& bus) {
    if (!bus.IsDeclared<T>()) bus.DeclareSignal<T>();
}

// Declares what the main screen, the input manager and the tutorial fire, before they subscribe.
struct Declarations {
    explicit Declarations(di::SignalBus& bus) {
        DeclareOnce<kq::lib::signals::ChangeInputStateSignal>(bus);
        DeclareOnce<kq::lib::AppWentToBackgroundSignal>(bus);
        DeclareOnce<kq::lib::input::ButtonPressedSignal>(bus);
        DeclareOnce<kq::lib::bubbleshooter::signals::LevelResultsSignal>(bus);
        DeclareOnce<level::LevelCompleteSignal>(bus);
        DeclareOnce<kq::lib::backend::TitleDataReceivedSignal>(bus);
        DeclareOnce<kq::lib::signals::LoadingScreenSignal>(bus);
        DeclareOnce<kq::lib::signals::UiStoryboardLoadedSignal>(bus);
        DeclareOnce<kq::lib::localisation::LocaChangeSignal>(bus);
        DeclareOnce<meta::PanelFocusChangedSignal>(bus);
        DeclareOnce<meta::UpdatePanelsPositionSignal>(bus);
        DeclareOnce<meta::MetagamePanelsPositionChangedSignal>(bus);
        DeclareOnce<meta::MetagamePanelsLoadedSignal>(bus);
        DeclareOnce<meta::LoadMainMetagameScreenSignal>(bus);
        DeclareOnce<meta::MetagameUiStateSignal>(bus);
        DeclareOnce<kq::lib::signals::MetagameStateChangedSignal>(bus);
        DeclareOnce<fw::NoGameObjectDataFoundSignal>(bus);
        DeclareOnce<fw::StarsCollectedSignal>(bus);
        DeclareOnce<kq::lib::backend::InventoryUpdatedSignal>(bus);
        DeclareOnce<kq::lib::backend::RewardsReceivedSignal>(bus);
        DeclareOnce<fw::RewardsFailedSignal>(bus);
        DeclareOnce<kq::qb::bubbleshooter::GrulkPresentedOnscreenSignal>(bus);
        DeclareOnce<kq::lib::backend::UpdatedLivesSignal>(bus);
    }
};

class MetaTutorialFixture : public ::testing::Test, protected tutorialtest::TutorialScreens {
protected:
    MetaTutorialFixture() {
        // The module remembers its activation in static state, which outlives a single test.
        // Without this reset a case that runs after an announcement would find the full-unlock
        // module no longer applying.
        ftue::MetaFullUnlockModule::ResetActivatedDuringThisSessionForTests();
        touch.SetSource(&script);
        input.Initialize();
        // Ticked by the loop, the input manager handles the scripted touches whenever a case runs
        // frames.
        loop.AddTickable(input);
        ftue::FTUEConfiguration::Register(classes);
        registry.Register<meta::MetagameCanvasController>(meta::MetagameCanvasController::FullName);
        // Copied before the member is overwritten. Reading inject from inside the new lambda
        // instead would make it call itself without end.
        auto tutorialInject = inject;
        // Runs for each added component in a fixed order: the main screen gets its services first,
        // then the tutorial's own injection runs, then the case's. The two optional hooks are
        // tested because an empty std::function throws when called.
        inject = [this, tutorialInject](engine::Component& added) {
            if (auto* main = dynamic_cast<meta::MetagameCanvasController*>(&added)) {
                main->Construct(bus, lives, selection, handler, *progress, navigator, nullptr);
            }
            if (tutorialInject) tutorialInject(added);
            if (injectMore) injectMore(added);
        };
        // Replaces the inherited hook without chaining to it, unlike inject above. The
        // RectTransform is added before anything else, so the main screen's children and a case's
        // additions find their parent already laid out as a UI object.
        build = [this](engine::GameObject& object) {
            object.AddComponent<ui::RectTransform>();
            if (object.Name() == "main") BuildMainScreen(object);
            if (buildMore) buildMore(object);
        };
        // These bindings have to exist before a case builds its machine, because states are
        // instantiated from this container and the modules receive it too.
        container.Bind<level::PlayerProgressService>().FromInstance(*progress);
        container.Bind<meta::IMetagameStoryboard>().FromInstance(storyboardAccess);
        container.Bind<meta::IRewardChestService>().FromInstance(chests);
        container.Bind<kq::lib::configuration::ConfigsProvider>().FromInstance(configsProvider);
        container.Bind<meta::IEnvironmentManager>().FromInstance(world);
        container.Bind<kq::lib::input::InputManager>().FromInstance(input);
        container.Bind<kq::lib::scenes::ILoadingScreen>().FromInstance(loading);
    }
    ~MetaTutorialFixture() override {
        // The screens go while the input manager they listen to still exists.
        for (auto* root : navigator.Roots())
            if (root != main_) scenes.DestroyImmediate(root->GetGameObject());
        // The main screen goes last, after the other roots, and is skipped when the case has not
        // shown it.
        if (main_ != nullptr) scenes.DestroyImmediate(main_->GetGameObject());
        input.Dispose();
        // Reset again so the activation does not leak into later tests that do not use this
        // fixture.
        ftue::MetaFullUnlockModule::ResetActivatedDuringThisSessionForTests();
    }

    // The panels' classes (those not registered yet) and the screens' templates.
    virtual void RegisterPanels() {
        // Called from ShowMainScreen and not from the constructor, so an override in a derived
        // fixture takes effect. A class registered earlier for the village is kept.
        if (!registry.Contains(meta::IVillagePanel::TypeId)) registry.Register<VillagePanel>(meta::IVillagePanel::TypeId);
        registry.Register<ChallengesPanel>(meta::IChallengesPanel::TypeId);
        std::unordered_map<std::string, std::string> templates;
        for (int i = 0; i < meta::PanelIndex::Count; ++i) {
            const std::string& name = meta::MetagameCanvasController::PanelClass(i);
            // Fills the gaps only: panel classes registered above, or by the case beforehand, keep
            // their own class, and the rest become plain panels. The template follows the index,
            // so panel 2 uses "panel2".
            if (!registry.Contains(name)) registry.Register<PlainPanel>(name);
            templates[name] = "panel" + std::to_string(i);
        }
        templates[ftue::FTUEMessageCanvasController::FullName] = "FTUEMessageCanvas";
        templates[ftue::FTUEPopupCanvasController::FullName] = "FTUEPopupCanvas";
        templates[ftue::FTUEBackgroundShadeCanvasController::FullName] = "FTUEBackgroundShadeCanvas";
        navigator.SetScreenTemplates(templates);
    }

    // The strip, a currency display and the navigation bar's five buttons.
    void BuildMainScreen(engine::GameObject& object) {
        // Uses the controller's own path constant, so the strip is created under the name the
        // controller defines for it.
        scenes.CreateObject(meta::MetagameCanvasController::kStripPath, object.GetTransform()).AddComponent<ui::RectTransform>();
        auto& hud = scenes.CreateObject("Hud", object.GetTransform());
        hud.AddComponent<ui::RectTransform>();
        // The tests look this button up through kCurrencyPath, so the names and nesting of Hud and
        // Currency must stay in step with that constant.
        auto& currency = scenes.CreateObject("Currency", hud.GetTransform());
        currency.AddComponent<ui::RectTransform>();
        // Counts only clicks that get through to the listener, which lets a case prove that a
        // locked display swallows them.
        currency.AddComponent<ui::Button>().onClick.AddListener([this] { ++currencyClicks; });
        auto& bar = scenes.CreateObject("NavBar", object.GetTransform());
        bar.AddComponent<ui::RectTransform>();
        // Created in panel index order, since the cases ask for the navigation button of panel i
        // by that same index.
        for (int i = 0; i < meta::PanelIndex::Count; ++i) {
            auto& item = scenes.CreateObject("Item" + std::to_string(i), bar.GetTransform());
            item.AddComponent<ui::RectTransform>();
            item.AddComponent<ui::Button>();
        }
    }

    // Presents the main screen through the storyboard and lets its panels load.
    meta::MetagameCanvasController& ShowMainScreen(const char* storyboardText = kStoryboard) {
        // Registration waits until the first call, so a case can register its own classes before
        // it, and the flag keeps a second call from registering twice.
        if (!panelsRegistered_) RegisterPanels();
        panelsRegistered_ = true;
        auto data = storyboard::ReadStoryboard(std::string(storyboardText), navigator.Checks());
        // The function returns a value, so gtest's ASSERT macros cannot be used here. A failed
        // parse is recorded and the empty data passed to Setup below avoids reading an empty
        // optional.
        EXPECT_TRUE(data.has_value());
        auto& object = scenes.CreateObject("storyboard");
        auto& board = object.AddComponent<fw::BaseStoryboard>();
        board.Construct(bus);
        board.Setup(navigator, data.value_or(storyboard::StoryboardData{}));
        // Set before presenting, so that whatever asks for the storyboard while the first screen
        // comes up gets this one and not null.
        storyboardAccess.board = &board;
        board.PresentInitial();
        main_ = dynamic_cast<meta::MetagameCanvasController*>(board.InitialController());
        EXPECT_NE(main_, nullptr);
        loop.RunFrames(10);
        return *main_;
    }

    // Call this before the modules are applied, as they are chosen from these values. SetSteps(3)
    // means level 3 with events unlocking at 14 and no step disabled; steps listed in off are
    // turned into their names for the configuration.
    void SetSteps(int currentLevel, int eventsUnlockLevel = 14, std::vector<FtueStepId> off = {}) {
        lives.titleLevelNumber = currentLevel;
        assets.ftueConfiguration.eventsUnlockLevel = eventsUnlockLevel;
        std::vector<std::string> names;
        for (FtueStepId step : off) names.emplace_back(qb::ui::popups::StepName(step));
        assets.ftueConfiguration.disabledTutorialSteps = qb::ui::popups::TutorialStepList(names);
        // Comes last, once the edits are complete, so the provider does not go on with values from
        // before them.
        configsProvider.Reset();
    }

    // The open tutorial dialog, or null.
    ftue::FTUEMessageCanvasController* OpenDialog() const {
        // Looks at root screens only and returns the first match, so a dialog opened as a child of
        // another screen is not found.
        for (auto* dialog : navigator.Roots())
            if (auto* d = dynamic_cast<ftue::FTUEMessageCanvasController*>(dialog)) return d;
        return nullptr;
    }
    // A touch released anywhere.
    void Tap(engine::Vector2 at = {540.0f, 960.0f}) {
        // The press lands on the next frame and the release one frame later; the four frames run
        // below cover both and leave some for the reaction.
        const int frame = script.NextFrame();
        script.Down(frame, at).Up(frame + 1);
        loop.RunFrames(4);
    }
    // Every request to disable input has to be matched by a release, so a module that leaves
    // without undoing its own shows up here as a count other than zero.
    void ExpectInputBackToNormal() {
        EXPECT_EQ(input.UiDisableRequests(), 0) << "UI input is left switched off";
        EXPECT_EQ(input.GesturesDisableRequests(), 0) << "gesture input is left switched off";
    }

    di::SignalBus& bus = container.Bus();
    // Must stay directly after bus and ahead of the members that take the bus in their
    // constructors, because members are initialised in the order they are declared.
    Declarations declarations{bus};
    // Declared before touch, which is given a pointer to it, and so destroyed after it.
    input::ScriptedTouchSource script;
    input::TouchInput touch;
    kq::lib::input::InputManager input{bus, touch};
    leveltest::FakeAssets levelAssets;
    boardtest::FakeConfigurationSource levelConfigs;
    level::FunnelService funnels{levelConfigs, levelAssets, leveltest::Classes(), [] { return kq::lib::BuildEnvironment::Store; }};
    level::LevelSelectionService selection{funnels, levelAssets, bus};
    Lives lives;
    fw::UIDeviceButtonHandler handler{bus};
    // Built from lives and selection, which therefore have to be declared above it.
    std::unique_ptr<level::PlayerProgressService> progress =
        std::make_unique<level::PlayerProgressService>(bus, lives, selection, std::nullopt);
    kq::lib::registry::ClassRegistry classes;
    Assets assets;
    kq::lib::configuration::ConfigsProvider configsProvider{assets, bus, classes};
    Chests chests;
    StoryboardAccess storyboardAccess;
    NoWorld world;
    LoadingScreen loading;
    // Optional additions of a case, looked up when the hooks run. They take effect if set before
    // ShowMainScreen, even though the constructor has finished by then.
    std::function<void(engine::Component&)> injectMore;
    std::function<void(engine::GameObject&)> buildMore;
    int currencyClicks = 0;
    bool panelsRegistered_ = false;
    // Not owned: the object belongs to the scene. The destructor uses it to tell the main screen
    // from the other roots.
    meta::MetagameCanvasController* main_ = nullptr;
};

}  // namespace metatutorialtest
