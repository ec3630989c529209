#pragma once
// The level state machine's states (built ones as aliases, stand-ins of the rest).
#include "apps/standins/StandIn.hpp"
#include "level/states/AimingState.hpp"
#include "level/states/BubbleFlyState.hpp"
#include "level/states/CameraIntroState.hpp"
#include "level/endlevel/DesperateBuyState.hpp"
#include "level/endlevel/GameFailedState.hpp"
#include "level/states/GameModeSwipeState.hpp"
#include "level/endlevel/GameWonState.hpp"
#include "level/states/GrulkIntroState.hpp"
#include "level/states/GrulkPowerSpawnState.hpp"
#include "level/states/HopperAnimatingState.hpp"
#include "level/states/IntroState.hpp"
#include "level/endlevel/LoadMetagameState.hpp"
#include "level/states/RackAnimatingState.hpp"
#include "level/states/TimeAimingState.hpp"
#include "level/states/TimeUserInteractionState.hpp"
#include "level/states/TimeViewInitializationState.hpp"
#include "level/states/UserInteractionState.hpp"

namespace kq::standins {

// The level states already built, under the installers' names.
using CameraIntroState = kq::qb::bubbleshooter::CameraIntroState;
using GameModeSwipeState = kq::qb::bubbleshooter::GameModeSwipeState;
using GrulkIntroState = kq::qb::bubbleshooter::GrulkIntroState;
using IntroState = kq::qb::bubbleshooter::IntroState;
using UserInteractionState = kq::qb::bubbleshooter::UserInteractionState;
using HopperAnimatingState = kq::qb::bubbleshooter::HopperAnimatingState;
using AimingState = kq::qb::bubbleshooter::AimingState;
using BubbleFlyState = kq::qb::bubbleshooter::BubbleFlyState;
using RackAnimatingState = kq::qb::bubbleshooter::RackAnimatingState;
using GrulkPowerSpawnState = kq::qb::bubbleshooter::GrulkPowerSpawnState;
using TimeViewInitializationState = kq::qb::bubbleshooter::TimeViewInitializationState;
using TimeUserInteractionState = kq::qb::bubbleshooter::TimeUserInteractionState;
using TimeAimingState = kq::qb::bubbleshooter::TimeAimingState;
using GameWonState = kq::qb::bubbleshooter::GameWonState;
using GameFailedState = kq::qb::bubbleshooter::GameFailedState;
using DesperateBuyState = kq::qb::bubbleshooter::DesperateBuyState;
using LoadMetagameState = kq::qb::bubbleshooter::LoadMetagameState;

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

}  // namespace kq::standins
