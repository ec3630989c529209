/*
 * Drives the character manager with signals and calls and checks the animator's parameters. The
 * fixture wires a project bus and a level bus, a configuration, a resolution manager and a fixed
 * selection; StartLevel then completes start-up, creates the model and, if asked, plays the intro.
 * After that a shot result prepares a reaction, and ExecutePreparedAnimationTrigger plays it and
 * announces it, which Presented hears on the project bus. The order matters, since animation
 * triggers sent during the intro are dropped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/resolution/ResolutionSystemFactory.hpp"
#include "board/resolution/ResolutionSystemsManager.hpp"
#include "board/systems/BlastSystem.hpp"
#include "board/systems/RackSystemRegistration.hpp"
#include "foundation/animation/AnimatorStateEnterSignal.hpp"
#include "foundation/animation/AnimatorStateExitSignal.hpp"
#include "foundation/animation/AnimatorStatesSignalsSender.hpp"
#include "foundation/backend/TitleDataReceivedSignal.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "foundation/startup/OrderedInitStatusSignal.hpp"
#include "tests/level/FixedGrulkSelection.hpp"
#include "level/grulk/GrulkAnimationConfiguration.hpp"
#include "level/grulk/GrulkManager.hpp"
#include "level/grulk/GrulkPresentedOnscreenSignal.hpp"
#include "level/signals/AimingCancelledSignal.hpp"
#include "level/signals/AimingSignal.hpp"
#include "level/signals/LevelPlaySignals.hpp"
#include "platform/animation/AnimatorComponent.hpp"
#include "platform/di/Container.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/SceneManager.hpp"
#include "tests/level/GrulkModelFixture.hpp"
#include "tests/level/LevelFixture.hpp"

namespace {

namespace s = kq::lib::bubbleshooter::signals;
using kq::lib::bubbleshooter::ShotResult;
using kq::lib::rack::systems::ResolutionSystemsManager;
using kq::qb::bubbleshooter::GrulkAnimationConfiguration;
using kq::qb::bubbleshooter::GrulkAnimationParameters;
using kq::qb::bubbleshooter::GrulkCharacter;
using kq::qb::bubbleshooter::GrulkConfiguration;
using kq::qb::bubbleshooter::GrulkManager;
using kq::qb::bubbleshooter::GrulkPresentedOnscreenSignal;
using kq::qb::bubbleshooter::GrulkView;
using P = GrulkAnimationParameters;

using grulktest::ModelFactory;

class OneConfiguration final : public kq::lib::configuration::IAssetSource {
public:
    std::shared_ptr<kq::lib::configuration::IConfiguration> GetAsset(const std::string& name) override {
        // A name other than the one asset gives null. The same object is handed out on repeated
        // calls, so entries the fixture writes through the field show in it.
        return name == "GrulkAnimationConfiguration" ? configuration : nullptr;
    }
    std::shared_ptr<GrulkAnimationConfiguration> configuration = std::make_shared<GrulkAnimationConfiguration>();
};

kq::lib::registry::ClassRegistry& Classes() {
    static kq::lib::registry::ClassRegistry classes = [] {
        kq::lib::registry::ClassRegistry r;
        kq::lib::rack::systems::RegisterRackSystems(r);
        GrulkAnimationConfiguration::Register(r);
        return r;
    }();
    return classes;
}

struct Presented {
    std::vector<P> triggers;
    void On(const GrulkPresentedOnscreenSignal& s) { triggers.push_back(s.GrulkAnimationParameters); }
};

// The project and level buses with what the character and the configuration provider hear.
struct GrulkBuses {
    GrulkBuses() {
        s::DeclareProjectLevelPlaySignals(project);
        project.DeclareSignal<kq::lib::backend::TitleDataReceivedSignal>();
        project.DeclareSignal<GrulkPresentedOnscreenSignal>();
        s::DeclareLevelPlaySignals(bus);
        bus.DeclareSignal<kq::lib::startup::OrderedInitStatusSignal>();
        bus.DeclareSignal<kq::lib::animation::AnimatorStateEnterSignal>();
        bus.DeclareSignal<kq::lib::animation::AnimatorStateExitSignal>();
        if (!bus.IsDeclared<s::AimingSignal>()) bus.DeclareSignal<s::AimingSignal>();
        if (!bus.IsDeclared<s::AimingCancelledSignal>()) bus.DeclareSignal<s::AimingCancelledSignal>();
    }
    di::SignalBus project;
    di::SignalBus bus{project};
};

// The buses sit in a base class so that they exist before the members that take them, such as
// configs and models, and are destroyed only after the manager is gone.
class GrulkLevel : public ::testing::Test, protected GrulkBuses {
protected:
    GrulkLevel() {
        project.Subscribe<GrulkPresentedOnscreenSignal>(&presented, &Presented::On);

        auto& config = *assets.configuration;
        // Good and Great have entries; Best and Normal are left out, which the tests use to reach
        // the HitNegative fallback.
        config.shotResultAnimations = {{ShotResult::Good, P::HitGood}, {ShotResult::Great, P::HitGreat}};
        config.grulkPowerTriggeredAnimation = P::PowerUp;

        container.Bind<kq::lib::registry::ClassRegistry>().FromInstance(Classes());
        container.Bind<kq::lib::rack::IGridManager>().FromInstance(board.grid);
        factory = std::make_unique<kq::lib::rack::systems::ResolutionSystemFactory>(container);
        resolution = ResolutionSystemsManager::Create(
            *factory, kq::lib::rack::systems::ResolutionSystemsManagerConfiguration{}, Classes());

        scenes.RegisterScene("Level", 0, [](engine::Scene) {});
        scenes.LoadScene("Level");
        loop.RunFrame();
        selection.Select(static_cast<GrulkCharacter>(7), GrulkConfiguration{"Grulk07", {}, {}});
        manager = std::make_unique<GrulkManager>(models, configs, bus, selection, *resolution);
        manager->Initialize();
    }

    // Start-up completed, the character created and shown, its intro played out.
    void StartLevel(bool playIntro = true) {
        // The start-up signal goes out before the model is created. The 40 frames are enough for
        // the intro to finish, as the intro counter in a later test confirms.
        bus.Fire(kq::lib::startup::OrderedInitStatusSignal(1.0f, "", true, false));
        model = manager->InstantiateGrulk({}, engine::Quaternion{}, nullptr, P::EnterBubbleShooter);
        manager->SetActive(true);
        if (playIntro) loop.RunFrames(40);
    }
    // Needs a model, so call it only after StartLevel with a configuration selected; otherwise
    // model is null and is dereferenced here.
    anim::Animator& Animator() { return *model->GetComponent<GrulkView>()->CachedAnimator(); }
    bool Triggered(P p) {
        // The parameter is looked up by the enum value's name, so the names in P must match the
        // animator's parameter names exactly.
        return Animator().GetTrigger(anim::StringToHash(engine::EnumNames<P>::Name(p)));
    }
    bool Flag(P p) { return Animator().GetBool(anim::StringToHash(engine::EnumNames<P>::Name(p))); }
    void Grade(ShotResult result) { bus.Fire(s::ShotResultScoreSignal{100, result}); }
    // The last number is the full charge: a current of 5 out of 10 is the fraction 0.5.
    void Charge(int current) { project.Fire(s::ChargesUpdateSignal{current, 0, 10}); }

    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    Presented presented;
    leveltest::Board board;
    di::Container container;
    std::unique_ptr<kq::lib::rack::systems::ResolutionSystemFactory> factory;
    std::unique_ptr<ResolutionSystemsManager> resolution;
    OneConfiguration assets;
    kq::lib::configuration::ConfigsProvider configs{assets, project, Classes()};
    test_support::FixedGrulkSelection selection;
    ModelFactory models{bus};
    std::unique_ptr<GrulkManager> manager;
    engine::GameObject* model = nullptr;
};

TEST(GrulkAnimationConfiguration, DefaultsAndFallsBackToHitNegative) {
    GrulkAnimationConfiguration config;
    EXPECT_FLOAT_EQ(config.GrulkPowerAnticipationPercentage(), 0.5f);
    config.shotResultAnimations = {{ShotResult::Good, P::HitGood}, {ShotResult::Good, P::HitGreat}};
    EXPECT_EQ(config.GetGrulkAnimationByShotResult(ShotResult::Good), P::HitGood);  // the first entry
    EXPECT_EQ(config.GetGrulkAnimationByShotResult(ShotResult::Best), P::HitNegative);
}

TEST_F(GrulkLevel, CreatesTheSelectedModelHiddenWithItsEntryTrigger) {
    StartLevel(false);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(models.requested, (std::vector<std::string>{"Grulk07"}));
    EXPECT_EQ(manager->GrulkViewGameObject(), model);
    EXPECT_TRUE(Triggered(P::EnterBubbleShooter));
    manager->SetActive(false);
    EXPECT_FALSE(model->ActiveSelf());
}

TEST_F(GrulkLevel, WithoutAConfigurationNoModelIsMadeAndCommandsDoNothing) {
    // Replaces the fixture's selection after Initialize, and still no model is requested: the
    // selection that counts is the one in force when the model is created.
    selection.Select(static_cast<GrulkCharacter>(9), std::nullopt);
    StartLevel(false);
    EXPECT_EQ(model, nullptr);
    EXPECT_TRUE(models.requested.empty());
    Grade(ShotResult::Great);
    manager->ExecutePreparedAnimationTrigger();  // nothing to animate, but the signal still tells
    manager->SetRackResolve(true);
    manager->SetActive(true);
    EXPECT_EQ(manager->GrulkViewGameObject(), nullptr);
    // The signal carries the configured reaction to a Great shot although there was no animator to
    // play it.
    EXPECT_EQ(presented.triggers, (std::vector<P>{P::HitGreat}));
}

TEST_F(GrulkLevel, TheLargerPreparedReactionWinsAndIsPlayedOnce) {
    StartLevel();
    // The better grade comes first so that a last-one-wins rule would fail here: Good must not
    // replace the waiting HitGreat.
    Grade(ShotResult::Great);
    Grade(ShotResult::Good);
    EXPECT_EQ(manager->PreparedAnimationTrigger(), P::HitGreat);
    manager->ExecutePreparedAnimationTrigger();
    EXPECT_TRUE(Triggered(P::HitGreat));
    EXPECT_FALSE(Triggered(P::HitGood));
    EXPECT_EQ(presented.triggers, (std::vector<P>{P::HitGreat}));
    // Playing empties the prepared reaction, so a second call sends no further signal.
    manager->ExecutePreparedAnimationTrigger();
    EXPECT_EQ(presented.triggers.size(), 1u);

    // A grade without an entry plays HitNegative.
    Grade(ShotResult::Best);
    manager->ExecutePreparedAnimationTrigger();
    EXPECT_TRUE(Triggered(P::HitNegative));
}

TEST_F(GrulkLevel, ABlastPlaysThePowerAnimationForThatShotOnlyAndPredictionsAreIgnored) {
    StartLevel();
    {
        // The block ends the prediction scope before the grade, so only the raise happens in
        // emulation. If it had counted, the next grade would prepare PowerUp; instead Normal,
        // which has no entry, prepares HitNegative.
        ResolutionSystemsManager::EmulationModeScope prediction;
        resolution->SystemResolved().Raise(kq::lib::registry::TypeIdOf<kq::lib::rack::systems::BlastSystem>(), {});
    }
    Grade(ShotResult::Normal);
    EXPECT_EQ(manager->PreparedAnimationTrigger(), P::HitNegative);
    manager->ExecutePreparedAnimationTrigger();

    // The same raise outside the scope does count. It names the blast system's type without
    // running a blast, takes precedence over the HitGood of the Good grade, and is used up by that
    // shot, so the next Good prepares HitGood again.
    resolution->SystemResolved().Raise(kq::lib::registry::TypeIdOf<kq::lib::rack::systems::BlastSystem>(), {});
    Grade(ShotResult::Good);
    EXPECT_EQ(manager->PreparedAnimationTrigger(), P::PowerUp);
    manager->ExecutePreparedAnimationTrigger();
    Grade(ShotResult::Good);
    EXPECT_EQ(manager->PreparedAnimationTrigger(), P::HitGood);
}

TEST_F(GrulkLevel, AnticipationPlaysOncePerChargeFromTheConfiguredFraction) {
    StartLevel();
    // charge -> anticipation played at the next board animation
    const std::vector<std::pair<int, bool>> steps = {{4, false}, {5, true}, {7, false}, {0, false}, {5, true}};
    for (const auto& [charge, plays] : steps) {
        Charge(charge);
        // Clears a trigger left from the previous step, so what is read afterwards was set by the
        // execute call.
        Animator().ResetTrigger(anim::StringToHash("PowerUpAnticipation"));
        manager->ExecutePreparedAnimationTrigger();
        EXPECT_EQ(Triggered(P::PowerUpAnticipation), plays) << "charge " << charge;
    }
}

TEST_F(GrulkLevel, TriggersAreDroppedDuringTheIntroButBoolsAreNot) {
    StartLevel(false);
    loop.RunFrame();
    // One frame into the intro the power trigger is refused, while the Worried bool is set at
    // once, so a lasting state is not lost to the intro.
    manager->TriggerGrulkPowerAnimation();
    project.Fire(s::LowBubblesWarningChangedSignal{true});
    EXPECT_FALSE(Triggered(P::PowerUp));
    EXPECT_TRUE(Flag(P::Worried));
    loop.RunFrames(40);
    bus.Fire(s::GrulkPowerSpawnSignal{});
    EXPECT_TRUE(Triggered(P::PowerUp));
    bus.Fire(s::DesperateBuyPurchasedSignal{});
    EXPECT_TRUE(Triggered(P::ReturnToIdle));
    bus.Fire(s::AimingSignal{kq::lib::bubbleshooter::AimModel({}, {0, 1, 0}, nullptr)});
    EXPECT_TRUE(Flag(P::Aiming));
    bus.Fire(s::AimingCancelledSignal{});
    EXPECT_FALSE(Flag(P::Aiming));
    manager->SetRackResolve(true);
    EXPECT_TRUE(Flag(P::RackResolve));
}

TEST_F(GrulkLevel, WorriedIsSetOnlyWhenTheWarningChanges) {
    StartLevel();
    project.Fire(s::LowBubblesWarningChangedSignal{true});
    // Changed behind the manager's back to tell a repeated write from none: the second true is no
    // change from the last warning, so the flag stays false until the warning goes off and on
    // again.
    Animator().SetBool(anim::StringToHash("Worried"), false);  // the animator cleared it meanwhile
    project.Fire(s::LowBubblesWarningChangedSignal{true});
    EXPECT_FALSE(Flag(P::Worried));
    project.Fire(s::LowBubblesWarningChangedSignal{false});
    project.Fire(s::LowBubblesWarningChangedSignal{true});
    EXPECT_TRUE(Flag(P::Worried));
}

TEST_F(GrulkLevel, OwnStateExitsEndTheIntroAndTheEndOfLevelAndResetTheSpeed) {
    int intros = 0, ends = 0;
    manager->OnIntroAnimationFinished().Add(this, [&] { ++intros; });
    manager->OnEndLevelAnimationEnded().Add(this, [&] { ++ends; });
    StartLevel(false);
    // A speed other than 1, set during the intro, shows that leaving the state puts it back to 1.
    Animator().SetSpeed(2.0f);
    loop.RunFrames(40);
    EXPECT_EQ(intros, 1);
    EXPECT_FLOAT_EQ(Animator().Speed(), 1.0f);

    // Another animator's exit of an intro-tagged state raises nothing.
    anim::AnimatorStateInfo foreign;
    // The tag matches but the handle does not, so the manager has to check that the exit came from
    // its own animator, not the tag alone.
    foreign.TagHash = anim::StringToHash("Intro");
    bus.Fire(kq::lib::animation::AnimatorStateExitSignal(anim::AnimatorHandle{9999, 1}, foreign, 0));
    EXPECT_EQ(intros, 1);

    manager->TriggerLevelWinAnimation();
    loop.RunFrames(40);
    manager->TriggerLevelFailedAnimation();
    loop.RunFrames(40);
    // Win and failure end once each, and neither adds to the intro count.
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(intros, 1);
}

TEST_F(GrulkLevel, DisableEndsTheSubscriptionsAndTheModel) {
    // Taken after Initialize, so the one listener more below is added while the level starts, not
    // earlier; after Disable the count must be back to this value.
    const auto listenersBefore = resolution->SystemResolved().SubscriberCount();
    StartLevel();
    EXPECT_EQ(resolution->SystemResolved().SubscriberCount(), listenersBefore + 1);
    manager->Disable();
    loop.RunFrame();
    EXPECT_EQ(manager->GrulkViewGameObject(), nullptr);
    // A grade sent after Disable prepares nothing, so the manager no longer reacts to the level
    // bus either.
    Grade(ShotResult::Great);
    EXPECT_EQ(manager->PreparedAnimationTrigger(), P::None);
    EXPECT_EQ(resolution->SystemResolved().SubscriberCount(), listenersBefore);
}

}  // namespace
