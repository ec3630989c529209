/*
 * Gathers the level's states in kq::standins, so that code there can name a state without knowing
 * whether it is real. An alias is the same type as its class in kq::qb::bubbleshooter, so both
 * names share one type identity and one constructor. The four win checks at the end are types of
 * their own, which add a constructor to their StandIn base and nothing else. A built class takes
 * over such a name by an alias that replaces the class, since a class and a differing alias of one
 * name cannot share the namespace.
 */
#pragma once
// The level state machine's states (built ones as aliases, stand-ins of the rest).
#include "apps/standins/StandIn.hpp"
#include "level/states/AimingState.hpp"
#include "level/states/BubbleFlyState.hpp"
#include "level/states/CameraIntroState.hpp"
#include "level/states/CritterRescueInitializationState.hpp"
#include "level/endlevel/CritterRescueDesperateBuyState.hpp"
#include "level/escort/EscortModeInitializationState.hpp"
#include "level/escort/EscortModeWinSequenceState.hpp"
#include "level/escort/EscortModeLoseSequenceState.hpp"
#include "level/escort/EscortModeAimingState.hpp"
#include "level/escort/EscortModeIntroState.hpp"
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
using CritterRescueInitializationState = kq::qb::bubbleshooter::CritterRescueInitializationState;
using CritterRescueDesperateBuyState = kq::qb::bubbleshooter::CritterRescueDesperateBuyState;
using EscortModeInitializationState = kq::qb::bubbleshooter::EscortModeInitializationState;
using EscortModeWinSequenceState = kq::qb::bubbleshooter::EscortModeWinSequenceState;
using EscortModeLoseSequenceState = kq::qb::bubbleshooter::EscortModeLoseSequenceState;
using EscortModeAimingState = kq::qb::bubbleshooter::EscortModeAimingState;
using EscortModeIntroState = kq::qb::bubbleshooter::EscortModeIntroState;

// Stands in for a level state.
class WinCheckStateEscort final : public StandIn<WinCheckStateEscort> {
public:
    // StandIn here is short for StandIn<WinCheckStateEscort>, the base made for this class alone.
    // The text is the same in the four win checks, so only the type tells them apart.
    WinCheckStateEscort() : StandIn("a level state") {}
};

// Stands in for a level state.
class WinCheckStatePopAll final : public StandIn<WinCheckStatePopAll> {
public:
    // It takes no arguments, so the class can be made without the board, score or other level
    // services.
    WinCheckStatePopAll() : StandIn("a level state") {}
};

// Stands in for a level state.
class WinCheckStateCritterRescue final : public StandIn<WinCheckStateCritterRescue> {
public:
    // The class lists no Interfaces and no Inject, unlike AppStart, so it declares no contract to
    // be found by and no dependency to be given.
    WinCheckStateCritterRescue() : StandIn("a level state") {}
};

// Stands in for a level state.
class TimeAttackWinCheckState final : public StandIn<TimeAttackWinCheckState> {
public:
    // The name puts WinCheckState last, so a search for names that start with it finds the other
    // three win checks but not this one.
    TimeAttackWinCheckState() : StandIn("a level state") {}
};

}  // namespace kq::standins
