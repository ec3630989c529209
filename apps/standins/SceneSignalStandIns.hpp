/*
 * Gives the signal types of the metagame and level contexts short names in the same namespace as
 * the project context's signals. The aliases add no types, so a signal fired by the board or level
 * code under its full name is the one bound or subscribed to under the short name here.
 * EntityShotSignal is the only class defined in place, with no payload. Since the namespace is
 * shared with the project signals, a name used in both headers must mean the same type: repeating
 * an identical alias compiles, while pointing it at another type, or defining a class twice, does
 * not. The leading colons in ::qb::ui keep the lookup from stopping at kq::qb.
 */
#pragma once
// The metagame and level contexts' signal classes: the built ones under the installers' names,
// and stand-ins of those that later parts build (each gets its payload with its own part).
#include "apps/standins/StandIn.hpp"
#include "board/signals/EscortModeCharacterPositionChangedSignal.hpp"
#include "board/signals/MaxRowsLimitUpdatedSignal.hpp"
#include "board/signals/GrulkPowerSignals.hpp"
#include "board/signals/LevelLoadedSignal.hpp"
#include "board/signals/RackResolvedSignal.hpp"
#include "foundation/audio/PlayAudioBubblePopSignal.hpp"
#include "foundation/signals/MetagameStateChangedSignal.hpp"
#include "ui/metagame/MetagameSignals.hpp"
#include "foundation/signals/RewardsCanvasControllerDidDisappear.hpp"
#include "board/signals/MaxRowsLimitUpdatedSignal.hpp"
#include "level/signals/ReturnToMetagameSignal.hpp"
#include "level/signals/AddBubblesToHopperSignal.hpp"
#include "level/signals/EventCollectiblesUpdateSignal.hpp"
#include "level/signals/AddTimeSignal.hpp"
#include "level/signals/AimingCancelledSignal.hpp"
#include "level/signals/AimingSignal.hpp"
#include "level/signals/BubbleHitRackSignal.hpp"
#include "level/signals/BubbleShooterStateChangedSignal.hpp"
#include "level/signals/CritterRescueGameModeSignal.hpp"
#include "level/signals/DesperateBuyOfferedSignal.hpp"
#include "level/signals/DesperateBuyPurchasedSignal.hpp"
#include "level/signals/EntitiesRemainingSignal.hpp"
#include "level/signals/EscortModeInitializedSignal.hpp"
#include "level/signals/EscortModeWinSequenceStartedSignal.hpp"
#include "level/signals/EscortObjectMovementSignal.hpp"
#include "level/signals/EscortObjectMovementCompleteSignal.hpp"
#include "level/signals/EscortObjectWaypointChangedSignal.hpp"
#include "level/signals/GameModeSwipeSignal.hpp"
#include "level/signals/GameModeTimeEndedSignal.hpp"
#include "level/signals/GamePausedSignal.hpp"
#include "level/signals/GrulkPowerSpawnSignal.hpp"
#include "level/signals/HighlightResolvedSignal.hpp"
#include "level/signals/IntroStateCompletedSignal.hpp"
#include "level/signals/LauncherEntityLoaded.hpp"
#include "level/signals/LevelCompleteLabelStateEnteredSignal.hpp"
#include "level/signals/LevelResultScreenStateEnteredSignal.hpp"
#include "level/signals/LevelTimeChangedSignal.hpp"
#include "level/signals/EntityViewShotSignal.hpp"
#include "level/signals/EntityViewPutIntoHopperSignal.hpp"
#include "level/signals/EntityViewRemovedFromHopperSignal.hpp"
#include "level/signals/EntityViewColorChangedSignal.hpp"
#include "level/signals/EntityViewRemainingInHopperLaunchSignal.hpp"
#include "level/signals/EntityViewDisableRendererSignal.hpp"
#include "level/signals/EventCollectiblesUpdateSignal.hpp"
#include "level/signals/LevelTimeUpSignal.hpp"
#include "level/signals/OutOfBubblesSignal.hpp"
#include "level/signals/ScoreUpdatedSignal.hpp"
#include "level/signals/ShotPredictionSignal.hpp"
#include "level/signals/ShotResultScoreSignal.hpp"
#include "level/signals/TriggerRackAnimationSignal.hpp"
#include "level/signals/UserInteractionStateEnter.hpp"
#include "level/signals/UserInteractionStateLeave.hpp"
#include "level/signals/VfxSignals.hpp"
#include "ui/metagame/MetagameSignals.hpp"

namespace kq::standins {

// The signal classes already built, under the names the installers use.
using RackResolvedSignal = kq::lib::rack::signals::RackResolvedSignal;
using EntityViewShotSignal = kq::lib::bubbleshooter::signals::EntityViewShotSignal;
using EntityViewPutIntoHopperSignal = kq::lib::bubbleshooter::signals::EntityViewPutIntoHopperSignal;
using EntityViewRemovedFromHopperSignal = kq::lib::bubbleshooter::signals::EntityViewRemovedFromHopperSignal;
using EntityViewColorChangedSignal = kq::lib::bubbleshooter::signals::EntityViewColorChangedSignal;
using EntityViewRemainingInHopperLaunchSignal = kq::lib::bubbleshooter::signals::EntityViewRemainingInHopperLaunchSignal;
using EntityViewDisableRendererSignal = kq::lib::bubbleshooter::signals::EntityViewDisableRendererSignal;
using TriggerRackAnimationSignal = kq::lib::bubbleshooter::signals::TriggerRackAnimationSignal;
using HighlightResolvedSignal = kq::lib::bubbleshooter::signals::HighlightResolvedSignal;
using AimingSignal = kq::lib::bubbleshooter::signals::AimingSignal;
using AimingCancelledSignal = kq::lib::bubbleshooter::signals::AimingCancelledSignal;
using ShotPredictionSignal = kq::lib::bubbleshooter::signals::ShotPredictionSignal;
using AddBubblesToHopperSignal = kq::lib::bubbleshooter::signals::AddBubblesToHopperSignal;
using LauncherEntityLoaded = kq::lib::bubbleshooter::signals::LauncherEntityLoaded;
using AddTimeSignal = kq::lib::bubbleshooter::signals::AddTimeSignal;
using DesperateBuyOfferedSignal = kq::lib::bubbleshooter::signals::DesperateBuyOfferedSignal;
using DesperateBuyPurchasedSignal = kq::lib::bubbleshooter::signals::DesperateBuyPurchasedSignal;
using LevelLoadedSignal = kq::lib::rack::signals::LevelLoadedSignal;
using BubbleHitRackSignal = kq::lib::bubbleshooter::signals::BubbleHitRackSignal;
using GrulkPowerSpawnSignal = kq::lib::bubbleshooter::signals::GrulkPowerSpawnSignal;
using PowerChargeDischargeSignal = kq::qb::level::PowerChargeDischargeSignal;
using EscortModeInitializedSignal = kq::lib::bubbleshooter::signals::EscortModeInitializedSignal;
using EscortObjectMovementSignal = kq::lib::bubbleshooter::signals::EscortObjectMovementSignal;
using EscortObjectWaypointChangedSignal = kq::lib::bubbleshooter::signals::EscortObjectWaypointChangedSignal;
using EscortModeWinSequenceStartedSignal = kq::lib::bubbleshooter::signals::EscortModeWinSequenceStartedSignal;
using IntroStateCompletedSignal = kq::lib::bubbleshooter::signals::IntroStateCompletedSignal;
using EntitiesRemainingSignal = kq::lib::bubbleshooter::signals::EntitiesRemainingSignal;
using CritterRescueGameModeSignal = kq::lib::bubbleshooter::signals::CritterRescueGameModeSignal;
using GameModeSwipeSignal = kq::lib::bubbleshooter::signals::GameModeSwipeSignal;
using ScoreUpdatedSignal = kq::lib::bubbleshooter::signals::ScoreUpdatedSignal;
using ShotResultScoreSignal = kq::lib::bubbleshooter::signals::ShotResultScoreSignal;
using OutOfBubblesSignal = kq::lib::bubbleshooter::signals::OutOfBubblesSignal;
using LevelTimeUpSignal = kq::lib::bubbleshooter::signals::LevelTimeUpSignal;
using LevelTimeChangedSignal = kq::lib::bubbleshooter::signals::LevelTimeChangedSignal;
using GameModeTimeEndedSignal = kq::lib::bubbleshooter::signals::GameModeTimeEndedSignal;
using GrulkPowerExtraChargeBuySignal = kq::qb::level::GrulkPowerExtraChargeBuySignal;
using GrulkPowerConfigUpdatedSignal = kq::qb::bubbleshooter::grulkpowers::GrulkPowerConfigUpdatedSignal;
using LevelCompleteLabelStateEnteredSignal = kq::lib::bubbleshooter::signals::LevelCompleteLabelStateEnteredSignal;
using LevelResultScreenStateEnteredSignal = kq::lib::bubbleshooter::signals::LevelResultScreenStateEnteredSignal;
using GamePausedSignal = kq::lib::bubbleshooter::signals::GamePausedSignal;
using UserInteractionStateEnter = kq::lib::bubbleshooter::signals::UserInteractionStateEnter;
using UserInteractionStateLeave = kq::lib::bubbleshooter::signals::UserInteractionStateLeave;
using EscortModeCharacterPositionChangedSignal = kq::qb::level::EscortModeCharacterPositionChangedSignal;
using BubbleShooterStateChangedSignal = kq::lib::bubbleshooter::signals::BubbleShooterStateChangedSignal;
using PlayAudioBubblePopSignal = kq::lib::audio::PlayAudioBubblePopSignal;

using UpdatePanelsPositionSignal = ::qb::ui::metagame::UpdatePanelsPositionSignal;

using UpdateGrulkCollectionScrollRectSignal = ::qb::ui::metagame::UpdateGrulkCollectionScrollRectSignal;

using PanelFocusChangedSignal = ::qb::ui::metagame::PanelFocusChangedSignal;

using MetagameUiStateSignal = ::qb::ui::metagame::MetagameUiStateSignal;

using LoadMainMetagameScreenSignal = ::qb::ui::metagame::LoadMainMetagameScreenSignal;

using MetagamePanelsLoadedSignal = ::qb::ui::metagame::MetagamePanelsLoadedSignal;

using RewardsCanvasControllerDidDisappear = kq::lib::signals::RewardsCanvasControllerDidDisappear;

using CollectionEventRewardsReceived = ::qb::ui::metagame::CollectionEventRewardsReceived;

using ChapterProgressBarFilledSignal = ::qb::ui::metagame::ChapterProgressBarFilledSignal;

using MetagameStateChangedSignal = kq::lib::signals::MetagameStateChangedSignal;

// Not to be confused with EntityViewShotSignal, which is an alias of a built class: the two are
// unrelated types, so a handler written for one cannot take the other. This one has no members to
// say which entity was shot. Its StandIn base is instantiated for this class alone, which keeps it
// apart from the project signals' bases.
class EntityShotSignal final : public StandIn<EntityShotSignal> {
public:
    // The description marks it as belonging to a level, where the project context's classes pass
    // "a project signal". Having no arguments, it can be made anywhere without an entity at hand;
    // a payload added later would have to be supplied wherever it is fired.
    EntityShotSignal() : StandIn("a level signal") {}
};

using ReturnToMetagameSignal = kq::lib::bubbleshooter::signals::ReturnToMetagameSignal;

using EscortObjectMovementCompleteSignal = kq::lib::bubbleshooter::signals::EscortObjectMovementCompleteSignal;

using MaxRowsLimitUpdatedSignal = kq::lib::rack::signals::MaxRowsLimitUpdatedSignal;
using EventCollectiblesUpdateSignal = kq::lib::bubbleshooter::signals::EventCollectiblesUpdateSignal;

using VfxMatchedSignal = kq::lib::bubbleshooter::signals::VfxMatchedSignal;

using VFXBubblesDroppedSignal = kq::lib::bubbleshooter::signals::VFXBubblesDroppedSignal;

using VfxEffectStartedSignal = kq::lib::bubbleshooter::signals::VfxEffectStartedSignal;

}  // namespace kq::standins
