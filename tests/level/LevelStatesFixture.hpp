/*
 * Runs a level's state flow inside a test, from board construction through the intro to the cycle
 * of aiming, flight, board animation and win check. LevelFlow owns the parts and wires the states
 * in its constructor. A test then calls ReachPlay and drives the level with Tap, Swipe or Shoot,
 * whose scripted touches pass through touch input and the input manager to the states. States and
 * fakes share the launcher's signal bus, so fakes must exist before the machine starts. Set-up
 * calls on views, background, platform and loading screen land in one shared log, which lets a
 * test check their order.
 */
#pragma once
// A level's state machine with the real launcher, touch input, camera rig, character, clock and
// shot launch, and recording stand-ins of the board, board views, board animations, background,
// platform, loading screen, game mode and shot prediction. The machine is wired the way the
// clear-the-board mode wires it (or the beat-the-clock mode with Kind::TimeAttack); the win and the
// continue offer are marker states that only count their entries.
#include <stdexcept>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/resolution/ResolutionSystemFactory.hpp"
#include "board/resolution/ResolutionSystemsManager.hpp"
#include "board/systems/RackSystemRegistration.hpp"
#include "board/signals/LevelCompleteSignal.hpp"
#include "foundation/animation/AnimatorStateEnterSignal.hpp"
#include "foundation/animation/AnimatorStateExitSignal.hpp"
#include "foundation/audio/PlayAudioButtonEventSignal.hpp"
#include "foundation/backend/TitleDataReceivedSignal.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "foundation/focus/AppWentToBackgroundSignal.hpp"
#include "foundation/fsm/FiniteStateMachine.hpp"
#include "foundation/signals/ChangeInputStateSignal.hpp"
#include "foundation/signals/LoadingScreenSignal.hpp"
#include "foundation/startup/OrderedInitStatusSignal.hpp"
#include "tests/level/FixedGrulkSelection.hpp"
#include "level/camera/CameraRigManager.hpp"
#include "level/camera/CameraRigView.hpp"
#include "level/config/GameModesConfiguration.hpp"
#include "level/escort/EscortModeAimingState.hpp"
#include "level/signals/EscortModeInitializedSignal.hpp"
#include "level/presentation/IntroSequenceConfiguration.hpp"
#include "level/grulk/GrulkAnimationConfiguration.hpp"
#include "level/grulk/GrulkManager.hpp"
#include "level/grulk/GrulkPresentedOnscreenSignal.hpp"
#include "level/hopper/LauncherManager.hpp"
#include "level/input/ButtonPressedSignal.hpp"
#include "level/input/InputManager.hpp"
#include "level/selection/IFunnelProgressProvider.hpp"
#include "level/services/IBackgroundManager.hpp"
#include "level/services/IGameModeManager.hpp"
#include "level/services/IPlatformManager.hpp"
#include "level/services/IRackAnimationsManager.hpp"
#include "level/services/IRackService.hpp"
#include "level/services/IRackViewManager.hpp"
#include "level/services/ITimeViewManager.hpp"
#include "level/signals/GameModeSwipeSignal.hpp"
#include "level/signals/GameModeTimeEndedSignal.hpp"
#include "level/signals/IntroStateCompletedSignal.hpp"
#include "level/signals/LevelTimeUpSignal.hpp"
#include "level/states/AimingState.hpp"
#include "level/states/BubbleFlyState.hpp"
#include "level/states/CameraIntroState.hpp"
#include "level/states/GameModeSwipeState.hpp"
#include "level/states/GrulkIntroState.hpp"
#include "level/states/GrulkPowerSpawnState.hpp"
#include "level/states/HopperAnimatingState.hpp"
#include "level/states/IntroState.hpp"
#include "level/states/LoadingScreenHidingState.hpp"
#include "level/states/RackAnimatingState.hpp"
#include "level/states/RackConstructionState.hpp"
#include "level/states/RackViewInitializationState.hpp"
#include "level/states/StateMachineManager.hpp"
#include "level/states/TimeAimingState.hpp"
#include "level/states/TimeUserInteractionState.hpp"
#include "level/states/UserInteractionState.hpp"
#include "level/states/WinCheckState.hpp"
#include "level/time/LevelTimeManager.hpp"
#include "platform/input/ScriptedTouchSource.hpp"
#include "platform/input/TouchInput.hpp"
#include "tests/level/HopperFixture.hpp"
#include "tests/level/LevelFixture.hpp"
#include "tests/level/ScoreFixture.hpp"

namespace statestest {

namespace s = kq::lib::bubbleshooter::signals;
namespace bs = kq::qb::bubbleshooter;
using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;
using kq::lib::fsm::FiniteStateMachine;
using kq::lib::fsm::IState;
using kq::lib::fsm::Mode;
using kq::lib::fsm::Transition;
using kq::qb::GameModeType;

// ---- Recording stand-ins of the level's services ----------------------------------------------

class FakeRackService final : public bs::IRackService {
public:
    // Records the request whether or not it succeeds, and fills `error` only on failure and only
    // when the caller passed a string. No cell is created here, so bubbles have to be put on the
    // board by the fixture or the test.
    bool LoadLevelDataIntoHexGrid(const kq::qb::level::LevelModel& level, kq::qb::level::LevelDifficulty,
                                  std::string* error) override {
        calls.push_back("load " + level.Id);
        if (!loadSucceeds && error) *error = "no such board";
        return loadSucceeds;
    }
    // Only remembers the entity; the grid is left as it was, so a test that expects cells to
    // vanish after a resolve has to remove them itself.
    void ResolveRack(const kq::lib::rack::HexCellEntityPtr& entity) override { resolved.push_back(entity); }
    void DropEntities(const kq::lib::rack::systems::ResolvedEntities&) override {}

    bool loadSucceeds = true;
    std::vector<std::string> calls;
    std::vector<kq::lib::rack::HexCellEntityPtr> resolved;
};

// Replays nothing by itself: finishes at once when `immediate`, else when the test says so.
class FakeRackAnimations final : public bs::IRackAnimationsManager {
public:
    // With `immediate` set, started and finished are both invoked inside the handler of the
    // trigger signal. A listener therefore has to be attached before the trigger is fired, or it
    // misses both events.
    explicit FakeRackAnimations(di::SignalBus& bus) : bus_(bus) {
        bus_.Subscribe<s::TriggerRackAnimationSignal>(this, [this] {
            ++triggered;
            started_.Invoke();
            if (immediate) finished_.Invoke();
        });
    }
    // The bus may have been ended before this fake goes away, and then there is nothing left to
    // unsubscribe from.
    ~FakeRackAnimations() override {
        if (!bus_.IsEnded()) bus_.TryUnsubscribe<s::TriggerRackAnimationSignal>(this);
    }
    ::input::Event<>& RackAnimationStarted() override { return started_; }
    ::input::Event<>& RackAnimationFinished() override { return finished_; }
    // Ends an animation that was triggered while `immediate` was false. It does not check that one
    // was triggered, so calling it early still notifies whoever listens.
    void Finish() { finished_.Invoke(); }

    bool immediate = true;
    int triggered = 0;

private:
    di::SignalBus& bus_;
    ::input::Event<> started_;
    ::input::Event<> finished_;
};

class FakeGameModeManager final : public bs::IGameModeManager {
public:
    GameModeType CurrentGameMode() const override { return mode; }
    // Each query is counted, so a test can tell how often the win check asked. The answer stays
    // whatever the test last put in `status`: InProgress by default, which sends the win check
    // down its continue transition.
    bs::GameplayStatus GameplayStatus() override {
        ++evaluations;
        return status;
    }
    // Matches the single entry that LevelFlow adds to `gameModes`; a test that changes the mode
    // may need to add a configuration for it as well.
    GameModeType mode = GameModeType::PopAll;
    bs::GameplayStatus status = bs::GameplayStatus::InProgress;
    int evaluations = 0;
};

// One ordered log of what the set-up asks of the views, platform, background and loading screen.
struct CallLog {
    std::vector<std::string> calls;
    void Add(std::string call) { calls.push_back(std::move(call)); }
};

class FakeRackViews final : public bs::IRackViewManager {
public:
    explicit FakeRackViews(CallLog& log) : log_(log) {}
    void CreateRackViews() override { log_.Add("rack views"); }
    void CreateRackEndGfx(const std::string& gfx) override { log_.Add("rack end " + gfx); }
    // Throws instead of returning a dummy, so that a state which starts creating entity views
    // during set-up fails the test loudly.
    engine::Transform& CreateEntityView(const kq::lib::rack::HexCellEntityPtr&) override {
        throw std::logic_error("the set-up states make no entity views");
    }
    float RackWidth() const override { return 5.0f; }
    float RackHeight() const override { return 12.5f; }
    engine::Transform* Transform() const override { return nullptr; }
    engine::GameObject* RackEndGraphics() const override { return nullptr; }

private:
    CallLog& log_;
};

class FakeBackground final : public bs::IBackgroundManager {
public:
    explicit FakeBackground(CallLog& log) : log_(log) {}
    // std::to_string writes a float with six decimals, so height 12.5 and seed 3 are logged as
    // "background 12.500000 3". Expected strings in tests need the same form.
    void ShowBackground(float height, int seed) override {
        log_.Add("background " + std::to_string(height) + " " + std::to_string(seed));
    }

private:
    CallLog& log_;
};

class FakePlatform final : public bs::IPlatformManager {
public:
    explicit FakePlatform(CallLog& log) : log_(log) {}
    void ToggleShadow(bool enabled) override { log_.Add(enabled ? "shadow on" : "shadow off"); }
    void AttachPlatformToCameraRig() override { log_.Add("platform follows camera"); }

private:
    CallLog& log_;
};

class FakeTimeView final : public bs::ITimeViewManager {
public:
    explicit FakeTimeView(CallLog& log) : log_(log) {}
    void CreateTimeView() override { log_.Add("time view"); }

private:
    CallLog& log_;
};

class FakeLoadingScreen final : public kq::lib::scenes::ILoadingScreen {
public:
    explicit FakeLoadingScreen(CallLog& log) : log_(log) {}
    // The completion callback is dropped, so code that waits for it would never go on.
    void ShowLoadingScreen(std::function<void()>) override { shown = true; }
    // The request is always logged but counted only while `shown` is true. `shown` is not cleared
    // and no signal is fired: the screen counts as visible until the test says otherwise, and
    // ReachPlay announces the hiding itself.
    void HideLoadingScreen() override {
        log_.Add("hide loading screen");
        hideRequests += shown ? 1 : 0;
    }
    bool IsShown() const override { return shown; }

    bool shown = true;
    int hideRequests = 0;

private:
    CallLog& log_;
};

// Answers every aim at once, as the shot prediction and the highlights do: a prediction that lands
// at `landing` and a highlight result, or a cancellation when `findsPath` is false.
class FakeShotPrediction {
public:
    explicit FakeShotPrediction(di::SignalBus& bus) : bus_(bus) {
        bus_.Subscribe<s::AimingSignal>(this, &FakeShotPrediction::OnAiming);
        bus_.Subscribe<s::AimingCancelledSignal>(this, [this] { ++cancellations; });
    }
    // The aiming handler is removed with the same member function it was added with, while the
    // lambda can be found only by its owner, `this`.
    ~FakeShotPrediction() {
        if (bus_.IsEnded()) return;
        bus_.TryUnsubscribe<s::AimingSignal>(this, &FakeShotPrediction::OnAiming);
        bus_.TryUnsubscribe<s::AimingCancelledSignal>(this);
    }
    // The direction is stored before the outcome is chosen, so `aims` also holds aims that found
    // no path. A cancellation goes out on the same bus this object listens to, and so raises its
    // own `cancellations` too. On success the prediction is fired first and the highlight result
    // second, and the landing cell is always `landing`, whatever the direction.
    void OnAiming(const s::AimingSignal& signal) {
        aims.push_back(signal.AimModel.Direction());
        if (!findsPath) {
            bus_.Fire(s::AimingCancelledSignal{});
            return;
        }
        kq::lib::bubbleshooter::EntityShotModel shot;
        shot.ShotEntity = signal.AimModel.Entity();
        shot.LandingGridCoord = landing;
        // The path has one waypoint, the shooting point; the landing cell is not derived from it.
        shot.Waypoints->push_back(signal.AimModel.ShootingPoint());
        bus_.Fire(s::ShotPredictionSignal{shot});
        bus_.Fire(s::HighlightResolvedSignal{&highlighted});
    }

    bool findsPath = true;
    Vector2Int landing{0, 3};
    std::vector<Vector3> aims;
    int cancellations = 0;

private:
    di::SignalBus& bus_;
    // A member and not a local, because the highlight signal carries its address and a receiver
    // may keep that pointer after OnAiming has returned.
    kq::lib::bubbleshooter::highlighting::HighlightCoordinates highlighted;
};

// Stands for the states the mode adds after the shot cycle (win, continue offer): counts entries.
class MarkerState final : public kq::lib::fsm::AbstractState {
public:
    // Build gives the marker states no outgoing transition, so a machine that enters one stays
    // there and the count tells how often it was reached.
    void Enter() override { ++entries; }
    int entries = 0;
};

// ---- The level --------------------------------------------------------------------------------

inline di::SignalBus& DeclareStateSignals(di::SignalBus& bus) {
    // The check lets this list overlap with signals the launcher's fixture has already declared on
    // the same bus. T cannot be deduced from an argument, hence the explicit operator() calls
    // below.
    auto declare = [&bus]<class T>() {
        if (!bus.IsDeclared<T>()) bus.template DeclareSignal<T>();
    };
    declare.operator()<kq::lib::AppWentToBackgroundSignal>();
    declare.operator()<kq::lib::signals::ChangeInputStateSignal>();
    declare.operator()<kq::lib::audio::PlayAudioButtonEventSignal>();
    declare.operator()<kq::lib::signals::LoadingScreenSignal>();
    declare.operator()<kq::lib::input::ButtonPressedSignal>();
    declare.operator()<kq::lib::backend::TitleDataReceivedSignal>();
    declare.operator()<kq::lib::startup::OrderedInitStatusSignal>();
    declare.operator()<kq::lib::animation::AnimatorStateEnterSignal>();
    declare.operator()<kq::lib::animation::AnimatorStateExitSignal>();
    declare.operator()<bs::GrulkPresentedOnscreenSignal>();
    declare.operator()<kq::qb::level::LevelCompleteSignal>();
    declare.operator()<kq::lib::bubbleshooter::signals::EscortModeInitializedSignal>();
    return bus;
}

// Built on the first call and then shared by each LevelFlow in the process, so registration runs
// once. The reference is mutable: a class added by one test stays registered for the tests after
// it.
inline kq::lib::registry::ClassRegistry& SystemClasses() {
    static kq::lib::registry::ClassRegistry classes = [] {
        kq::lib::registry::ClassRegistry r;
        kq::lib::rack::systems::RegisterRackSystems(r);
        bs::GrulkAnimationConfiguration::Register(r);
        return r;
    }();
    return classes;
}

// Finds no asset for any name, so a configuration cannot reach the code under test from a real
// asset by accident.
class NoAssets final : public kq::lib::configuration::IAssetSource {
public:
    std::shared_ptr<kq::lib::configuration::IConfiguration> GetAsset(const std::string&) override { return nullptr; }
};

// Escort: the clear-the-board flow with the escort mode's aiming (ghosting the escort object).
enum class Kind { ClearTheBoard, TimeAttack, Escort };

// Touches are pixels; the projector puts pixel (540, 400) on the launcher's centre, 128 pixels a unit.
class LevelFlow {
public:
    static constexpr Vector2 kLauncherPixel{540.0f, 400.0f};

    // `rows`: the grid's rows; a bubble in the last one sets the board's lowest row.
    explicit LevelFlow(Kind kind = Kind::ClearTheBoard, int rows = 6) : board(rows), kind_(kind) {
        board.configuration.rackIntroScrollSpeed = 2.0f;
        board.configuration.rackIntroScrollFastSpeed = 8.0f;
        // Rows count from zero: with 10 rows the bubble goes into row 9. With the default 6 rows
        // no bubble is added here.
        if (rows > 6) board.Put({0, rows - 1});
        launcher.powerUps.SetPowerUpAmount(kq::lib::rack::PowerUpType::ColorBomb, 3);
        touch.SetSource(&script);
        // WorldOf is evaluated for each conversion, so a launcher view that appears or moves later
        // is taken into account. The projector's second argument is ignored, since the result lies
        // in the launcher's plane.
        touch.SetWorldProjector([this](Vector2 p, float) { return WorldOf(p); });
        input.Initialize();
        // Input and state machine hang on the launcher's loop, so one RunFrames call advances
        // touches, states and launcher together.
        launcher.loop.AddTickable(input);
        launcher.loop.AddTickable(stateMachineManager);

        auto& rigObject = launcher.scenes.CreateObject("IntroRig");
        cameraView = &rigObject.AddComponent<bs::CameraRigView>();
        cameraView->Construct(board.configuration, 0.5f, nullptr);
        camera.SetCameraRigView(*cameraView);

        // The bindings go in first, since the factory is handed this container and the resolution
        // manager is created through that factory. GrulkManager comes last because it takes the
        // finished `resolution`.
        container.Bind<kq::lib::registry::ClassRegistry>().FromInstance(SystemClasses());
        container.Bind<kq::lib::rack::IGridManager>().FromInstance(board.grid);
        systemFactory = std::make_unique<kq::lib::rack::systems::ResolutionSystemFactory>(container);
        resolution = kq::lib::rack::systems::ResolutionSystemsManager::Create(
            *systemFactory, kq::lib::rack::systems::ResolutionSystemsManagerConfiguration{}, SystemClasses());
        grulk = std::make_unique<bs::GrulkManager>(grulkModels, configs, bus, selection, *resolution);
        grulk->Initialize();

        bus.Subscribe<s::AimingCancelledSignal>(this, [this] { ++aimingCancelled; });
        bus.Subscribe<s::GameModeTimeEndedSignal>(this, [this] { ++timeEnded; });
        // Writing to the shared log as well as the counter shows where the end of the intro falls
        // among the platform and view calls.
        bus.Subscribe<s::IntroStateCompletedSignal>(this, [this] {
            ++introCompleted;
            log.Add("intro completed");
        });
        bus.Subscribe<kq::lib::audio::PlayAudioButtonEventSignal>(this, [this] { ++buttonSounds; });
        // Plays the part of the swipe view. The callback is kept in `finishSwipe` and called at
        // once while `swipeAtOnce` is true; otherwise the flow waits until the test calls it. The
        // null check covers a signal sent without a callback.
        bus.Subscribe<s::GameModeSwipeSignal>(this, [this](const s::GameModeSwipeSignal& signal) {
            swipedModes.push_back(signal.GameModeType);
            finishSwipe = signal.OnComplete;
            if (swipeAtOnce && finishSwipe) finishSwipe();
        });

        progress.level->Id = "level_1";
        // Levels without a time limit carry None here, although the fake game mode manager reports
        // PopAll; the two are set separately, so a test that changes one must not expect the other
        // to follow.
        progress.level->GameModeModel.GameModeType = kind == Kind::TimeAttack ? GameModeType::TimeAttack : GameModeType::None;
        progress.level->HopperModel.TotalEntityCount = 50;
        gameModes.gameModeConfigurations.push_back({});
        gameModes.gameModeConfigurations.back().gameModeType = GameModeType::PopAll;
        gameModes.gameModeConfigurations.back().rackViewConfig.rackEndGfx = "PopAllRackEnd";
        // Has to come last: it passes the level model to the construction state and dereferences
        // `grulk`, both of which are ready only now.
        Build();
    }
    // Runs while the members are still alive. The machine is disposed before the input that its
    // states were given.
    ~LevelFlow() {
        stateMachineManager.Dispose();
        input.Dispose();
    }

    // ---- geometry ----
    Vector3 WorldOf(Vector2 pixel) const {
        // Falls back to the origin while the launcher has no view. Otherwise pixel (796, 272)
        // becomes the centre plus (256 / 128, -128 / 128) = (2, -1), with the centre's z.
        const Vector3 centre = launcher.manager.HopperView() ? launcher.manager.HopperView()->GetTransform().Position()
                                                             : Vector3{};
        return {centre.x + (pixel.x - kLauncherPixel.x) / 128.0f, centre.y + (pixel.y - kLauncherPixel.y) / 128.0f,
                centre.z};
    }
    // The inverse of WorldOf in x and y; z is dropped. Unlike WorldOf it has no fallback and needs
    // the launcher's view to exist.
    Vector2 PixelOf(Vector3 world) const {
        const Vector3 centre = launcher.manager.HopperView()->GetTransform().Position();
        return {kLauncherPixel.x + (world.x - centre.x) * 128.0f, kLauncherPixel.y + (world.y - centre.y) * 128.0f};
    }
    // The pixel in the given direction from the shooting point, `units` away.
    Vector2 Aim(Vector3 direction, float units = 4.0f) const {
        // The direction is normalised, so its length does not matter. For (0.2, 1, 0) and 2 units
        // the offset is about (0.39, 1.96) units, or (50, 251) pixels, measured from the shooting
        // bubble and not from the launcher's centre.
        return PixelOf(launcher.manager.ShootingBubblePosition() + direction.Normalized() * units);
    }

    // ---- driving ----
    int Frame() const { return script.NextFrame(); }
    void RunFrames(int count) { launcher.loop.RunFrames(count); }
    // Starts the machine and answers the set-up until the player has control.
    void ReachPlay() {
        // No frame is run here, so the set-up has to advance on signals and callbacks alone. The
        // two answers follow the order of the chain in Build: the loading screen is hidden before
        // the Grulk intro can end. A test that holds a step back, for example with `swipeAtOnce`
        // false, should give these answers itself.
        stateMachineManager.Start();
        bus.Fire(kq::lib::signals::LoadingScreenSignal(kq::lib::signals::LoadingScreenSignal::Event::DidHide));
        grulk->OnIntroAnimationFinished().Invoke();
    }
    // Down, `held` frames held still at the same pixel, then up; runs the frames.
    void Tap(Vector2 pixel, int held) {
        // For held = 3 and next frame 10: down at 10, still at 11 to 13, up at 14. That makes held
        // + 2 = 5 frames, so the release has been processed on return.
        const int f = Frame();
        script.Down(f, pixel);
        for (int i = 1; i <= held; ++i) script.Move(f + i, pixel);
        script.Up(f + held + 1);
        RunFrames(held + 2);
    }
    // Down at `from`, a drag to `to` over `frames` frames, then up; runs the frames.
    void Swipe(Vector2 from, Vector2 to, int frames) {
        // With frames = 3 the touch goes down at f, moves during f + 1 to f + 3 and is lifted at f
        // + 4, five frames in total.
        const int f = Frame();
        script.Down(f, from);
        script.Drag(f + 1, frames, to);
        script.Up(f + frames + 1);
        RunFrames(frames + 2);
    }
    // One whole shot up the board: aim, release, landing, board animations, win check.
    void Shoot() {
        // Both points lie on one line from the shooting bubble, so the aim direction stays the
        // same during the drag. The landing is then announced by hand. With the default fakes the
        // board animation ends at once and `gameMode.status` picks the next state; with
        // `rackAnimations.immediate` false, Finish has to be called first.
        Swipe(Aim({0.2f, 1.0f, 0.0f}, 2.0f), Aim({0.2f, 1.0f, 0.0f}, 4.0f), 3);
        bus.Fire(s::BubbleHitRackSignal{});
    }
    // Compares identity, so the state must be one of this fixture's own objects and not an equal
    // one of the same type.
    bool IsCurrent(const std::shared_ptr<IState>& state) const { return machine->CurrentState() == state.get(); }
    size_t Depth() const { return machine->Stack().size(); }

    // ---- the level's parts ----
    hoppertest::Launcher launcher;
    // Members are built in declaration order, so the extra signals are declared before the input,
    // the fakes and the managers below receive the bus. Destruction runs backwards, which keeps
    // the bus alive while the fakes unsubscribe. Keep `launcher` and `bus` at the top.
    di::SignalBus& bus = DeclareStateSignals(launcher.bus);
    // The 6 is only a default; the constructor's initialiser replaces it with `rows`.
    leveltest::Board board{6};
    input::ScriptedTouchSource script;
    input::TouchInput touch;
    kq::lib::input::InputManager input{bus, touch};
    // Must stay above the fakes that hold a reference to it.
    CallLog log;
    FakeRackService rackService;
    FakeRackAnimations rackAnimations{bus};
    FakeGameModeManager gameMode;
    FakeRackViews rackViews{log};
    FakeBackground background{log};
    FakePlatform platform{log};
    FakeTimeView timeView{log};
    FakeLoadingScreen loadingScreen{log};
    leveltest::FixedLevelProvider progress;
    FakeShotPrediction prediction{bus};
    bs::GameModesConfiguration gameModes;
    bs::IntroSequenceConfiguration intro;
    // A copy, taken before the constructor body sets the scroll speeds. A later change to
    // `board.configuration` does not reach the aiming and spawn states; tests that tune those have
    // to change `aiming`.
    bs::BubbleShooterConfiguration aiming = board.configuration;
    bs::CameraRigManager camera{board.configuration, board.grid};
    // Not owned: the component belongs to the scene object created in the constructor.
    bs::CameraRigView* cameraView = nullptr;
    bs::LauncherManager shots{bus, board.grid, launcher.powerUps, rackService};
    bs::LevelTimeManager time{bus};
    di::Container container;
    std::unique_ptr<kq::lib::rack::systems::ResolutionSystemFactory> systemFactory;
    std::unique_ptr<kq::lib::rack::systems::ResolutionSystemsManager> resolution;
    NoAssets noAssets;
    kq::lib::configuration::ConfigsProvider configs{noAssets, bus, SystemClasses()};
    test_support::FixedGrulkSelection selection;
    class NoModels final : public bs::IGrulkTemplateFactory {
    public:
        // Yields no model, so no animation plays that could end the Grulk's intro; ReachPlay
        // invokes the finished event in its place.
        engine::GameObject* Instantiate(const std::string&, engine::Vector3, engine::Quaternion,
                                        engine::Transform*) override {
            return nullptr;
        }
    } grulkModels;
    std::unique_ptr<bs::GrulkManager> grulk;
    bs::StateMachineManager stateMachineManager{time};

    std::shared_ptr<FiniteStateMachine> machine;
    std::shared_ptr<bs::RackConstructionState> construction;
    std::shared_ptr<bs::RackViewInitializationState> rackViewInit;
    std::shared_ptr<bs::LoadingScreenHidingState> loadingHiding;
    std::shared_ptr<bs::CameraIntroState> cameraIntro;
    std::shared_ptr<bs::GameModeSwipeState> swipe;
    std::shared_ptr<bs::GrulkIntroState> grulkIntro;
    std::shared_ptr<bs::IntroState> introState;
    // Held by base type: TimeAttack stores a TimeUserInteractionState here, which Build relies on
    // when it casts back to set the time-up transition.
    std::shared_ptr<bs::UserInteractionState> interaction;
    std::shared_ptr<bs::HopperAnimatingState> hopperAnimating;
    // Holds a TimeAimingState, an EscortModeAimingState or a plain AimingState, depending on the
    // kind.
    std::shared_ptr<bs::AimingState> aimingState;
    std::shared_ptr<bs::BubbleFlyState> fly;
    std::shared_ptr<bs::RackAnimatingState> rackAnimating;
    std::shared_ptr<bs::WinCheckState> winCheck;
    std::shared_ptr<bs::GrulkPowerSpawnState> spawn;
    std::shared_ptr<MarkerState> won = std::make_shared<MarkerState>();
    std::shared_ptr<MarkerState> continueOffer = std::make_shared<MarkerState>();

    // Set to false before the machine starts to keep the flow waiting in the swipe.
    bool swipeAtOnce = true;
    // Empty until the first swipe signal arrives, and overwritten by each later one; check it
    // before calling.
    std::function<void()> finishSwipe;
    std::vector<GameModeType> swipedModes;
    // Counts cancellations from any sender, including those the fake prediction fires when it
    // finds no path.
    int aimingCancelled = 0;
    int timeEnded = 0;
    int introCompleted = 0;
    int buttonSounds = 0;

private:
    void Build() {
        construction = std::make_shared<bs::RackConstructionState>(rackService, launcher.manager, time);
        rackViewInit = std::make_shared<bs::RackViewInitializationState>(rackViews, background, gameModes, progress);
        loadingHiding = std::make_shared<bs::LoadingScreenHidingState>(bus, loadingScreen, camera);
        cameraIntro = std::make_shared<bs::CameraIntroState>(intro, camera, input, platform);
        swipe = std::make_shared<bs::GameModeSwipeState>(bus, gameMode);
        grulkIntro = std::make_shared<bs::GrulkIntroState>(intro, *grulk, input, platform);
        introState = std::make_shared<bs::IntroState>(bus, platform, launcher.manager);
        if (kind_ == Kind::TimeAttack) {
            interaction = std::make_shared<bs::TimeUserInteractionState>(bus, input, launcher.manager, camera);
            aimingState = std::make_shared<bs::TimeAimingState>(bus, aiming, input, launcher.manager, camera, shots);
        } else {
            interaction = std::make_shared<bs::UserInteractionState>(bus, input, launcher.manager, camera);
            if (kind_ == Kind::Escort) {
                aimingState = std::make_shared<bs::EscortModeAimingState>(bus, aiming, input, launcher.manager, camera,
                                                                          shots, board.grid);
            } else {
                aimingState = std::make_shared<bs::AimingState>(bus, aiming, input, launcher.manager, camera, shots);
            }
        }
        hopperAnimating = std::make_shared<bs::HopperAnimatingState>(bus, launcher.manager);
        fly = std::make_shared<bs::BubbleFlyState>(bus);
        rackAnimating = std::make_shared<bs::RackAnimatingState>(bus, rackAnimations, *grulk);
        winCheck = std::make_shared<bs::WinCheckState>(gameMode);
        spawn = std::make_shared<bs::GrulkPowerSpawnState>(bus, aiming);
        // Gives the construction state its level before the machine can start; the level model is
        // filled in just before Build is called.
        construction->Setup(*progress.level, kq::qb::level::LevelDifficulty::Easy);

        machine = std::make_shared<FiniteStateMachine>();
        for (const std::shared_ptr<IState>& state :
             std::vector<std::shared_ptr<IState>>{construction, rackViewInit, loadingHiding, cameraIntro, swipe,
                                                  grulkIntro, introState, interaction, hopperAnimating, aimingState,
                                                  fly, rackAnimating, winCheck, spawn, won, continueOffer}) {
            machine->AddState(state);
        }
        // Transitions are made from raw pointers, and the shared_ptr members keep the states alive
        // behind them. The set-up steps hand over with PushPop, whereas play goes deeper with Push
        // and returns with Pop.
        auto chain = [](auto& from, auto& to) { from->SetFinished(Transition(from.get(), to.get(), Mode::PushPop)); };
        chain(construction, rackViewInit);
        chain(rackViewInit, loadingHiding);
        chain(loadingHiding, cameraIntro);
        chain(cameraIntro, swipe);
        chain(swipe, grulkIntro);
        chain(grulkIntro, introState);
        chain(introState, interaction);
        IState* ui = interaction.get();
        interaction->SetScreenTouch(Transition(ui, aimingState.get(), Mode::Push));
        interaction->SetHopperTouch(Transition(ui, hopperAnimating.get(), Mode::Push));
        interaction->SetGrulkPowerSpawn(Transition(ui, spawn.get(), Mode::Push));
        hopperAnimating->SetFinished(Transition(hopperAnimating.get(), ui, Mode::Pop));
        // A shot descends from interaction through aiming, flight and board animation to the win
        // check, each by Push. Only a cancelled aim goes straight back with Pop.
        aimingState->SetShot(Transition(aimingState.get(), fly.get(), Mode::Push));
        aimingState->SetCancelled(Transition(aimingState.get(), ui, Mode::Pop));
        fly->SetFinished(Transition(fly.get(), rackAnimating.get(), Mode::Push));
        rackAnimating->SetFinished(Transition(rackAnimating.get(), winCheck.get(), Mode::Push));
        winCheck->SetWin(Transition(winCheck.get(), won.get(), Mode::Push));
        winCheck->SetLose(Transition(winCheck.get(), continueOffer.get(), Mode::Push));
        spawn->SetFinished(Transition(spawn.get(), ui, Mode::Pop));
        if (kind_ == Kind::TimeAttack) {
            // In a timed level the spawn state can follow a win check as well as the interaction
            // state. In both cases its finish is a Pop that names the interaction state as target.
            winCheck->SetContinue(Transition(winCheck.get(), spawn.get(), Mode::Push));
            // The cast is valid only because the same `kind_` test above created the timed types;
            // keep the two branches in step.
            static_cast<bs::TimeUserInteractionState&>(*interaction)
                .SetTimeUp(Transition(ui, continueOffer.get(), Mode::Push));
            static_cast<bs::TimeAimingState&>(*aimingState)
                .SetTimeUp(Transition(aimingState.get(), continueOffer.get(), Mode::Push));
        } else {
            // Goes back to the interaction state by Push, unlike a cancelled aim or a finished
            // hopper animation, so Depth must not be assumed to behave the same after a shot.
            winCheck->SetContinue(Transition(winCheck.get(), ui, Mode::Push));
        }
        // Loads the fully wired machine without starting it; entering the first state is left to
        // ReachPlay or to the test.
        stateMachineManager.LoadStateMachine(machine);
    }

    Kind kind_;
};

}  // namespace statestest
