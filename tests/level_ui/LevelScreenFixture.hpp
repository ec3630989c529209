#pragma once
// The level scene's storyboard with the real level screen at its root and recording popups above
// it, the HUD views of its layout (each sliding in 0.25 s and out 0.3 s, the selection panel out
// 0.5 s), the level clock, a scripted launcher, a recorded backend and input lock counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/signals/LevelCompleteSignal.hpp"
#include "board/signals/LevelFailedSignal.hpp"
#include "foundation/signals/ChangeInputStateSignal.hpp"
#include "foundation/signals/LoadingScreenSignal.hpp"
#include "level/signals/AimingCancelledSignal.hpp"
#include "level/signals/AddTimeSignal.hpp"
#include "level/signals/AimingSignal.hpp"
#include "level/signals/BubbleLaunchedSignal.hpp"
#include "level/signals/CritterRescueGameModeSignal.hpp"
#include "level/signals/DesperateBuyOfferSignal.hpp"
#include "level/signals/EntitiesRemainingSignal.hpp"
#include "level/signals/EventCollectiblesUpdateSignal.hpp"
#include "level/signals/GameModeSwipeSignal.hpp"
#include "level/signals/GameModeTimeEndedSignal.hpp"
#include "level/signals/GamePausedSignal.hpp"
#include "level/signals/IntroStateCompletedSignal.hpp"
#include "level/signals/LevelCompleteLabelStateEnteredSignal.hpp"
#include "level/signals/OutOfBubblesSignal.hpp"
#include "level/signals/RemovePowerupFromHopperSignal.hpp"
#include "level/signals/RequestPowerUpForHopperSignal.hpp"
#include "level/signals/ReturnToMetagameSignal.hpp"
#include "level/signals/UserInteractionStateEnter.hpp"
#include "level/signals/UserInteractionStateLeave.hpp"
#include "level_ui/canvas/BubbleshooterCanvasController.hpp"
#include "level_ui/canvas/LevelScreenHudTargets.hpp"
#include "level_ui/popups/LevelPopupInterfaces.hpp"
#include "platform/engine/Time.hpp"
#include "platform/ui/RectTransform.hpp"
#include "tests/ui/framework/ScreenFrameFixture.hpp"

namespace leveltest {

namespace fw = qb::ui::framework;
namespace lu = kq::qb::level_ui;
namespace signals = kq::lib::bubbleshooter::signals;
using kq::lib::rack::PowerUpType;

// Serves screens that a test tells apart by ScreenName, so it needs no state of its own.
class Plain : public fw::BaseCanvasController {};
// Keeps the type passed to Setup. It stays empty until Setup runs, so a popup that was opened but
// never set up can be told from one that was.
class OfferPopup : public fw::BaseCanvasController, public lu::IDesperateBuyPopup {
public:
    void Setup(kq::qb::bubbleshooter::DesperateBuyType t) override { type = t; }
    std::optional<kq::qb::bubbleshooter::DesperateBuyType> type;
};
// Works like OfferPopup: an empty type means that Setup has not been called.
class BuyPopup : public fw::BaseCanvasController, public lu::IPowerUpBuyPopup {
public:
    void Setup(PowerUpType t) override { type = t; }
    std::optional<PowerUpType> type;
};
// Holds the two callbacks so that a test can call onQuit or onContinue itself, in place of a
// button in the popup.
class QuitPopup : public fw::BaseCanvasController, public lu::IQuitConfirmationPopup {
public:
    void SetCallbacks(std::function<void()> quit, std::function<void()> resume) override {
        onQuit = std::move(quit);
        onContinue = std::move(resume);
    }
    std::function<void()> onQuit, onContinue;
};

// The controller names must match those the LevelScreen constructor registers, and the template
// name "level" is the one its build hook looks for. The popups have edges from Bubbleshooter
// alone, so none of them leads on to another.
inline const char* kLevelScreens = R"({
  "name": "Level", "initial": "Bubbleshooter",
  "screens": [
    {"name": "Bubbleshooter", "controller": "Test.Level", "template": "level"},
    {"name": "DesperateBuy", "controller": "Test.Offer", "template": "offer"},
    {"name": "LevelComplete", "controller": "Test.Plain", "template": "complete"},
    {"name": "PowerupBuy", "controller": "Test.Buy", "template": "buy"},
    {"name": "QuitConfirm", "controller": "Test.Quit", "template": "quit"},
    {"name": "TimeUp", "controller": "Test.Plain", "template": "timeup"}
  ],
  "edges": [
    {"id": "Bubbleshooter->DesperateBuy", "from": "Bubbleshooter", "to": "DesperateBuy"},
    {"id": "Bubbleshooter->LevelComplete", "from": "Bubbleshooter", "to": "LevelComplete"},
    {"id": "Bubbleshooter->PowerupBuy", "from": "Bubbleshooter", "to": "PowerupBuy"},
    {"id": "Bubbleshooter->QuitConfirm", "from": "Bubbleshooter", "to": "QuitConfirm"},
    {"id": "Bubbleshooter->TimeUp", "from": "Bubbleshooter", "to": "TimeUp"}
  ]
})";

// Sends nothing: it notes each call and keeps its callback until the test calls Answer, which lets
// a test look at the screen while it is still waiting. There is one pending slot, so a second call
// before an answer replaces the first callback.
class RecordedBackend final : public kq::lib::backend::IPlayFabService {
public:
    void ExecuteCloudScript(kq::lib::backend::CloudScriptAction action, std::optional<kq::lib::backend::CloudScriptParameter>,
                            std::optional<bool> playStream, std::optional<kq::lib::backend::CloudScriptRevisionOption>,
                            std::optional<int>, Callback callback, bool storeLocally,
                            kq::lib::backend::ActionExecutionType) override {
        actions.push_back(action);
        stored.push_back(storeLocally);
        // An absent flag is recorded as false, so the list does not tell the two apart. The three
        // lists grow together, and one index describes one call.
        playStreamEvents.push_back(playStream.value_or(false));
        pending = std::move(callback);
    }
    // Needs an earlier ExecuteCloudScript call that left a callback. An empty argument produces a
    // result without a FunctionResult, which is a different case from a text that cannot be
    // parsed.
    void Answer(std::optional<std::string> functionResult) {
        kq::lib::backend::ExecuteCloudScriptResult result;
        result.FunctionResult = std::move(functionResult);
        // The slot is emptied before the callback runs, so a new call made from inside the
        // callback keeps its own callback in pending.
        auto callback = std::exchange(pending, {});
        callback(result);
    }
    std::vector<kq::lib::backend::CloudScriptAction> actions;
    std::vector<bool> stored, playStreamEvents;
    Callback pending;
};

class Statistics final : public kq::lib::backend::IPlayerStatisticsService {
public:
    int GetStatisticValue(kq::lib::backend::PlayerStatistic) const override { return 0; }
    // A call without a list is stored as an empty entry, so the size of updates is the number of
    // calls made.
    void UpdateStatistics(const std::optional<std::vector<kq::lib::backend::StatisticValue>>& s) override { updates.push_back(s.value_or(std::vector<kq::lib::backend::StatisticValue>{})); }
    std::vector<std::vector<kq::lib::backend::StatisticValue>> updates;
};

// Fixes the player at level 48 and passes modifiers through unchanged. The model's Id,
// "level_048", is what tests expect to find in the LevelFailedSignal.
class Progress final : public kq::qb::level::IFunnelProgressProvider {
public:
    int CurrentLevel() const override { return 48; }
    std::shared_ptr<const kq::qb::level::LevelModel> CurrentLevelModel() const override { return model; }
    bool HasReachedFunnelEnd() const override { return false; }
    Modifiers GetLevelModifiers(const Modifiers& active) const override { return active; }
    std::shared_ptr<kq::qb::level::LevelModel> model = [] {
        auto m = std::make_shared<kq::qb::level::LevelModel>();
        m->Id = "level_048";
        return m;
    }();
};

// The bases are constructed before the members, and the members before the constructor's body. The
// bus therefore exists when the clock is made, and the backend, statistics, progress and clock
// exist when the inject hook passes their addresses to the screen.
struct LevelScreen : frametest::ProjectServices, navtest::Navigation {
    // Declared before the screen is made: the screen hands itself over when it is constructed.
    lu::LevelScreenHudTargets hudTargets;
    // The storyboard's text may name other popups, whose classes registerPopups registers.
    explicit LevelScreen(const char* screens = kLevelScreens, const std::function<void(engine::ComponentRegistry&)>& registerPopups = {}) {
        // Comes first so that these signal types are declared before the subscriptions below and
        // before the screen is created.
        DeclareLevelSignals();
        // A signal with no UI value counts as enabling. Two locks and one unlock leave locks at 1,
        // with inputOff at 2 and inputOn at 1. An unlock at 0 still raises inputOn but leaves
        // locks at 0, so the next lock counts as 1.
        bus.Subscribe<kq::lib::signals::ChangeInputStateSignal>(this, [this](const kq::lib::signals::ChangeInputStateSignal& s) {
            // The input manager counts locks and never goes below 0.
            if (s.UiEnabled().value_or(true)) {
                ++inputOn;
                locks = std::max(0, locks - 1);
            } else {
                ++inputOff;
                ++locks;
            }
        });
        bus.Subscribe<kq::qb::level::LevelFailedSignal>(this, [this](const kq::qb::level::LevelFailedSignal& s) { failed.push_back(s.LevelId); });
        bus.Subscribe<signals::RemovePowerupFromHopperSignal>(this, [this](const signals::RemovePowerupFromHopperSignal& s) { removed.push_back(s.powerUpType); });
        // Plays the launcher: it replies from within the request's handler, with the same power-up
        // type. launcherAnswer is read when the request arrives, so a test may change it after the
        // screen is built.
        bus.Subscribe<signals::RequestPowerUpForHopperSignal>(this, [this](const signals::RequestPowerUpForHopperSignal& s) {
            if (launcherAnswer) bus.Fire(signals::PowerUpInsertedIntoHopperSignal{s.powerUpType, launcherAnswer->first, launcherAnswer->second});
        });
        registry.Register<lu::BubbleshooterCanvasController>("Test.Level");
        registry.Register<Plain>("Test.Plain");
        registry.Register<OfferPopup>("Test.Offer");
        registry.Register<BuyPopup>("Test.Buy");
        registry.Register<QuitPopup>("Test.Quit");
        // Runs after the default names are registered and before the storyboard is set up, so the
        // extra classes are known by the time its text refers to them.
        if (registerPopups) registerPopups(registry);
        // Objects made from other templates are left bare; the popups need no views here.
        build = [this](engine::GameObject& object) {
            if (object.Name() == "level") BuildHud(object);
        };
        // Acts on the level screen and ignores other components. It reads the view pointers that
        // BuildHud fills, so the build hook must already have run for the same object.
        inject = [this](engine::Component& added) {
            auto* screen = dynamic_cast<lu::BubbleshooterCanvasController*>(&added);
            if (screen == nullptr) return;
            screen->powerupSelection = selection;
            screen->powerUpActive = active;
            screen->topBar = topBar;
            screen->pauseMenu = pause;
            lu::BaseBubbleshooterCanvasController::BaseServices base;
            base.signalBus = &bus;
            // Together with the 0.25 s slide, this puts the top bar fully in place 0.75 s after
            // the intro ends. Tests that run frames after the intro depend on that sum.
            base.introConfig.delayBeforeTopUiAppear = 0.5f;
            base.levelTimeManager = &clock;
            screen->BaseConstruct(base);
            lu::BubbleshooterCanvasController::Services services;
            // Leaving the level is counted and not carried out, so the screen can still be
            // examined afterwards.
            services.loadMetagame = [this] { ++metagameLoads; };
            services.uiDeviceButtonHandler = handler.get();
            services.playFabService = &backend;
            services.playerStatisticsService = &statistics;
            services.funnelProgressProvider = &progress;
            services.showSpinner = [this] { spinner = true; };
            services.hideSpinner = [this] { spinner = false; };
            services.hudTargets = &hudTargets;
            screen->Construct(services);
        };
        auto& object = scenes.CreateObject("storyboard");
        levelBoard = &object.AddComponent<fw::BaseStoryboard>();
        levelBoard->Construct(bus);
        auto data = storyboard::ReadStoryboard(std::string(screens), navigator.Checks());
        // EXPECT is used because GoogleTest's ASSERT macros return from the function and cannot be
        // used in a constructor. If the text is not readable, the failure is recorded and setup
        // goes on with empty data, so no empty optional is dereferenced.
        EXPECT_TRUE(data.has_value());
        levelBoard->Setup(navigator, data.value_or(storyboard::StoryboardData{}));
        levelBoard->PresentInitial();
        // Becomes null if the initial controller is of another class, and the helpers below that
        // go through screen need it set.
        screen = dynamic_cast<lu::BubbleshooterCanvasController*>(levelBoard->InitialController());
        Seconds(0.1f);
    }
    // The clock is disposed of here, while the bus it was built on is still alive; the bus belongs
    // to a base and outlives this body.
    ~LevelScreen() { clock.Dispose(); }

    void DeclareLevelSignals() {
        bus.DeclareSignal<kq::lib::signals::ChangeInputStateSignal>();
        bus.DeclareSignal<kq::lib::signals::LoadingScreenSignal>();
        bus.DeclareSignal<signals::AimingSignal>();
        bus.DeclareSignal<signals::AimingCancelledSignal>();
        bus.DeclareSignal<signals::IntroStateCompletedSignal>();
        bus.DeclareSignal<signals::EntitiesRemainingSignal>();
        bus.DeclareSignal<signals::CritterRescueGameModeSignal>();
        bus.DeclareSignal<signals::GameModeSwipeSignal>();
        bus.DeclareSignal<signals::EventCollectiblesUpdateSignal>();
        bus.DeclareSignal<signals::PowerUpInsertedIntoHopperSignal>();
        bus.DeclareSignal<signals::RequestPowerUpForHopperSignal>();
        bus.DeclareSignal<signals::RemovePowerupFromHopperSignal>();
        bus.DeclareSignal<signals::BubbleLaunchedSignal>();
        bus.DeclareSignal<signals::LevelCompleteLabelStateEnteredSignal>();
        bus.DeclareSignal<signals::OutOfBubblesSignal>();
        bus.DeclareSignal<signals::DesperateBuyOfferSignal>();
        bus.DeclareSignal<signals::GameModeTimeEndedSignal>();
        bus.DeclareSignal<signals::ReturnToMetagameSignal>();
        bus.DeclareSignal<signals::UserInteractionStateEnter>();
        bus.DeclareSignal<signals::UserInteractionStateLeave>();
        bus.DeclareSignal<signals::GamePausedSignal>();
        bus.DeclareSignal<signals::AddTimeSignal>();
        bus.DeclareSignal<kq::qb::level::LevelCompleteSignal>();
        bus.DeclareSignal<kq::qb::level::LevelFailedSignal>();
    }

    // Builds a child object with a transition and a view, and links the two. The scene's object
    // owns the view; the returned pointer is only borrowed. The default hide time is 0.3 s, and a
    // caller passes another value where the view should take longer.
    template <class View>
    View* AddView(engine::GameObject& parent, const char* name, float hide = 0.3f) {
        engine::GameObject& object = scenes.CreateObject(name, parent.GetTransform());
        object.AddComponent<ui::RectTransform>();
        auto& slide = object.AddComponent<fw::SimpleTransition>();
        slide.hiddenDelta = {0.0f, -200.0f};
        slide.showDuration = 0.25f;
        slide.hideDuration = hide;
        slide.hideOnAwake = true;
        auto& view = object.AddComponent<View>();
        view.SetTransition(&slide);
        return &view;
    }
    ui::Button* AddButton(engine::GameObject& parent, const char* name) {
        return &scenes.CreateObject(name, parent.GetTransform()).AddComponent<ui::Button>();
    }
    // Runs from the build hook and stores its views in the fixture's fields, from which the inject
    // hook copies them to the screen.
    void BuildHud(engine::GameObject& root) {
        // At 0.5 s this is the longest hide in the HUD, so it decides how long a step that waits
        // for all hides has to wait.
        selection = AddView<lu::PowerupSelectionView>(root, "PowerupSelection", 0.5f);
        active = AddView<lu::PowerUpActiveView>(root, "PowerUpActive");
        active->Consturct(&bus);
        topBar = AddView<lu::TopBarView>(root, "TopBar");
        topBar->rackEntitiesCounter = &scenes.CreateObject("Entities", topBar->GetTransform()).AddComponent<ui::Label>();
        topBar->crittersCounter = &scenes.CreateObject("Critters", topBar->GetTransform()).AddComponent<ui::Label>();
        pause = AddView<lu::PauseMenuView>(root, "PauseMenu");
        // The pause button sits on the view itself, while resume and quit are children of the
        // panel. Hiding the panel object therefore takes those two with it and leaves the pause
        // button.
        pause->pauseButton = AddButton(pause->GetGameObject(), "Pause");
        pause->pausePanel = &scenes.CreateObject("PausePanel", pause->GetTransform());
        pause->resumeButton = AddButton(*pause->pausePanel, "Resume");
        pause->quitButton = AddButton(*pause->pausePanel, "Quit");
    }

    // Converts seconds to frames at 60 per second. Adding 0.5 before the cut rounds to the nearest
    // frame, so 0.45 s gives 27.5 and then 27 frames, and a product just under a whole number does
    // not lose a frame.
    void Seconds(float s) { loop.RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }
    // The intro ended and the player may aim.
    void Play() {
        // The full second that follows covers the top bar's 0.5 s delay and its 0.25 s slide, so
        // the HUD is at rest before aiming begins.
        bus.Fire(signals::IntroStateCompletedSignal{});
        Seconds(1.0f);
        bus.Fire(signals::UserInteractionStateEnter{});
    }
    // Leaves the interaction state, launches, and enters the state again without running a frame,
    // so the player may aim again as soon as it returns.
    void Shoot() {
        bus.Fire(signals::UserInteractionStateLeave{});
        bus.Fire(signals::BubbleLaunchedSignal{});
        bus.Fire(signals::UserInteractionStateEnter{});
    }
    // Follows the chain of presented controllers to its end, and returns the level screen itself
    // when nothing lies above it.
    storyboard::CanvasController* Top() const {
        storyboard::CanvasController* top = screen;
        while (top->PresentedController() != nullptr) top = top->PresentedController();
        return top;
    }
    // Looks one level above the screen. The result is null both when nothing is presented and when
    // the popup is of another type, so a null alone does not show that the screen is uncovered.
    template <class T>
    T* Popup() const { return dynamic_cast<T*>(screen->PresentedController()); }
    // With no popup open it just runs the frames. These six frames let the dismissal and the
    // screen's reaction to it finish before a test checks the result.
    void ClosePopup() {
        if (auto* popup = screen->PresentedController()) popup->Dismiss(false, {});
        Seconds(0.1f);
    }
    int InputLocks() const { return locks; }
    void Back() { bus.Fire(kq::lib::input::ButtonPressedSignal("Cancel")); }

    fw::BaseStoryboard* levelBoard = nullptr;
    // This pointer and the view pointers below belong to scene objects. Once a test destroys such
    // an object, the pointer must not be used again.
    lu::BubbleshooterCanvasController* screen = nullptr;
    lu::PowerupSelectionView* selection = nullptr;
    lu::PowerUpActiveView* active = nullptr;
    lu::TopBarView* topBar = nullptr;
    lu::PauseMenuView* pause = nullptr;
    kq::qb::bubbleshooter::LevelTimeManager clock{bus};
    RecordedBackend backend;
    Statistics statistics;
    Progress progress;
    // The launcher's answer to a power-up request: {Success, NotEnoughPowerups}; none: no launcher.
    std::optional<std::pair<bool, bool>> launcherAnswer = std::make_pair(true, false);
    std::vector<std::string> failed;
    std::vector<PowerUpType> removed;
    // inputOn and inputOff are running totals, while locks is the current depth; a balanced
    // sequence ends with locks at 0.
    int inputOn = 0, inputOff = 0, locks = 0, metagameLoads = 0;
    bool spinner = false;
};

}  // namespace leveltest
