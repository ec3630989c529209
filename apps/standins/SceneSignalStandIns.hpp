#pragma once
// Stand-ins of the metagame and level contexts' signal classes that later parts build; each gets
// its payload with its own part.
#include "apps/standins/StandIn.hpp"

namespace kq::standins {

class UpdatePanelsPositionSignal final : public StandIn<UpdatePanelsPositionSignal> {
public:
    UpdatePanelsPositionSignal() : StandIn("a metagame signal") {}
};

class UpdateGrulkCollectionScrollRectSignal final : public StandIn<UpdateGrulkCollectionScrollRectSignal> {
public:
    UpdateGrulkCollectionScrollRectSignal() : StandIn("a metagame signal") {}
};

class PanelFocusChangedSignal final : public StandIn<PanelFocusChangedSignal> {
public:
    PanelFocusChangedSignal() : StandIn("a metagame signal") {}
};

class MetagameUiStateSignal final : public StandIn<MetagameUiStateSignal> {
public:
    MetagameUiStateSignal() : StandIn("a metagame signal") {}
};

class LoadMainMetagameScreenSignal final : public StandIn<LoadMainMetagameScreenSignal> {
public:
    LoadMainMetagameScreenSignal() : StandIn("a metagame signal") {}
};

class MetagamePanelsLoadedSignal final : public StandIn<MetagamePanelsLoadedSignal> {
public:
    MetagamePanelsLoadedSignal() : StandIn("a metagame signal") {}
};

class RewardsCanvasControllerDidDisappear final : public StandIn<RewardsCanvasControllerDidDisappear> {
public:
    RewardsCanvasControllerDidDisappear() : StandIn("a metagame signal") {}
};

class CollectionEventRewardsReceived final : public StandIn<CollectionEventRewardsReceived> {
public:
    CollectionEventRewardsReceived() : StandIn("a metagame signal") {}
};

class ChapterProgressBarFilledSignal final : public StandIn<ChapterProgressBarFilledSignal> {
public:
    ChapterProgressBarFilledSignal() : StandIn("a metagame signal") {}
};

class MetagameStateChangedSignal final : public StandIn<MetagameStateChangedSignal> {
public:
    MetagameStateChangedSignal() : StandIn("a metagame signal") {}
};

class RackResolvedSignal final : public StandIn<RackResolvedSignal> {
public:
    RackResolvedSignal() : StandIn("a level signal") {}
};

class TriggerRackAnimationSignal final : public StandIn<TriggerRackAnimationSignal> {
public:
    TriggerRackAnimationSignal() : StandIn("a level signal") {}
};

class HighlightResolvedSignal final : public StandIn<HighlightResolvedSignal> {
public:
    HighlightResolvedSignal() : StandIn("a level signal") {}
};

class AimingSignal final : public StandIn<AimingSignal> {
public:
    AimingSignal() : StandIn("a level signal") {}
};

class AimingCancelledSignal final : public StandIn<AimingCancelledSignal> {
public:
    AimingCancelledSignal() : StandIn("a level signal") {}
};

class EntityShotSignal final : public StandIn<EntityShotSignal> {
public:
    EntityShotSignal() : StandIn("a level signal") {}
};

class ShotPredictionSignal final : public StandIn<ShotPredictionSignal> {
public:
    ShotPredictionSignal() : StandIn("a level signal") {}
};

class AddBubblesToHopperSignal final : public StandIn<AddBubblesToHopperSignal> {
public:
    AddBubblesToHopperSignal() : StandIn("a level signal") {}
};

class LauncherEntityLoaded final : public StandIn<LauncherEntityLoaded> {
public:
    LauncherEntityLoaded() : StandIn("a level signal") {}
};

class AddTimeSignal final : public StandIn<AddTimeSignal> {
public:
    AddTimeSignal() : StandIn("a level signal") {}
};

class DesperateBuyOfferedSignal final : public StandIn<DesperateBuyOfferedSignal> {
public:
    DesperateBuyOfferedSignal() : StandIn("a level signal") {}
};

class DesperateBuyPurchasedSignal final : public StandIn<DesperateBuyPurchasedSignal> {
public:
    DesperateBuyPurchasedSignal() : StandIn("a level signal") {}
};

class LevelLoadedSignal final : public StandIn<LevelLoadedSignal> {
public:
    LevelLoadedSignal() : StandIn("a level signal") {}
};

class BubbleHitRackSignal final : public StandIn<BubbleHitRackSignal> {
public:
    BubbleHitRackSignal() : StandIn("a level signal") {}
};

class ReturnToMetagameSignal final : public StandIn<ReturnToMetagameSignal> {
public:
    ReturnToMetagameSignal() : StandIn("a level signal") {}
};

class GrulkPowerSpawnSignal final : public StandIn<GrulkPowerSpawnSignal> {
public:
    GrulkPowerSpawnSignal() : StandIn("a level signal") {}
};

class PowerChargeDischargeSignal final : public StandIn<PowerChargeDischargeSignal> {
public:
    PowerChargeDischargeSignal() : StandIn("a level signal") {}
};

class EscortModeInitializedSignal final : public StandIn<EscortModeInitializedSignal> {
public:
    EscortModeInitializedSignal() : StandIn("a level signal") {}
};

class EscortObjectMovementSignal final : public StandIn<EscortObjectMovementSignal> {
public:
    EscortObjectMovementSignal() : StandIn("a level signal") {}
};

class EscortObjectMovementCompleteSignal final : public StandIn<EscortObjectMovementCompleteSignal> {
public:
    EscortObjectMovementCompleteSignal() : StandIn("a level signal") {}
};

class EscortObjectWaypointChangedSignal final : public StandIn<EscortObjectWaypointChangedSignal> {
public:
    EscortObjectWaypointChangedSignal() : StandIn("a level signal") {}
};

class EscortModeWinSequenceStartedSignal final : public StandIn<EscortModeWinSequenceStartedSignal> {
public:
    EscortModeWinSequenceStartedSignal() : StandIn("a level signal") {}
};

class MaxRowsLimitUpdatedSignal final : public StandIn<MaxRowsLimitUpdatedSignal> {
public:
    MaxRowsLimitUpdatedSignal() : StandIn("a level signal") {}
};

class IntroStateCompletedSignal final : public StandIn<IntroStateCompletedSignal> {
public:
    IntroStateCompletedSignal() : StandIn("a level signal") {}
};

class EntitiesRemainingSignal final : public StandIn<EntitiesRemainingSignal> {
public:
    EntitiesRemainingSignal() : StandIn("a level signal") {}
};

class CritterRescueGameModeSignal final : public StandIn<CritterRescueGameModeSignal> {
public:
    CritterRescueGameModeSignal() : StandIn("a level signal") {}
};

class GameModeSwipeSignal final : public StandIn<GameModeSwipeSignal> {
public:
    GameModeSwipeSignal() : StandIn("a level signal") {}
};

class ScoreUpdatedSignal final : public StandIn<ScoreUpdatedSignal> {
public:
    ScoreUpdatedSignal() : StandIn("a level signal") {}
};

class ShotResultScoreSignal final : public StandIn<ShotResultScoreSignal> {
public:
    ShotResultScoreSignal() : StandIn("a level signal") {}
};

class EventCollectiblesUpdateSignal final : public StandIn<EventCollectiblesUpdateSignal> {
public:
    EventCollectiblesUpdateSignal() : StandIn("a level signal") {}
};

class OutOfBubblesSignal final : public StandIn<OutOfBubblesSignal> {
public:
    OutOfBubblesSignal() : StandIn("a level signal") {}
};

class LevelTimeUpSignal final : public StandIn<LevelTimeUpSignal> {
public:
    LevelTimeUpSignal() : StandIn("a level signal") {}
};

class LevelTimeChangedSignal final : public StandIn<LevelTimeChangedSignal> {
public:
    LevelTimeChangedSignal() : StandIn("a level signal") {}
};

class GameModeTimeEndedSignal final : public StandIn<GameModeTimeEndedSignal> {
public:
    GameModeTimeEndedSignal() : StandIn("a level signal") {}
};

class GrulkPowerExtraChargeBuySignal final : public StandIn<GrulkPowerExtraChargeBuySignal> {
public:
    GrulkPowerExtraChargeBuySignal() : StandIn("a level signal") {}
};

class GrulkPowerConfigUpdatedSignal final : public StandIn<GrulkPowerConfigUpdatedSignal> {
public:
    GrulkPowerConfigUpdatedSignal() : StandIn("a level signal") {}
};

class LevelCompleteLabelStateEnteredSignal final : public StandIn<LevelCompleteLabelStateEnteredSignal> {
public:
    LevelCompleteLabelStateEnteredSignal() : StandIn("a level signal") {}
};

class LevelResultScreenStateEnteredSignal final : public StandIn<LevelResultScreenStateEnteredSignal> {
public:
    LevelResultScreenStateEnteredSignal() : StandIn("a level signal") {}
};

class GamePausedSignal final : public StandIn<GamePausedSignal> {
public:
    GamePausedSignal() : StandIn("a level signal") {}
};

class UserInteractionStateEnter final : public StandIn<UserInteractionStateEnter> {
public:
    UserInteractionStateEnter() : StandIn("a level signal") {}
};

class UserInteractionStateLeave final : public StandIn<UserInteractionStateLeave> {
public:
    UserInteractionStateLeave() : StandIn("a level signal") {}
};

class VfxMatchedSignal final : public StandIn<VfxMatchedSignal> {
public:
    VfxMatchedSignal() : StandIn("a level signal") {}
};

class VFXBubblesDroppedSignal final : public StandIn<VFXBubblesDroppedSignal> {
public:
    VFXBubblesDroppedSignal() : StandIn("a level signal") {}
};

class VfxEffectStartedSignal final : public StandIn<VfxEffectStartedSignal> {
public:
    VfxEffectStartedSignal() : StandIn("a level signal") {}
};

class EscortModeCharacterPositionChangedSignal final : public StandIn<EscortModeCharacterPositionChangedSignal> {
public:
    EscortModeCharacterPositionChangedSignal() : StandIn("a level signal") {}
};

class BubbleShooterStateChangedSignal final : public StandIn<BubbleShooterStateChangedSignal> {
public:
    BubbleShooterStateChangedSignal() : StandIn("a level signal") {}
};

class PlayAudioBubblePopSignal final : public StandIn<PlayAudioBubblePopSignal> {
public:
    PlayAudioBubblePopSignal() : StandIn("a level signal") {}
};

}  // namespace kq::standins
