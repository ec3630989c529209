/*
 * Registers the message types of level play, split between two signal buses with one function per
 * bus. Neither function keeps state: each only calls DeclareSignal on the bus it is given, so the
 * caller's argument decides where the types end up. No type is in both lists, so moving a signal
 * to the other bus also means moving the objects that fire it or subscribe to it.
 * DeclareShotSignals declares the aiming, prediction, flight-end and highlight signals separately.
 */
#pragma once
// Declares the signals of the level flow, the launcher, the clock, the score and the launcher views:
// the level-bus ones on the level context's bus, the project-bus ones on the project context's bus
// (a level object that hears a project signal subscribes through the level bus, so the subscription
// ends with the level context).
#include "level/signals/AddBubblesToHopperSignal.hpp"
#include "level/signals/AddTimeSignal.hpp"
#include "level/signals/BubbleLaunchedSignal.hpp"
#include "level/signals/BubbleShooterStateChangedSignal.hpp"
#include "level/signals/ChargesUpdateSignal.hpp"
#include "level/signals/CritterRescueGameModeSignal.hpp"
#include "level/signals/DesperateBuyOfferSignal.hpp"
#include "level/signals/DesperateBuyOfferedSignal.hpp"
#include "level/signals/DesperateBuyPurchasedSignal.hpp"
#include "level/signals/EntitiesRemainingSignal.hpp"
#include "level/signals/EntityViewColorChangedSignal.hpp"
#include "level/signals/EntityViewPutIntoHopperSignal.hpp"
#include "level/signals/EntityViewRemainingInHopperLaunchSignal.hpp"
#include "level/signals/EntityViewRemovedFromHopperSignal.hpp"
#include "level/signals/EntityViewShotSignal.hpp"
#include "level/signals/EscortModeInitializedSignal.hpp"
#include "level/signals/EscortModeWinSequenceStartedSignal.hpp"
#include "level/signals/EscortObjectMovementCompleteSignal.hpp"
#include "level/signals/EscortObjectMovementSignal.hpp"
#include "level/signals/EscortObjectWaypointChangedSignal.hpp"
#include "level/signals/GameModeSwipeSignal.hpp"
#include "level/signals/GameModeTimeEndedSignal.hpp"
#include "level/signals/GamePausedSignal.hpp"
#include "level/signals/GrulkPowerConfigUpdatedSignal.hpp"
#include "level/signals/GrulkPowerExtraChargeBuySignal.hpp"
#include "level/signals/GrulkPowerSpawnSignal.hpp"
#include "level/signals/EntityViewDisableRendererSignal.hpp"
#include "level/signals/IntroStateCompletedSignal.hpp"
#include "level/signals/LauncherEntityLoaded.hpp"
#include "level/signals/LevelCompleteLabelStateEnteredSignal.hpp"
#include "level/signals/LevelResultScreenStateEnteredSignal.hpp"
#include "level/signals/LevelResultsSignal.hpp"
#include "level/signals/LevelTimeChangedSignal.hpp"
#include "level/signals/LevelTimeUpSignal.hpp"
#include "level/signals/LowBubblesWarningChangedSignal.hpp"
#include "level/signals/OutOfBubblesSignal.hpp"
#include "level/signals/PowerUpInsertedIntoHopperSignal.hpp"
#include "level/signals/RemainingBubblesChangedSignal.hpp"
#include "level/signals/RemovePowerupFromHopperSignal.hpp"
#include "level/signals/RequestPowerUpForHopperSignal.hpp"
#include "level/signals/ScoreUpdatedSignal.hpp"
#include "level/signals/ShotResultScoreSignal.hpp"
#include "level/signals/TriggerRackAnimationSignal.hpp"
#include "level/signals/UserInteractionStateEnter.hpp"
#include "level/signals/UserInteractionStateLeave.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::lib::bubbleshooter::signals {

inline void DeclareLevelPlaySignals(di::SignalBus& levelBus) {
    // This name, like the GrulkPowerConfigUpdatedSignal and GrulkPowerExtraChargeBuySignal aliases
    // below, stands for a type the board code defines. A look-alike struct with the same fields
    // would be a different signal.
    levelBus.DeclareSignal<TriggerRackAnimationSignal>();
    levelBus.DeclareSignal<BubbleShooterStateChangedSignal>();
    // OnComplete is empty unless the sender sets it, and calling an empty std::function throws
    // std::bad_function_call, so a receiver has to test it first.
    levelBus.DeclareSignal<GameModeSwipeSignal>();
    levelBus.DeclareSignal<IntroStateCompletedSignal>();
    levelBus.DeclareSignal<UserInteractionStateEnter>();
    levelBus.DeclareSignal<UserInteractionStateLeave>();
    levelBus.DeclareSignal<LauncherEntityLoaded>();
    levelBus.DeclareSignal<AddBubblesToHopperSignal>();
    levelBus.DeclareSignal<GrulkPowerConfigUpdatedSignal>();
    levelBus.DeclareSignal<GrulkPowerSpawnSignal>();
    levelBus.DeclareSignal<EntityViewDisableRendererSignal>();
    levelBus.DeclareSignal<GrulkPowerExtraChargeBuySignal>();
    levelBus.DeclareSignal<OutOfBubblesSignal>();
    // Distinct from LevelTimeUpSignal below: the two are separate types, so a listener that cares
    // about both clocks subscribes to both.
    levelBus.DeclareSignal<GameModeTimeEndedSignal>();
    levelBus.DeclareSignal<EntitiesRemainingSignal>();
    levelBus.DeclareSignal<CritterRescueGameModeSignal>();
    levelBus.DeclareSignal<DesperateBuyOfferedSignal>();
    levelBus.DeclareSignal<DesperateBuyPurchasedSignal>();
    levelBus.DeclareSignal<LevelCompleteLabelStateEnteredSignal>();
    levelBus.DeclareSignal<LevelResultScreenStateEnteredSignal>();
    levelBus.DeclareSignal<EscortModeInitializedSignal>();
    levelBus.DeclareSignal<EscortModeWinSequenceStartedSignal>();
    levelBus.DeclareSignal<EscortObjectMovementSignal>();
    levelBus.DeclareSignal<EscortObjectWaypointChangedSignal>();
    levelBus.DeclareSignal<EscortObjectMovementCompleteSignal>();
    levelBus.DeclareSignal<LevelTimeChangedSignal>();
    levelBus.DeclareSignal<LevelTimeUpSignal>();
    levelBus.DeclareSignal<GamePausedSignal>();
    levelBus.DeclareSignal<AddTimeSignal>();
    levelBus.DeclareSignal<ScoreUpdatedSignal>();
    levelBus.DeclareSignal<ShotResultScoreSignal>();
    // EntityViewSignal can wrap a signal only if it sets RoutedToEntityView and has an Entity
    // field; a type without the flag fails the EntityViewBehaviourSignal concept at compile time.
    levelBus.DeclareSignal<EntityViewPutIntoHopperSignal>();
    levelBus.DeclareSignal<EntityViewRemovedFromHopperSignal>();
    levelBus.DeclareSignal<EntityViewColorChangedSignal>();
    levelBus.DeclareSignal<EntityViewRemainingInHopperLaunchSignal>();
    levelBus.DeclareSignal<EntityViewShotSignal>();
}

inline void DeclareProjectLevelPlaySignals(di::SignalBus& projectBus) {
    projectBus.DeclareSignal<BubbleLaunchedSignal>();
    // A listener that compares the count with a limit must handle the unlimited value first: -1 is
    // below a limit of 3 and would otherwise look like a nearly empty launcher.
    projectBus.DeclareSignal<RemainingBubblesChangedSignal>();
    projectBus.DeclareSignal<LowBubblesWarningChangedSignal>();
    // The request carries only the power-up type, and PowerUpInsertedIntoHopperSignal repeats that
    // type so the asker can match the answer. Success false with NotEnoughPowerups false means a
    // refusal for some other reason than a lack of power-ups.
    projectBus.DeclareSignal<RequestPowerUpForHopperSignal>();
    projectBus.DeclareSignal<RemovePowerupFromHopperSignal>();
    projectBus.DeclareSignal<PowerUpInsertedIntoHopperSignal>();
    projectBus.DeclareSignal<ChargesUpdateSignal>();
    // One letter pair apart from DesperateBuyOfferedSignal, which is a different type and is
    // declared on the level bus.
    projectBus.DeclareSignal<DesperateBuyOfferSignal>();
    projectBus.DeclareSignal<LevelResultsSignal>();
}

}  // namespace kq::lib::bubbleshooter::signals
