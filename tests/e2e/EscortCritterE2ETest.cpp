// Escort and critter-rescue levels of the fixture content played as a person plays them: a
// scripted finger aims and lifts over the real level scene. The escort levels keep rows 0-2 full
// and row 3 free, with the escort object starting at (0, 3); "e2e_escort_way" has a launcher-coloured
// column (2, 0)-(2, 2) that one shot pops, "e2e_escort_wall" has none. The critter level hangs its
// only critter, at (3, 2), from the launcher-coloured pair (2, 0)-(2, 1), beside four bubbles of another
// colour in the top row.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/grid/HexGridService.hpp"
#include "board/signals/LevelCompleteSignal.hpp"
#include "level/camera/CameraRigManager.hpp"
#include "level/escort/EscortModeCharacterVfxManager.hpp"
#include "level/services/IRackViewManager.hpp"
#include "board/signals/EscortModeCharacterPositionChangedSignal.hpp"
#include "level/signals/BubbleShooterStateChangedSignal.hpp"
#include "level/signals/CritterRescueGameModeSignal.hpp"
#include "level/signals/EscortModeWinSequenceStartedSignal.hpp"
#include "level/signals/EscortObjectMovementCompleteSignal.hpp"
#include "level/signals/EscortObjectMovementSignal.hpp"
#include "platform/engine/Time.hpp"
#include "presentation/scene/EscortCharacterView.hpp"
#include "presentation/scene/EscortObjectView.hpp"
#include "tests/e2e/LevelRun.hpp"

namespace {

namespace bs = kq::qb::bubbleshooter;
namespace sig = kq::lib::bubbleshooter::signals;
using engine::Vector2Int;

constexpr int kWallLevel = 0;
constexpr int kWayLevel = 1;
constexpr int kCritterLevel = 2;
constexpr Vector2Int kEscortStart{0, 3};

std::size_t EntityCount(di::Container& level) {
    std::size_t count = 0;
    for (const auto& entity : level.Resolve<kq::lib::rack::HexGridService>().GetAllEntities()) count += entity ? 1 : 0;
    return count;
}

// One fixture level of the modes funnel, booted to the player's turn, with the states it entered
// from then on and when.
struct ModeRun {
    void Boot(int index) {
        ASSERT_TRUE(game.bundlesReady && game.funnelsReady) << game.packError;
        game.provider->funnel = "e2e_modes";
        game.provider->index = index;
        level = game.EnterLevelAndWaitForPlay();
        ASSERT_NE(level, nullptr);
        // Every transition, also those that pass through a state within one frame.
        level->Bus().Subscribe<sig::BubbleShooterStateChangedSignal>(this, [this](const sig::BubbleShooterStateChangedSignal& s) {
            visited.push_back(e2e::StateShortName(s.ToState));
            enteredAt.push_back(engine::Time::GameTime());
        });
        level->Bus().Subscribe<kq::qb::level::LevelCompleteSignal>(this, [this](const kq::qb::level::LevelCompleteSignal&) {
            ++completed;
            entitiesAtCompletion = EntityCount(*level);
        });
    }
    // Aims at the cell and runs frames until the level waits for the player again or the condition
    // holds; false when the scene ended or the frames ran out.
    bool Shoot(Vector2Int cell, const std::function<bool()>& until = nullptr) {
        if (!finger.AimAt(*level, cell)) return false;
        bool left = false;
        return game.RunUntil([&] {
            if (game.Level() != level) {
                // The level scene ended; nothing of it may be touched any more.
                ended = true;
                return true;
            }
            const std::string state = e2e::CurrentStateName(*level);
            if (state != "UserInteractionState") left = true;
            return (until && until()) || (left && state == "UserInteractionState");
        }, 1800) && !ended;
    }
    double EnteredAt(const std::string& state) const {
        for (std::size_t i = 0; i < visited.size(); ++i)
            if (visited[i] == state) return enteredAt[i];
        return -1.0;
    }
    bool Visited(const std::string& state) const { return EnteredAt(state) >= 0.0; }
    std::string Trail() const {
        std::string text;
        for (std::size_t i = 0; i < visited.size(); ++i) text += " " + visited[i] + "@" + std::to_string(enteredAt[i]);
        return ended ? text + " (scene ended)" : text;
    }
    bs::EscortModeCharacterVfxManager& Escort() { return level->Resolve<bs::EscortModeCharacterVfxManager>(); }
    bs::view::EscortCharacterView* Character() {
        engine::GameObject* gfx = level->Resolve<bs::IRackViewManager>().RackEndGraphics();
        bs::view::EscortCharacterView* view =
            gfx == nullptr ? nullptr : gfx->GetComponentInChildren<bs::view::EscortCharacterView>(true);
        if (view != nullptr && !counting) {
            counting = true;
            view->OnFailAnimationFinished().Add(this, [this] { ++failsFinished; });
            view->OnHighFiveAnimationFinished().Add(this, [this] { ++highFivesFinished; });
        }
        return view;
    }
    kq::qb::view::EscortObjectView* EscortView() {
        engine::Transform* rack = level->Resolve<bs::IRackViewManager>().Transform();
        return rack == nullptr ? nullptr : rack->GetGameObject().GetComponentInChildren<kq::qb::view::EscortObjectView>(true);
    }
    // The length of the character's state with that tag in its controller (layer 0), or -1.
    double TaggedLength(const std::string& tag) {
        bs::view::EscortCharacterView* view = Character();
        if (view == nullptr || view->animator == nullptr) return -1.0;
        for (const auto& state : view->animator->GetAnimator().Controller().Layers().at(0).States) {
            if (state.Tag == tag) return state.Length / state.Speed;
        }
        return -1.0;
    }
    render::Camera* BoardCamera() {
        bs::CameraRigView* rig = level->Resolve<bs::CameraRigManager>().GetCameraRigView();
        return rig == nullptr ? nullptr : rig->Bubbles();
    }

    e2e::GameProcess game;
    di::Container* level = nullptr;
    e2e::Finger finger;
    bool ended = false;
    std::vector<std::string> visited;
    std::vector<double> enteredAt;
    int completed = 0;
    std::size_t entitiesAtCompletion = 99;
    bool counting = false;
    int failsFinished = 0;
    int highFivesFinished = 0;
};

// Escort levels: the level's position signals, from the boot on.
struct EscortRun : ModeRun {
    void Boot(int index) {
        ModeRun::Boot(index);
        if (level == nullptr) return;
        level->Bus().Subscribe<kq::qb::level::EscortModeCharacterPositionChangedSignal>(
            this, [this](const kq::qb::level::EscortModeCharacterPositionChangedSignal& s) { positions.push_back(s.Position); });
        level->Bus().Subscribe<sig::EscortModeWinSequenceStartedSignal>(
            this, [this](const sig::EscortModeWinSequenceStartedSignal&) { ++winSequences; });
        level->Bus().Subscribe<sig::EscortObjectMovementSignal>(
            this, [this](const sig::EscortObjectMovementSignal&) { ++pathsSent; });
        level->Bus().Subscribe<sig::EscortObjectMovementCompleteSignal>(this, [this] { ++movesCompleted; });
    }
    std::vector<Vector2Int> positions;
    int winSequences = 0;
    int pathsSent = 0;
    int movesCompleted = 0;
};

TEST(EscortLevelE2E, AFirstShotThatOpensNoWayUpLeavesTheLevelInProgress) {
    EscortRun run;
    run.Boot(kWallLevel);
    ASSERT_NE(run.level, nullptr);
    ASSERT_EQ(run.Escort().CharacterPosition(), kEscortStart);
    const std::size_t before = EntityCount(*run.level);
    // Below the full rows, away from the escort object: the bubble sticks and pops nothing.
    ASSERT_TRUE(run.Shoot({2, 3})) << "the level did not come back to the player:" << run.Trail();
    EXPECT_EQ(EntityCount(*run.level), before + 1);
    EXPECT_TRUE(run.Visited("WinCheckStateEscort")) << run.Trail();
    EXPECT_FALSE(run.Visited("EscortModeWinSequenceState"));
    EXPECT_FALSE(run.Visited("EscortModeLoseSequenceState"));
    EXPECT_EQ(run.completed, 0);
    EXPECT_EQ(run.winSequences, 0);
    EXPECT_TRUE(run.positions.empty());
    EXPECT_EQ(run.Escort().CharacterPosition(), kEscortStart);
}

TEST(EscortLevelE2E, AShotThatOpensTheWayToTheTopRowDropsTheRestAndWinsAfterTheWinSequence) {
    EscortRun run;
    run.Boot(kWayLevel);
    ASSERT_NE(run.level, nullptr);
    bs::view::EscortCharacterView* character = run.Character();
    ASSERT_NE(character, nullptr);
    const double highFive = run.TaggedLength("HighFive");
    ASSERT_GT(highFive, 0.0) << "the character's controller has a HighFive-tagged state";
    ASSERT_TRUE(run.Shoot({2, 3}, [&run] { return run.Visited("GameWonState"); })) << run.Trail();

    // The column and the shot popped; the character's cell went straight to the top row.
    ASSERT_EQ(run.positions.size(), 1u);
    EXPECT_EQ(run.positions.front().y, 0);
    EXPECT_EQ(run.Escort().CharacterPosition(), run.positions.front());
    // The win sequence ran between the win check and the won state, with the high-fives.
    ASSERT_TRUE(run.Visited("WinCheckStateEscort") && run.Visited("EscortModeWinSequenceState")) << run.Trail();
    EXPECT_LE(run.EnteredAt("WinCheckStateEscort"), run.EnteredAt("EscortModeWinSequenceState"));
    EXPECT_GE(run.EnteredAt("GameWonState") - run.EnteredAt("EscortModeWinSequenceState"),
              3.0 + 1.5 + highFive - 0.05);
    EXPECT_EQ(run.winSequences, 1);
    EXPECT_EQ(run.highFivesFinished, 1);
    // The escort object flew the opened path (its stop is reported once the queued paths are flown).
    EXPECT_GE(run.pathsSent, 1);
    EXPECT_EQ(run.movesCompleted, 1);
    ASSERT_NE(run.EscortView(), nullptr);
    // The bubbles the shot left on the board were dropped by the win: none is left at completion.
    run.game.RunUntil([&run] { return run.completed > 0; }, 600);
    EXPECT_EQ(run.completed, 1);
    EXPECT_EQ(run.entitiesAtCompletion, 0u);
}

// The lose sequence with the rack-end character in the board camera's view and out of it: only a
// visible character's fail animation is waited for before the continue offer.
TEST(EscortLevelE2E, TheLoseSequenceWaitsForTheFailAnimationOnlyWhenTheCharacterIsInView) {
    struct Case {
        bool inView;
        int failAnimations;
        double minWait;
        double maxWait;
    };
    for (const bool inView : {true, false}) {
        SCOPED_TRACE(inView ? "in view" : "scrolled away");
        EscortRun run;
        run.Boot(kWallLevel);
        ASSERT_NE(run.level, nullptr);
        bs::view::EscortCharacterView* character = run.Character();
        ASSERT_NE(character, nullptr);
        const double fail = run.TaggedLength("Fail");
        ASSERT_GT(fail, 0.0) << "the character's controller has a Fail-tagged state";
        const Case c = inView ? Case{true, 1, fail - 0.05, fail + 0.5} : Case{false, 0, 0.0, 0.1};
        engine::Transform& t = character->GetTransform();
        if (c.inView) {
            // On the board, in the middle of the camera's view (the rack-end graphics themselves hang
            // at the board's top end, above the rows on screen).
            engine::Transform* rack = run.level->Resolve<bs::IRackViewManager>().Transform();
            ASSERT_NE(rack, nullptr);
            t.SetPosition(rack->Position() + engine::Vector3{2.0f, -3.0f, 0.0f});
        } else {
            // Far above the board, as when the camera has scrolled down the rack.
            t.SetPosition(t.Position() + engine::Vector3{0.0f, 100.0f, 0.0f});
        }
        ASSERT_EQ(character->IsVisible(run.BoardCamera()), c.inView);
        // Two shots that pop nothing empty the launcher.
        ASSERT_TRUE(run.Shoot({2, 3}));
        ASSERT_TRUE(run.Shoot({3, 3}, [&run] { return run.Visited("DesperateBuyState"); }))
            << run.Trail();
        ASSERT_TRUE(run.Visited("EscortModeLoseSequenceState"));
        const double wait = run.EnteredAt("DesperateBuyState") - run.EnteredAt("EscortModeLoseSequenceState");
        EXPECT_GE(wait, c.minWait);
        EXPECT_LE(wait, c.maxWait);
        EXPECT_EQ(run.failsFinished, c.failAnimations);
        EXPECT_EQ(character->IsStatePlaying(bs::EscortCharacterAnimationStateTags::Fail), false)
            << "the fail pose has ended when the continue is offered";
        EXPECT_FALSE(run.Visited("EscortModeWinSequenceState"));
        EXPECT_EQ(run.completed, 0);
    }
}

TEST(CritterLevelE2E, FreeingTheLastCritterWithBubblesLeftDropsThemAllAndWins) {
    ModeRun run;
    run.Boot(kCritterLevel);
    ASSERT_NE(run.level, nullptr);
    std::vector<sig::CritterRescueGameModeSignal> counts;
    run.level->Bus().Subscribe<sig::CritterRescueGameModeSignal>(
        &counts, [&counts](const sig::CritterRescueGameModeSignal& s) { counts.push_back(s); });
    ASSERT_EQ(EntityCount(*run.level), 7u);
    // Straight up under the launcher-coloured pair the critter hangs from: the three pop and the critter falls.
    ASSERT_TRUE(run.Shoot({2, 2}, [&run] { return run.Visited("GameWonState"); })) << run.Trail();
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.back().CrittersRemaining, 0) << run.Trail() << " entities left " << EntityCount(*run.level);
    EXPECT_EQ(counts.back().TotalCrittersToRescue, 1);
    run.game.RunUntil([&run] { return run.completed > 0; }, 600);
    EXPECT_EQ(run.completed, 1);
    // The four other bubbles were still hanging from the top; the win dropped them.
    EXPECT_EQ(run.entitiesAtCompletion, 0u);
}

}  // namespace
