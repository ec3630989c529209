#pragma once
// The simulated player of one level play. While the level waits for the player it uses a full
// character-power charge as the charge bar would, or plans a shot with its planner and plays it
// through the scripted touch source as a person would: a tap on the launcher first for a swap,
// then a finger put down on the aim, held for HOLD_SECONDS of game time and lifted. It watches the
// launches, the power uses and the end of the play; a continue is not its business (the level's
// continue policy answers the offer).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "level/autoplay/AutoplayResult.hpp"
#include "level/autoplay/AutoplayShotPlanner.hpp"
#include "level/grulkpowers/GrulkPowersService.hpp"
#include "level/hopper/HopperManager.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/EnumNames.hpp"
#include "platform/input/ScriptedTouchSource.hpp"

namespace kq::lib::bubbleshooter::signals {
struct BubbleLaunchedSignal;
}  // namespace kq::lib::bubbleshooter::signals

namespace kq::qb::level {
class ChargesUpdateSignal;
class LevelCompleteSignal;
}  // namespace kq::qb::level

namespace kq::qb::bubbleshooter::autoplay {

// How a play ended.
enum class AutoplayPlayEnd : std::int32_t { None = 0, Won = 1, OutOfBubbles = 2, TimeUp = 3 };
QB_ENUM_NAMES(AutoplayPlayEnd, None, Won, OutOfBubbles, TimeUp)

struct AutoplayPlayerDeps {
    di::SignalBus& signalBus;
    HopperManager& hopperManager;
    grulkpowers::GrulkPowersService& grulkPowersService;
    ::input::ScriptedTouchSource& touches;
    // The screen pixel a finger must touch to reach a world point of the play field.
    std::function<engine::Vector2(engine::Vector3)> screenOf;
    // How far from the launch point along the aim the finger goes down, in world units.
    float aimReach = 3.0f;
};

class AutoplayPlayer final : public di::ITickable {
public:
    // How long the finger stays down on an aim, in seconds of game time.
    static constexpr float HOLD_SECONDS = 1.0f;
    // How long a swap may take before the chosen aim is played without it.
    static constexpr float SWAP_WAIT_SECONDS = 2.0f;

    // Subscribes to the level's signals until destroyed; the planner must outlive the player.
    AutoplayPlayer(AutoplayPlayerDeps deps, AutoplayShotPlanner& planner);
    ~AutoplayPlayer() override;
    AutoplayPlayer(const AutoplayPlayer&) = delete;
    AutoplayPlayer& operator=(const AutoplayPlayer&) = delete;

    // Acts on the turn that waits and counts the hold; once per frame.
    void Tick() override;

    const AutoplayResult& Result() const { return result_; }
    AutoplayPlayEnd End() const { return end_; }
    bool HasEnded() const { return end_ != AutoplayPlayEnd::None; }

private:
    enum class Phase { Waiting, TurnReady, Swapping, Holding };

    void OnUserInteractionStateEnter();
    void OnUserInteractionStateLeave();
    void OnChargesUpdate(const qb::level::ChargesUpdateSignal& signal);
    void OnBubbleLaunched(const lib::bubbleshooter::signals::BubbleLaunchedSignal& signal);
    void OnLevelComplete(const qb::level::LevelCompleteSignal& signal);
    void OnOutOfBubbles();
    void OnTimeEnded();
    void Finish(AutoplayPlayEnd end);

    void PlayTurn();
    // True when a power was set off.
    bool DischargePower();
    void TapLauncher();
    void PressAim(engine::Vector3 direction);

    AutoplayPlayerDeps deps_;
    AutoplayShotPlanner& planner_;
    AutoplayResult result_;
    AutoplayPlayEnd end_ = AutoplayPlayEnd::None;
    Phase phase_ = Phase::Waiting;
    bool chargeFull_ = false;
    // The aim to play once the launcher has swapped.
    std::optional<engine::Vector3> aimAfterSwap_;
    float held_ = 0.0f;
    // An aim was pressed and no bubble has been launched since.
    bool aimPressed_ = false;
    // Aims the level refused in a row (cancelled without a launch).
    int refusedAims_ = 0;
};

}  // namespace kq::qb::bubbleshooter::autoplay
