#pragma once
// Stand-ins of the project context's signal classes that later parts build (each logs once, when
// first fired); each gets its payload with its own part.
#include "apps/standins/StandIn.hpp"
#include "level/input/ButtonPressedSignal.hpp"

namespace kq::standins {

class FTUEStateLeaveSignal final : public StandIn<FTUEStateLeaveSignal> {
public:
    FTUEStateLeaveSignal() : StandIn("a project signal") {}
};

class FTUEStateEnterSignal final : public StandIn<FTUEStateEnterSignal> {
public:
    FTUEStateEnterSignal() : StandIn("a project signal") {}
};

class FTUEBackgroundHideSignal final : public StandIn<FTUEBackgroundHideSignal> {
public:
    FTUEBackgroundHideSignal() : StandIn("a project signal") {}
};

class ProcessingLegalNoticeSignal final : public StandIn<ProcessingLegalNoticeSignal> {
public:
    ProcessingLegalNoticeSignal() : StandIn("a project signal") {}
};

class ChargesUpdateSignal final : public StandIn<ChargesUpdateSignal> {
public:
    ChargesUpdateSignal() : StandIn("a project signal") {}
};

class UpdatedLivesSignal final : public StandIn<UpdatedLivesSignal> {
public:
    UpdatedLivesSignal() : StandIn("a project signal") {}
};

class UpdatedLivesStateSignal final : public StandIn<UpdatedLivesStateSignal> {
public:
    UpdatedLivesStateSignal() : StandIn("a project signal") {}
};

class LocaChangeSignal final : public StandIn<LocaChangeSignal> {
public:
    LocaChangeSignal() : StandIn("a project signal") {}
};

class AssetBundleLoadedSignal final : public StandIn<AssetBundleLoadedSignal> {
public:
    AssetBundleLoadedSignal() : StandIn("a project signal") {}
};

class NoGameObjectDataFoundSignal final : public StandIn<NoGameObjectDataFoundSignal> {
public:
    NoGameObjectDataFoundSignal() : StandIn("a project signal") {}
};

class StarsCollectedSignal final : public StandIn<StarsCollectedSignal> {
public:
    StarsCollectedSignal() : StandIn("a project signal") {}
};

class UnlimitedPowerupsSignal final : public StandIn<UnlimitedPowerupsSignal> {
public:
    UnlimitedPowerupsSignal() : StandIn("a project signal") {}
};

class PlayerNameUpdatedSignal final : public StandIn<PlayerNameUpdatedSignal> {
public:
    PlayerNameUpdatedSignal() : StandIn("a project signal") {}
};

class PlayerQuestsUpdatedSignal final : public StandIn<PlayerQuestsUpdatedSignal> {
public:
    PlayerQuestsUpdatedSignal() : StandIn("a project signal") {}
};

class RequestPowerUpForHopperSignal final : public StandIn<RequestPowerUpForHopperSignal> {
public:
    RequestPowerUpForHopperSignal() : StandIn("a project signal") {}
};

class PowerUpInsertedIntoHopperSignal final : public StandIn<PowerUpInsertedIntoHopperSignal> {
public:
    PowerUpInsertedIntoHopperSignal() : StandIn("a project signal") {}
};

class RemovePowerupFromHopperSignal final : public StandIn<RemovePowerupFromHopperSignal> {
public:
    RemovePowerupFromHopperSignal() : StandIn("a project signal") {}
};

class LowBubblesWarningChangedSignal final : public StandIn<LowBubblesWarningChangedSignal> {
public:
    LowBubblesWarningChangedSignal() : StandIn("a project signal") {}
};

class RemainingBubblesChangedSignal final : public StandIn<RemainingBubblesChangedSignal> {
public:
    RemainingBubblesChangedSignal() : StandIn("a project signal") {}
};

class BubbleLaunchedSignal final : public StandIn<BubbleLaunchedSignal> {
public:
    BubbleLaunchedSignal() : StandIn("a project signal") {}
};

class DesperateBuyOfferSignal final : public StandIn<DesperateBuyOfferSignal> {
public:
    DesperateBuyOfferSignal() : StandIn("a project signal") {}
};

class LevelResultsSignal final : public StandIn<LevelResultsSignal> {
public:
    LevelResultsSignal() : StandIn("a project signal") {}
};

class InAppPurchaseValidatedSignal final : public StandIn<InAppPurchaseValidatedSignal> {
public:
    InAppPurchaseValidatedSignal() : StandIn("a project signal") {}
};

class InAppPurchaseFailedSignal final : public StandIn<InAppPurchaseFailedSignal> {
public:
    InAppPurchaseFailedSignal() : StandIn("a project signal") {}
};

class InAppPurchaseInitializedSignal final : public StandIn<InAppPurchaseInitializedSignal> {
public:
    InAppPurchaseInitializedSignal() : StandIn("a project signal") {}
};

class InAppPurchaseStartedSignal final : public StandIn<InAppPurchaseStartedSignal> {
public:
    InAppPurchaseStartedSignal() : StandIn("a project signal") {}
};

class InAppPurchaseEndedSignal final : public StandIn<InAppPurchaseEndedSignal> {
public:
    InAppPurchaseEndedSignal() : StandIn("a project signal") {}
};

class UpdatedCurrencyBalanceSignal final : public StandIn<UpdatedCurrencyBalanceSignal> {
public:
    UpdatedCurrencyBalanceSignal() : StandIn("a project signal") {}
};

class UpdateInventorySignal final : public StandIn<UpdateInventorySignal> {
public:
    UpdateInventorySignal() : StandIn("a project signal") {}
};

class InventoryUpdatedSignal final : public StandIn<InventoryUpdatedSignal> {
public:
    InventoryUpdatedSignal() : StandIn("a project signal") {}
};

class UserDataReceivedSignal final : public StandIn<UserDataReceivedSignal> {
public:
    UserDataReceivedSignal() : StandIn("a project signal") {}
};

class UserReadOnlyDataReceivedSignal final : public StandIn<UserReadOnlyDataReceivedSignal> {
public:
    UserReadOnlyDataReceivedSignal() : StandIn("a project signal") {}
};

class PlayerProfileReceivedSignal final : public StandIn<PlayerProfileReceivedSignal> {
public:
    PlayerProfileReceivedSignal() : StandIn("a project signal") {}
};

class PlayerStatisticsReceivedSignal final : public StandIn<PlayerStatisticsReceivedSignal> {
public:
    PlayerStatisticsReceivedSignal() : StandIn("a project signal") {}
};

class ItemPurchasedSignal final : public StandIn<ItemPurchasedSignal> {
public:
    ItemPurchasedSignal() : StandIn("a project signal") {}
};

class RewardsReceivedSignal final : public StandIn<RewardsReceivedSignal> {
public:
    RewardsReceivedSignal() : StandIn("a project signal") {}
};

class RewardsFailedSignal final : public StandIn<RewardsFailedSignal> {
public:
    RewardsFailedSignal() : StandIn("a project signal") {}
};

class PurchaseHistoryUpdateSignal final : public StandIn<PurchaseHistoryUpdateSignal> {
public:
    PurchaseHistoryUpdateSignal() : StandIn("a project signal") {}
};

class StoreReloadedSignal final : public StandIn<StoreReloadedSignal> {
public:
    StoreReloadedSignal() : StandIn("a project signal") {}
};

class InitializationDataSignal final : public StandIn<InitializationDataSignal> {
public:
    InitializationDataSignal() : StandIn("a project signal") {}
};

class RetryPopupOpenedSignal final : public StandIn<RetryPopupOpenedSignal> {
public:
    RetryPopupOpenedSignal() : StandIn("a project signal") {}
};

class RetryPopupCancelledSignal final : public StandIn<RetryPopupCancelledSignal> {
public:
    RetryPopupCancelledSignal() : StandIn("a project signal") {}
};

class LevelResultPopupClosedSignal final : public StandIn<LevelResultPopupClosedSignal> {
public:
    LevelResultPopupClosedSignal() : StandIn("a project signal") {}
};

class MetagamePanelsPositionChangedSignal final : public StandIn<MetagamePanelsPositionChangedSignal> {
public:
    MetagamePanelsPositionChangedSignal() : StandIn("a project signal") {}
};

class OverlayTransitionSignal final : public StandIn<OverlayTransitionSignal> {
public:
    OverlayTransitionSignal() : StandIn("a project signal") {}
};

// Fired by the input service for the back button.
using ButtonPressedSignal = kq::lib::input::ButtonPressedSignal;

class ShopSpecialOfferAddedToShopSignal final : public StandIn<ShopSpecialOfferAddedToShopSignal> {
public:
    ShopSpecialOfferAddedToShopSignal() : StandIn("a project signal") {}
};

class SchedulableStartedSignal final : public StandIn<SchedulableStartedSignal> {
public:
    SchedulableStartedSignal() : StandIn("a project signal") {}
};

class SchedulableEndedSignal final : public StandIn<SchedulableEndedSignal> {
public:
    SchedulableEndedSignal() : StandIn("a project signal") {}
};

class PlayAudioEventSignal final : public StandIn<PlayAudioEventSignal> {
public:
    PlayAudioEventSignal() : StandIn("a project signal") {}
};

class StopAudioEventSignal final : public StandIn<StopAudioEventSignal> {
public:
    StopAudioEventSignal() : StandIn("a project signal") {}
};

class PlayAudioButtonEventSignal final : public StandIn<PlayAudioButtonEventSignal> {
public:
    PlayAudioButtonEventSignal() : StandIn("a project signal") {}
};

class PlayAudioVictoryStarSignal final : public StandIn<PlayAudioVictoryStarSignal> {
public:
    PlayAudioVictoryStarSignal() : StandIn("a project signal") {}
};

class GrulkClaimedSignal final : public StandIn<GrulkClaimedSignal> {
public:
    GrulkClaimedSignal() : StandIn("a project signal") {}
};

class GrulkUnlockedSignal final : public StandIn<GrulkUnlockedSignal> {
public:
    GrulkUnlockedSignal() : StandIn("a project signal") {}
};

class GrulkPresentedOnscreenSignal final : public StandIn<GrulkPresentedOnscreenSignal> {
public:
    GrulkPresentedOnscreenSignal() : StandIn("a project signal") {}
};

}  // namespace kq::standins
