#pragma once
// The main screen as the root of a storyboard (the quit edge held until the test lets it finish),
// its five panels made by class name, the device button handler it installs and the services
// around it, for the tests of the main screen and of the screens it opens.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/signals/LevelCompleteSignal.hpp"
#include "foundation/backend/UpdatedLivesSignal.hpp"
#include "foundation/focus/AppWentToBackgroundSignal.hpp"
#include "foundation/localisation/LocaChangeSignal.hpp"
#include "foundation/signals/ChangeInputStateSignal.hpp"
#include "foundation/signals/FTUEStateEnterSignal.hpp"
#include "foundation/signals/FTUEStateLeaveSignal.hpp"
#include "foundation/signals/LoadingScreenSignal.hpp"
#include "level/input/ButtonPressedSignal.hpp"
#include "level/input/InputManager.hpp"
#include "level/progress/PlayerProgressService.hpp"
#include "level/signals/LevelResultsSignal.hpp"
#include "platform/engine/Application.hpp"
#include "platform/input/ScriptedTouchSource.hpp"
#include "platform/ui/RectTransform.hpp"
#include "tests/board/LevelBoardFixture.hpp"
#include "tests/level/LevelSelectionFixture.hpp"
#include "tests/platform/storyboard/NavigationFixture.hpp"
#include "ui/framework/UIDeviceButtonHandler.hpp"
#include "ui/metagame/IChallengesPanel.hpp"
#include "ui/metagame/IQuitConfirmation.hpp"
#include "ui/metagame/IVillagePanel.hpp"
#include "ui/metagame/MetagameCanvasController.hpp"
#include "ui/metagame/MetagamePanelMenuController.hpp"


namespace mainscreentest {


using namespace qb::ui::metagame;
namespace level = kq::qb::level;
namespace fw = qb::ui::framework;

// The quit question: its two answers are the callbacks the main screen gives it; the back button
// on it answers "continue", as the real popup does.
class QuitQuestion final : public fw::BaseCanvasController, public fw::IDismissable, public IQuitConfirmation {
public:
    void Setup(std::function<void()> onQuit, std::function<void()> onContinue) override {
        onQuit_ = std::move(onQuit);
        onContinue_ = std::move(onContinue);
        ++setups;
    }
    void Dismiss() override {
        if (onContinue_) onContinue_();
    }
    using CanvasController::Dismiss;
    void Quit() {
        if (onQuit_) onQuit_();
    }
    int setups = 0;

private:
    std::function<void()> onQuit_;
    std::function<void()> onContinue_;
};

struct VillagePanel final : storyboard::CanvasController, IVillagePanel {
    kq::lib::fsm::FiniteStateMachine* StateMachine() override { return nullptr; }
    void HideUI(bool) override {}
    void ShowUI() override {}
    void OpenChaptersOverview() override {}
};
struct ChallengesPanel final : storyboard::CanvasController, IChallengesPanel {
    kq::lib::fsm::FiniteStateMachine* StateMachine() override { return nullptr; }
};
struct PlainPanel final : storyboard::CanvasController {};

struct Lives final : kq::lib::backend::ILivesService, kq::lib::backend::IPlayerStatisticsService {
    const kq::lib::backend::GetLivesDataResult& LivesData() const override { return lives; }
    // Announces each record as the lives service does when a test gives it a bus.
    void UpdateLivesData(const kq::lib::backend::GetLivesDataResult& data) override {
        lives = data;
        if (bus != nullptr) bus->Fire(kq::lib::backend::UpdatedLivesSignal{});
    }
    int GetStatisticValue(kq::lib::backend::PlayerStatistic statistic) const override {
        return statistic == kq::lib::backend::PlayerStatistic::TitleLevelNumber ? titleLevelNumber : 0;
    }
    void UpdateStatistics(const std::optional<std::vector<kq::lib::backend::StatisticValue>>&) override {}
    kq::lib::backend::GetLivesDataResult lives;
    int titleLevelNumber = 0;  // the player's CurrentLevel
    di::SignalBus* bus = nullptr;
};

// The main screen as the root of a storyboard with its quit edge (held until the test lets it
// finish), its five panels made by class name, and the device button handler it installs.
constexpr const char* kStoryboard = R"({
  "name": "Meta", "initial": "Metagame",
  "screens": [
    {"name": "Metagame", "controller": "KQ.QB.UI.MetagameCanvasController", "template": "main"},
    {"name": "QuitConfirm", "controller": "Test.QuitQuestion", "template": "quit"}
  ],
  "edges": [{"id": "Metagame->QuitConfirm", "from": "Metagame", "to": "QuitConfirm", "animator": "Held"}]
})";

struct Declarations {
    explicit Declarations(di::SignalBus& bus) {
        bus.DeclareSignal<kq::lib::signals::ChangeInputStateSignal>();
        bus.DeclareSignal<kq::lib::AppWentToBackgroundSignal>();
        bus.DeclareSignal<kq::lib::input::ButtonPressedSignal>();
        bus.DeclareSignal<level::LevelCompleteSignal>();
        bus.DeclareSignal<kq::lib::bubbleshooter::signals::LevelResultsSignal>();
        bus.DeclareSignal<kq::lib::signals::FTUEStateEnterSignal>();
        bus.DeclareSignal<kq::lib::signals::FTUEStateLeaveSignal>();
        bus.DeclareSignal<kq::lib::signals::LoadingScreenSignal>();
        bus.DeclareSignal<PanelFocusChangedSignal>();
        bus.DeclareSignal<UpdatePanelsPositionSignal>();
        bus.DeclareSignal<MetagamePanelsPositionChangedSignal>();
        bus.DeclareSignal<MetagamePanelsLoadedSignal>();
        bus.DeclareSignal<MetagameUiStateSignal>();
        bus.DeclareSignal<kq::lib::localisation::LocaChangeSignal>();
        bus.DeclareSignal<kq::lib::backend::UpdatedLivesSignal>();
    }
};

// The services around the main screen; a base of the fixture, so that they outlive the scenes
// (the screen lets go of them when its object is destroyed).
struct Services {
    Services() : input(bus, touch) { touch.SetSource(&script); }
    di::SignalBus bus;
    Declarations declarations{bus};
    input::ScriptedTouchSource script;
    input::TouchInput touch;
    kq::lib::input::InputManager input;
    leveltest::FakeAssets assets;
    boardtest::FakeConfigurationSource configs;
    level::FunnelService funnels{configs, assets, leveltest::Classes(), [] { return kq::lib::BuildEnvironment::Store; }};
    level::LevelSelectionService selection{funnels, assets, bus};
    Lives lives;
    fw::UIDeviceButtonHandler handler{bus};
    std::unique_ptr<level::PlayerProgressService> progress =
        std::make_unique<level::PlayerProgressService>(bus, lives, selection, std::nullopt);
};

class MainScreenFixture : public ::testing::Test, protected Services, protected navtest::Navigation {
protected:
    MainScreenFixture() {
        input.Initialize();
        loop.AddTickable(input);
        engine::Application::ClearQuitRequest();
        registry.Register<MetagameCanvasController>(MetagameCanvasController::FullName);
        registry.Register<QuitQuestion>("Test.QuitQuestion");
        registry.Register<VillagePanel>(IVillagePanel::TypeId);
        registry.Register<ChallengesPanel>(IChallengesPanel::TypeId);
        std::unordered_map<std::string, std::string> templates;
        for (int i = 0; i < PanelIndex::Count; ++i) {
            const std::string& name = MetagameCanvasController::PanelClass(i);
            if (!registry.Contains(name)) registry.Register<PlainPanel>(name);
            templates[name] = "panel";
        }
        navigator.SetScreenTemplates(templates);
        build = [this](engine::GameObject& object) {
            object.AddComponent<ui::RectTransform>();
            if (object.Name() == "main") {
                // The strip the panels are laid out in.
                scenes.CreateObject(MetagameCanvasController::kStripPath, object.GetTransform())
                    .AddComponent<ui::RectTransform>();
            }
        };
        inject = [this](engine::Component& added) {
            if (auto* main = dynamic_cast<MetagameCanvasController*>(&added)) {
                main->Construct(bus, lives, selection, handler, *progress, navigator, localisation);
            }
        };
        bus.Subscribe<PanelFocusChangedSignal>(this, [this](const PanelFocusChangedSignal& s) {
            focus.push_back(std::to_string(s.Index()) + (s.Instant() ? " instant" : " animated"));
        });
    }
    ~MainScreenFixture() override {
        // The main screen's strip stops its tweens when it goes: it goes while they still exist.
        if (main_ != nullptr) scenes.DestroyImmediate(main_->GetGameObject());
        input.Dispose();
        engine::Application::ClearQuitRequest();
    }

    // Shows the main screen and lets its panels load: the Village is focused.
    MetagameCanvasController& ShowMainScreen(const char* storyboardText = kStoryboard) {
        board = &MakeStoryboard(storyboardText);
        board->PresentInitial();
        main_ = dynamic_cast<MetagameCanvasController*>(board->InitialController());
        EXPECT_NE(main_, nullptr);
        loop.RunFrames(10);
        return *main_;
    }
    void Back() {
        bus.Fire(kq::lib::input::ButtonPressedSignal("Cancel"));
        loop.RunFrames(40);  // the 0.35 s strip move ends
    }
    QuitQuestion* Question(MetagameCanvasController& main) {
        return dynamic_cast<QuitQuestion*>(main.PresentedController());
    }
    void ExpectInputBackToNormal() {
        EXPECT_EQ(input.UiDisableRequests(), 0);
        EXPECT_EQ(input.GesturesDisableRequests(), 0);
    }

    std::vector<std::string> focus;
    MetagameCanvasController* main_ = nullptr;
    // The main screen's texts come from here when a test sets it (none by default).
    kq::lib::localisation::LocalisationService* localisation = nullptr;
};

}  // namespace mainscreentest
