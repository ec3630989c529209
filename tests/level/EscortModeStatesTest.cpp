/*
 * Drives the set-up, lose and win states of the escort mode on a headless level and checks them
 * through signals, recorded sounds and fake views. The initialization state creates the escort
 * objects through a recording template factory and publishes them in EscortModeInitializedSignal.
 * The lose and win states take the objects from that signal, so a test constructs its sequence
 * state before it calls Initialize. The fixture keeps a copy of the same signal to reach the
 * objects itself. A sequence runs in a small state machine whose second state only counts entries,
 * and the tests let time pass by running frames of the loop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/config/BoardConfigurationRegistration.hpp"
#include "board/signals/EscortModeCharacterPositionChangedSignal.hpp"
#include "board/signals/MaxRowsLimitUpdatedSignal.hpp"
#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "foundation/backend/TitleDataReceivedSignal.hpp"
#include "foundation/fsm/FiniteStateMachine.hpp"
#include "level/camera/CameraRigView.hpp"
#include "level/escort/EscortModeInitializationState.hpp"
#include "level/escort/EscortModeIntroState.hpp"
#include "level/escort/EscortModeLoseSequenceState.hpp"
#include "level/escort/EscortModeWinSequenceState.hpp"
#include "level/headless/EscortModeRowsDestroyVfxManager.hpp"
#include "level/headless/RackViewManager.hpp"
#include "tests/level/FakeEscortViews.hpp"
#include "level/headless/ParticleSystem.hpp"
#include "level/headless/SpriteRenderer.hpp"
#include "level/signals/EscortModeInitializedSignal.hpp"
#include "level/signals/EscortModeWinSequenceStartedSignal.hpp"
#include "level/signals/EscortObjectMovementSignal.hpp"
#include "level/signals/LevelCompleteLabelStateEnteredSignal.hpp"
#include "tests/level/HeadlessFixture.hpp"
#include "tests/level/LevelFixture.hpp"
#include "tests/level/WonSequenceConfigs.hpp"
#include "level/presentation/GameWonSequenceConfiguration.hpp"
#include "level/presentation/PresentationConfigurationRegistration.hpp"
#include "platform/render/Camera.hpp"

namespace {

namespace s = kq::lib::bubbleshooter::signals;
namespace bs = kq::qb::bubbleshooter;
using engine::Vector3;
using kq::lib::fsm::Mode;
using kq::lib::fsm::Transition;

// Board animations that the test starts and finishes, keeping the effect managers in order.
class Animations final : public bs::IRackAnimationsManager, public bs::IRackVfxRegistry {
public:
    ::input::Event<>& RackAnimationStarted() override { return started; }
    ::input::Event<>& RackAnimationFinished() override { return finished; }
    // Keeps the addresses in call order without owning the managers, so a test can check who
    // registered first.
    void RegisterRackVfxManager(bs::IRackVfxManager& manager) override { registered.push_back(&manager); }
    ::input::Event<> started;
    ::input::Event<> finished;
    std::vector<bs::IRackVfxManager*> registered;
};

// Gives each requested cell a bare scene object but keeps no link to it, so GetView returns null
// even for an entity whose view was just created.
class NoViews final : public bs::IEntityViewManager {
public:
    engine::Transform& CreateView(const kq::lib::rack::HexCellEntityPtr&) override {
        return engine::SceneManager::Current()->CreateObject("view").GetTransform();
    }
    engine::Transform* GetView(const kq::lib::rack::HexCellEntityPtr&) const override { return nullptr; }
    void RemoveView(const kq::lib::rack::HexCellEntityPtr&) override {}
};

// Templates of the escort objects: each records its creation; the character has a high-five anchor,
// the barrier a sprite and a particle emitter on a child.
class EscortTemplates final : public bs::INamedTemplateFactory {
public:
    engine::GameObject* Instantiate(const std::string& name, Vector3 position, engine::Quaternion,
                                    engine::Transform* parent) override {
        // Recorded before the object exists, in the form "Moon under RackGfx", or "RackGfx at
        // root" when there is no parent. The tests compare these strings, so the wording is part
        // of their expectations.
        created.push_back(name + (parent == nullptr ? " at root" : " under " + parent->GetGameObject().Name()));
        auto& object = engine::SceneManager::Current()->CreateObject(name);
        // The parent is set first and the position after it, so the object ends up at `position`
        // wherever its parent stands.
        if (parent != nullptr) object.GetTransform().SetParent(parent, false);
        object.GetTransform().SetPosition(position);
        if (name == "RackGfx") return &object;
        if (name == "Escort") object.AddComponent<bs::FakeEscortObjectView>();
        if (name == "Moon") {
            object.AddComponent<bs::FakeEscortCharacterView>();
            // The anchor is a child one unit to the left of the character, so arriving at the
            // anchor can be told from arriving at the character itself.
            auto& anchor = engine::SceneManager::Current()->CreateObject(bs::FakeEscortCharacterView::HighFiveAnchorName);
            anchor.GetTransform().SetParent(&object.GetTransform(), false);
            anchor.GetTransform().SetLocalPosition({-1.0f, 0.0f, 0.0f});
        }
        if (name == "Barrier") {
            // The sprite and the emitter sit on a child and not on the barrier, so they are found
            // only by a search through the children, as the barrier test does.
            auto& glow = engine::SceneManager::Current()->CreateObject("Glow");
            glow.GetTransform().SetParent(&object.GetTransform(), false);
            glow.AddComponent<bs::SpriteRenderer>();
            glow.AddComponent<bs::ParticleSystem>();
        }
        return &object;
    }
    std::vector<std::string> created;
};

using leveltest::NoAssets;

// A level-won configuration whose barrier moves 6 up in 1 s and fades in 0.5 s.
leveltest::WonConfigs& BarrierMoves(leveltest::WonConfigs& configs) {
    // The fade takes half as long as the move. The barrier test relies on this: after 0.5 s the
    // sprite is gone while the barrier is still on its way.
    configs.won.rackBarrierMoveDistance = 6.0f;
    configs.won.rackBarrierMoveDuration = 1.0f;
    configs.won.rackBarrierFadeDuration = 0.5f;
    // Returns the object it was given, so that a fixture member can bind to it and have the values
    // set during initialization.
    return configs;
}

// Stands for the state that follows a sequence: counts entries.
class Next final : public kq::lib::fsm::AbstractState {
public:
    void Enter() override { ++entries; }
    int entries = 0;
};

// Members are initialized in declaration order and hold on to one another, so the order below
// matters: the configuration, board, scenes and templates come before the managers built on them.
// The constructor body then adds the subscriptions, the camera rig and the rack.
class EscortStates : public ::testing::Test {
protected:
    // The three names must equal those EscortTemplates compares with; under another name an object
    // would come without its fake view or children.
    static bs::BubbleShooterConfiguration Templates() {
        auto c = leveltest::Configuration();
        c.escortObjectPrefab = "Escort";
        c.rackendCharacterPrefab = "Moon";
        c.escortBarrierPrefab = "Barrier";
        return c;
    }
    EscortStates() {
        // The guards let the fixture work whether or not the headless level has already declared
        // these signals on its bus.
        if (!level.bus.IsDeclared<s::EscortModeInitializedSignal>()) level.bus.DeclareSignal<s::EscortModeInitializedSignal>();
        if (!level.bus.IsDeclared<s::EscortObjectMovementSignal>()) level.bus.DeclareSignal<s::EscortObjectMovementSignal>();
        if (!level.bus.IsDeclared<kq::lib::rack::signals::MaxRowsLimitUpdatedSignal>())
            level.bus.DeclareSignal<kq::lib::rack::signals::MaxRowsLimitUpdatedSignal>();
        if (!level.bus.IsDeclared<kq::qb::level::EscortModeCharacterPositionChangedSignal>())
            level.bus.DeclareSignal<kq::qb::level::EscortModeCharacterPositionChangedSignal>();
        // Sound requests are heard on the project bus, not on the level bus. Each is stored with
        // the number of frames run so far, such as "moon_hello@12", and must ask for full volume
        // without the music suffix, whichever test plays it.
        level.project.Subscribe<kq::lib::audio::PlayAudioEventSignal>(this, [this](const kq::lib::audio::PlayAudioEventSignal& p) {
            sounds.push_back(p.AudioEventId() + "@" + std::to_string(level.loop.FramesRun()));
            EXPECT_EQ(p.Volume(), 1.0f);
            EXPECT_FALSE(p.UseMusicSuffix());
        });
        // Keeps every published limit in order, so a repeated or missing update shows up in the
        // list.
        level.bus.Subscribe<kq::lib::rack::signals::MaxRowsLimitUpdatedSignal>(
            this, [this](const kq::lib::rack::signals::MaxRowsLimitUpdatedSignal& m) { rowLimits.push_back(m.MaxRows); });
        // Besides the objects, this notes how many templates had been instantiated when the signal
        // arrived, which tells whether it went out before or after the last creation.
        level.bus.Subscribe<s::EscortModeInitializedSignal>(this, [this](const s::EscortModeInitializedSignal& i) {
            initialized = i;
            created = templates.created.size();
        });
        auto& rig = level.scenes.CreateObject("Rig");
        rigView = &rig.AddComponent<bs::CameraRigView>();
        rigView->Construct(configuration, 0.5f, nullptr);
        camera.SetCameraRigView(*rigView);
        // These two calls make the "Rack" and "RackGfx" objects that the initialization state
        // later uses as parents. RackGfx comes from the template factory too, so it is the first
        // entry of `created` in every test.
        rackViews.CreateRackViews();
        rackViews.CreateRackEndGfx("RackGfx");
    }

    static bool Declare(di::SignalBus& project) {
        project.DeclareSignal<kq::lib::backend::TitleDataReceivedSignal>();
        project.DeclareSignal<kq::lib::audio::PlayAudioEventSignal>();
        return true;
    }
    headlesstest::HeadlessLevel level;
    // Exists for its side effect: the project signals are declared once `level` exists and before
    // `configs` and `wonProvider` are built on the same bus. Moving this member would change that
    // order.
    bool declared = Declare(level.project);
    bs::BubbleShooterConfiguration configuration = Templates();
    leveltest::Board board{8, configuration};
    NoViews views;
    EscortTemplates templates;
    NoAssets assets;
    // Filled inside the initializer so that the registry is complete before `configs` receives it.
    kq::lib::registry::ClassRegistry classes = [] {
        kq::lib::registry::ClassRegistry r;
        kq::qb::bubbleshooter::RegisterBoardConfigurations(r);
        kq::qb::bubbleshooter::RegisterPresentationConfigurations(r);
        return r;
    }();
    kq::lib::configuration::ConfigsProvider configs{assets, level.project, classes};
    bs::RackViewManager rackViews{configuration, board.grid, level.scenes, views, &templates};
    bs::CameraRigManager camera{configuration, board.grid};
    bs::CameraRigView* rigView = nullptr;
    Animations animations;
    bs::EscortModeRowsDestroyVfxManager rowsVfx;
    bs::EscortModeCharacterVfxManager characterVfx{level.bus, board.grid, animations, camera};
    std::vector<std::string> sounds;
    std::vector<int> rowLimits;
    // Empty until an initialization state has entered. Character, Escort and LookAtCharacter
    // dereference its pointers, so they need Initialize first.
    s::EscortModeInitializedSignal initialized;
    std::size_t created = 0;

    // ---- for the sequence tests ----
    // Places the escort objects (EscortModeInitializedSignal reaches the states made before).
    void Initialize() {
        // Held in a member so that the state outlives this call, and so that a test can see
        // whether set-up has already happened. `animations` is passed twice because it serves as
        // both the source of animation events and the registry of effect managers.
        init = std::make_unique<bs::EscortModeInitializationState>(configuration, templates, rackViews, level.bus, camera,
                                                                   configs, board.grid, animations, animations, rowsVfx,
                                                                   characterVfx);
        init->Enter();
    }
    // A camera of the board that looks at the rack-end character from 10 units in front.
    render::Camera& LookAtCharacter() {
        // Each call adds another camera object and hands it to the rig in place of the one before,
        // so moving the returned camera changes what the rig sees.
        auto& object = level.scenes.CreateObject("BubblesCamera");
        auto& lens = object.AddComponent<render::Camera>();
        const Vector3 at = initialized.RackEndCharacter->GetTransform().Position();
        object.GetTransform().SetPosition({at.x, at.y, at.z - 10.0f});
        rigView->SetCameras(nullptr, &lens, nullptr, {});
        return lens;
    }
    // Runs `state` in a machine that goes on to `next` when it finishes.
    void Run(const std::shared_ptr<kq::lib::fsm::SequenceableState>& state) {
        machine->AddState(state);
        machine->AddState(next);
        // The transition has to be in place before Start, because a sequence may finish inside
        // that very call: without a character the win sequence has already reached `next` when Run
        // returns.
        state->SetFinished(Transition(state.get(), next.get(), Mode::Push));
        machine->Start();
    }
    // Not usable once a signal with a null character has been fired, since the fixture's copy is
    // overwritten by every such signal.
    bs::FakeEscortCharacterView& Character() { return *initialized.RackEndCharacter->GetComponent<bs::FakeEscortCharacterView>(); }
    bs::FakeEscortObjectView& Escort() { return *initialized.EscortObject->GetComponent<bs::FakeEscortObjectView>(); }
    std::vector<std::string> SoundNames() const {
        std::vector<std::string> names;
        // Cuts the frame number off, so "tovik_whirl@180" becomes "tovik_whirl" and tests can
        // compare the order alone.
        for (const auto& s : sounds) names.push_back(s.substr(0, s.find('@')));
        return names;
    }

    std::unique_ptr<bs::EscortModeInitializationState> init;
    std::shared_ptr<kq::lib::fsm::FiniteStateMachine> machine = std::make_shared<kq::lib::fsm::FiniteStateMachine>();
    std::shared_ptr<Next> next = std::make_shared<Next>();
    leveltest::WonConfigs wonProvider{assets, level.project, classes};
    // The same object as `wonProvider`, with the barrier values already written into it.
    leveltest::WonConfigs& wonConfigs = BarrierMoves(wonProvider);
};

// Uses a local state that hides the fixture's `init`, so the test decides when it enters and when
// it is disposed.
TEST_F(EscortStates, SetUpPlacesTheObjectsInOrderThenRegistersTheEffectsAndKeepsTheRowLimit) {
    // The lowest occupied row is 5, which makes the first expected limit 5 + 1 = 6. The bubble put
    // in row 7 later raises it to 8.
    board.Put({0, 5});
    bs::EscortModeInitializationState init{configuration, templates, rackViews, level.bus, camera, configs, board.grid,
                                           animations, animations, rowsVfx, characterVfx};
    init.Enter();
    // The first entry comes from the fixture's constructor; the other three come from Enter. The
    // character hangs under the rack-end graphics and the barrier under the camera rig, so each
    // follows its parent.
    EXPECT_EQ(templates.created, (std::vector<std::string>{"RackGfx under Rack", "Escort under Rack",
                                                           "Moon under RackGfx", "Barrier under Rig"}));
    ASSERT_NE(initialized.EscortObject, nullptr);
    EXPECT_EQ(created, 4u);  // the objects exist when the signal goes out
    // The escort object and the barrier are created hidden, while the character can be seen from
    // the start.
    EXPECT_FALSE(initialized.EscortObject->ActiveSelf());
    EXPECT_FALSE(initialized.RackBarrier->ActiveSelf());
    EXPECT_TRUE(initialized.RackEndCharacter->ActiveSelf());
    EXPECT_EQ(initialized.RackEndCharacter->GetTransform().LocalPosition(),
              (Vector3{rackViews.RackWidth() * 0.3f, 4.0f, 0.0f}));
    // Registration order counts here: the row effects come before the character's.
    ASSERT_EQ(animations.registered.size(), 2u);
    EXPECT_EQ(animations.registered[0], &rowsVfx);
    EXPECT_EQ(animations.registered[1], &characterVfx);
    EXPECT_TRUE(characterVfx.Started());
    // No rows are kept on screen by configuration here: the limit is the lowest row + 1, again
    // after every finished board animation.
    EXPECT_EQ(rowLimits, (std::vector<int>{6}));
    board.Put({0, 7});
    animations.finished.Invoke();
    EXPECT_EQ(rowLimits, (std::vector<int>{6, 8}));
    // Disposing must drop the listener on finished animations, so the next event adds no third
    // limit.
    init.Dispose();
    animations.finished.Invoke();
    EXPECT_EQ(rowLimits.size(), 2u);
}

TEST_F(EscortStates, LoseSequenceWaitsForTheFailAnimationOnlyWhileTheCharacterIsOnScreen) {
    for (const bool scrolledAway : {false, true}) {
        SCOPED_TRACE(scrolledAway ? "scrolled away" : "on screen");
        // Made before the signal goes out in both passes. The first pass gets the signal from
        // Initialize; the second fires the recorded one again, since the objects already exist but
        // this new state has not heard of them.
        auto lose = std::make_shared<bs::EscortModeLoseSequenceState>(level.bus, camera);
        if (init == nullptr) Initialize();
        else level.bus.Fire(initialized);
        render::Camera& lens = LookAtCharacter();
        // Raising the camera by 100 units takes the character out of its view without touching the
        // character.
        if (scrolledAway) lens.GetTransform().SetPosition(lens.GetTransform().Position() + Vector3{0.0f, 100.0f, 0.0f});
        // A fresh machine and counter let each pass expect its entries from zero.
        machine = std::make_shared<kq::lib::fsm::FiniteStateMachine>();
        next = std::make_shared<Next>();
        // The character is shared by both passes, so its count is compared with the value before
        // the run and not with a fixed number.
        const int failsBefore = Character().FailAnimations();
        Run(lose);
        if (scrolledAway) {
            EXPECT_EQ(next->entries, 1) << "nothing to watch: the continue offer follows at once";
            EXPECT_EQ(Character().FailAnimations(), failsBefore);
        } else {
            EXPECT_EQ(Character().FailAnimations(), failsBefore + 1);
            EXPECT_EQ(next->entries, 0);
            // Stops 3 frames before the nominal end of the animation; the 5 frames after it lead 2
            // frames past the end. The margin absorbs rounding to whole frames.
            level.loop.RunFrames(headlesstest::FramesFor(bs::FakeEscortCharacterView::FailAnimationDuration) - 3);
            EXPECT_EQ(next->entries, 0) << "the fail animation still plays";
            level.loop.RunFrames(5);
            EXPECT_EQ(next->entries, 1);
            // A late second end of the animation does not move the machine again.
            Character().OnFailAnimationFinished().Invoke();
            EXPECT_EQ(next->entries, 1);
        }
        lose->Dispose();
    }
}

TEST_F(EscortStates, WinSequenceAnnouncesThenFliesToTheAnchorWhirlsAndWaitsForTheHighFive) {
    auto win = std::make_shared<bs::EscortModeWinSequenceState>(level.bus, wonConfigs);
    Initialize();
    int started = 0;
    // A value that cannot pass for the expected 0, so the check below also fails if the start
    // signal never arrives.
    std::size_t soundsAtStart = 99;
    level.bus.Subscribe<s::EscortModeWinSequenceStartedSignal>(this, [&] {
        ++started;
        soundsAtStart = sounds.size();
    });
    const Vector3 anchor = Character().EscortObjectHighFiveAnchor().Position();
    // One unit to the right of the anchor and 8 below it, so the flight has to change both x and y
    // to arrive.
    const Vector3 from{anchor.x + 1.0f, anchor.y - 8.0f, 0.0f};
    initialized.EscortObject->GetTransform().SetPosition(from);
    const Vector3 barrierBefore = initialized.RackBarrier->GetTransform().LocalPosition();
    // Drops whatever was heard during set-up, so the list holds the sequence's own sounds.
    sounds.clear();
    Run(win);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(soundsAtStart, 0u) << "the start signal goes out before the sounds";
    EXPECT_EQ(SoundNames(), (std::vector<std::string>{"tovik_arrive", "moon_hello"}));
    EXPECT_EQ(initialized.EscortObject->GetTransform().Position(), from) << "the move starts on the next frame";

    // 3 s to the anchor, then the whirl sound; nothing high-fives before the whirl ends.
    level.loop.RunFrames(headlesstest::FramesFor(bs::EscortModeWinSequenceState::MoveToHighFiveDuration) - 3);
    EXPECT_EQ(SoundNames().size(), 2u);
    level.loop.RunFrames(5);
    const Vector3 arrived = initialized.EscortObject->GetTransform().Position();
    EXPECT_NEAR(arrived.x, anchor.x, 1e-3f);
    EXPECT_NEAR(arrived.y, anchor.y, 1e-3f);
    EXPECT_EQ(SoundNames(), (std::vector<std::string>{"tovik_arrive", "moon_hello", "tovik_whirl"}));
    EXPECT_EQ(Character().HighFiveAnimations(), 0);
    // The flight check ended 2 frames past the nominal arrival, so this stops 1 frame before the
    // 1.53 s whirl should end, and the next 5 frames go 4 beyond it.
    level.loop.RunFrames(headlesstest::FramesFor(1.53) - 3);
    EXPECT_EQ(Character().HighFiveAnimations(), 0);
    level.loop.RunFrames(5);
    EXPECT_EQ(Character().HighFiveAnimations(), 1);
    EXPECT_EQ(Escort().HighFives(), 1);
    EXPECT_EQ(next->entries, 0) << "the level-won state waits for the character's high-five";
    // The wait is counted from the character's high-five, the last thing the sequence needs before
    // it hands over to `next`.
    level.loop.RunFrames(headlesstest::FramesFor(bs::FakeEscortCharacterView::HighFiveAnimationDuration) + 2);
    EXPECT_EQ(next->entries, 1);
    // The barrier stays where it is for the whole sequence.
    EXPECT_EQ(initialized.RackBarrier->GetTransform().LocalPosition(), barrierBefore);
    win->Dispose();
}

// Without a rack-end character there is no anchor to fly to and no high-five to wait for: the
// sequence announces itself, the escort object high-fives where it is and the won state follows.
TEST_F(EscortStates, WinSequenceWithoutACharacterFinishesAtOnceWhereTheEscortIs) {
    auto win = std::make_shared<bs::EscortModeWinSequenceState>(level.bus, wonConfigs);
    Initialize();
    // Replaces the objects the state got from Initialize with a set that has a null character; the
    // escort object and the barrier stay the same.
    level.bus.Fire(s::EscortModeInitializedSignal{initialized.EscortObject, nullptr, initialized.RackBarrier});
    int started = 0;
    level.bus.Subscribe<s::EscortModeWinSequenceStartedSignal>(this, [&] { ++started; });
    const Vector3 at = initialized.EscortObject->GetTransform().Position();
    sounds.clear();
    Run(win);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(SoundNames(), (std::vector<std::string>{"tovik_arrive", "moon_hello"}));
    EXPECT_EQ(Escort().HighFives(), 1);
    EXPECT_EQ(next->entries, 1);
    // Runs 2 s longer than the flight would last, enough for a 1.53 s whirl as well. A flight or a
    // second high-five started by mistake would therefore show in the checks below.
    level.loop.RunFrames(headlesstest::FramesFor(bs::EscortModeWinSequenceState::MoveToHighFiveDuration + 2.0));
    EXPECT_EQ(initialized.EscortObject->GetTransform().Position(), at);
    EXPECT_EQ(next->entries, 1);
    EXPECT_EQ(Escort().HighFives(), 1);
    win->Dispose();
}

// The state is never run in a machine here: constructing it is enough for it to react to the label
// signal.
TEST_F(EscortStates, TheBarrierLeavesOnlyWhenTheLevelCompleteLabelShows) {
    auto win = std::make_shared<bs::EscortModeWinSequenceState>(level.bus, wonConfigs);
    Initialize();
    engine::GameObject& barrier = *initialized.RackBarrier;
    // Set-up leaves the barrier inactive, so the test switches it on itself.
    barrier.SetActive(true);
    const Vector3 placed = barrier.GetTransform().LocalPosition();
    auto* sprite = barrier.GetComponentsInChildren<bs::SpriteRenderer>(true).at(0);
    auto* particles = barrier.GetComponentsInChildren<bs::ParticleSystem>(true).at(0);
    // Other signals of the end of the level leave it alone.
    level.bus.Fire(s::EscortModeWinSequenceStartedSignal{});
    level.loop.RunFrames(120);
    EXPECT_EQ(barrier.GetTransform().LocalPosition(), placed);
    EXPECT_TRUE(particles->IsEmitting());
    EXPECT_TRUE(sprite->Enabled());

    level.bus.Fire(s::LevelCompleteLabelStateEnteredSignal{});
    EXPECT_FALSE(particles->IsEmitting()) << "the particles stop at once";
    // Fifteen frames fall inside the 0.5 s fade, so the alpha must lie strictly between its two
    // ends.
    level.loop.RunFrames(15);
    EXPECT_GT(sprite->Color().a, 0.0f);
    EXPECT_LT(sprite->Color().a, 1.0f) << "fading";
    EXPECT_TRUE(sprite->Enabled());
    // Brings the total to the fade time plus 2 frames. The sprite is done by then, but the 1 s
    // move is only about half way, so y is still below 6.
    level.loop.RunFrames(headlesstest::FramesFor(0.5) - 15 + 2);
    EXPECT_FLOAT_EQ(sprite->Color().a, 0.0f);
    EXPECT_FALSE(sprite->Enabled()) << "a faded sprite is switched off";
    EXPECT_LT(barrier.GetTransform().LocalPosition().y, 6.0f);
    // The second half second completes the move. Only y may have changed.
    level.loop.RunFrames(headlesstest::FramesFor(0.5) + 2);
    const Vector3 gone = barrier.GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(gone.y, 6.0f);
    EXPECT_EQ(gone.x, placed.x);
    EXPECT_EQ(gone.z, placed.z);
    // Disposed with the level, the state no longer listens.
    win->Dispose();
    // Puts the barrier back, so that any movement caused by the second signal would show as a
    // difference from `placed`.
    barrier.GetTransform().SetLocalPosition(placed);
    level.bus.Fire(s::LevelCompleteLabelStateEnteredSignal{});
    level.loop.RunFrames(70);
    EXPECT_EQ(barrier.GetTransform().LocalPosition(), placed);
}

}  // namespace
