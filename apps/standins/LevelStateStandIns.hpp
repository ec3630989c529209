#pragma once
// Stand-ins of the level state machine's states and of the end-of-level celebration's states.
#include "apps/standins/StandIn.hpp"

namespace kq::standins {

// Stands in for a level state.
class CameraIntroState final : public StandIn<CameraIntroState> {
public:
    CameraIntroState() : StandIn("a level state") {}
};

// Stands in for a level state.
class GameModeSwipeState final : public StandIn<GameModeSwipeState> {
public:
    GameModeSwipeState() : StandIn("a level state") {}
};

// Stands in for a level state.
class GrulkIntroState final : public StandIn<GrulkIntroState> {
public:
    GrulkIntroState() : StandIn("a level state") {}
};

// Stands in for a level state.
class IntroState final : public StandIn<IntroState> {
public:
    IntroState() : StandIn("a level state") {}
};

// Stands in for a level state.
class UserInteractionState final : public StandIn<UserInteractionState> {
public:
    UserInteractionState() : StandIn("a level state") {}
};

// Stands in for a level state.
class HopperAnimatingState final : public StandIn<HopperAnimatingState> {
public:
    HopperAnimatingState() : StandIn("a level state") {}
};

// Stands in for a level state.
class AimingState final : public StandIn<AimingState> {
public:
    AimingState() : StandIn("a level state") {}
};

// Stands in for a level state.
class BubbleFlyState final : public StandIn<BubbleFlyState> {
public:
    BubbleFlyState() : StandIn("a level state") {}
};

// Stands in for a level state.
class RackAnimatingState final : public StandIn<RackAnimatingState> {
public:
    RackAnimatingState() : StandIn("a level state") {}
};

// Stands in for a level state.
class GameWonState final : public StandIn<GameWonState> {
public:
    GameWonState() : StandIn("a level state") {}
};

// Stands in for a level state.
class GameFailedState final : public StandIn<GameFailedState> {
public:
    GameFailedState() : StandIn("a level state") {}
};

// Stands in for a level state.
class GrulkPowerSpawnState final : public StandIn<GrulkPowerSpawnState> {
public:
    GrulkPowerSpawnState() : StandIn("a level state") {}
};

// Stands in for a level state.
class DesperateBuyState final : public StandIn<DesperateBuyState> {
public:
    DesperateBuyState() : StandIn("a level state") {}
};

// Stands in for a level state.
class LoadMetagameState final : public StandIn<LoadMetagameState> {
public:
    LoadMetagameState() : StandIn("a level state") {}
};

// Stands in for a level state.
class CritterRescueInitializationState final : public StandIn<CritterRescueInitializationState> {
public:
    CritterRescueInitializationState() : StandIn("a level state") {}
};

// Stands in for a level state.
class CritterRescueDesperateBuyState final : public StandIn<CritterRescueDesperateBuyState> {
public:
    CritterRescueDesperateBuyState() : StandIn("a level state") {}
};

// Stands in for a level state.
class TimeViewInitializationState final : public StandIn<TimeViewInitializationState> {
public:
    TimeViewInitializationState() : StandIn("a level state") {}
};

// Stands in for a level state.
class EscortModeInitializationState final : public StandIn<EscortModeInitializationState> {
public:
    EscortModeInitializationState() : StandIn("a level state") {}
};

// Stands in for a level state.
class WinCheckStateEscort final : public StandIn<WinCheckStateEscort> {
public:
    WinCheckStateEscort() : StandIn("a level state") {}
};

// Stands in for a level state.
class EscortModeWinSequenceState final : public StandIn<EscortModeWinSequenceState> {
public:
    EscortModeWinSequenceState() : StandIn("a level state") {}
};

// Stands in for a level state.
class EscortModeLoseSequenceState final : public StandIn<EscortModeLoseSequenceState> {
public:
    EscortModeLoseSequenceState() : StandIn("a level state") {}
};

// Stands in for a level state.
class EscortModeAimingState final : public StandIn<EscortModeAimingState> {
public:
    EscortModeAimingState() : StandIn("a level state") {}
};

// Stands in for a level state.
class EscortModeIntroState final : public StandIn<EscortModeIntroState> {
public:
    EscortModeIntroState() : StandIn("a level state") {}
};

// Stands in for a level state.
class WinCheckStatePopAll final : public StandIn<WinCheckStatePopAll> {
public:
    WinCheckStatePopAll() : StandIn("a level state") {}
};

// Stands in for a level state.
class WinCheckStateCritterRescue final : public StandIn<WinCheckStateCritterRescue> {
public:
    WinCheckStateCritterRescue() : StandIn("a level state") {}
};

// Stands in for a level state.
class TimeAttackWinCheckState final : public StandIn<TimeAttackWinCheckState> {
public:
    TimeAttackWinCheckState() : StandIn("a level state") {}
};

// Stands in for a level state.
class TimeUserInteractionState final : public StandIn<TimeUserInteractionState> {
public:
    TimeUserInteractionState() : StandIn("a level state") {}
};

// Stands in for a level state.
class TimeAimingState final : public StandIn<TimeAimingState> {
public:
    TimeAimingState() : StandIn("a level state") {}
};

// Stands in for a state of the end-of-level celebration.
class GrulkAnimationState final : public StandIn<GrulkAnimationState> {
public:
    GrulkAnimationState() : StandIn("a state of the end-of-level celebration") {}
};

// Stands in for a state of the end-of-level celebration.
class LevelCompleteLabelState final : public StandIn<LevelCompleteLabelState> {
public:
    LevelCompleteLabelState() : StandIn("a state of the end-of-level celebration") {}
};

// Stands in for a state of the end-of-level celebration.
class HopperScoringState final : public StandIn<HopperScoringState> {
public:
    HopperScoringState() : StandIn("a state of the end-of-level celebration") {}
};

// Stands in for a state of the end-of-level celebration.
class CameraTransitionState final : public StandIn<CameraTransitionState> {
public:
    CameraTransitionState() : StandIn("a state of the end-of-level celebration") {}
};

// Stands in for a state of the end-of-level celebration.
class LevelResultScreenState final : public StandIn<LevelResultScreenState> {
public:
    LevelResultScreenState() : StandIn("a state of the end-of-level celebration") {}
};

}  // namespace kq::standins
