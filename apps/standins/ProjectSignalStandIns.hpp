/*
 * Gathers the project context's signal types in one namespace, so that code there can name them
 * without knowing which library or game part defines each. Most entries are aliases, and an alias
 * is the very same type as its target: firing or subscribing under either name concerns one
 * signal, not two. Two entries, PlayerQuestsUpdatedSignal and GrulkClaimedSignal, are classes of
 * their own with no payload. A name can be either an alias or a class here, not both, so a class
 * has to go when an alias takes its name. Targets under ::qb need the leading colons, because a
 * plain qb inside kq::standins would find kq::qb first.
 */
#pragma once
// The project context's signal classes: the built ones under the installers' names, and
// stand-ins of those that later parts build (each logs once, when first fired; each gets its
// payload with its own part).
#include "foundation/legal/ProcessingLegalNoticeSignal.hpp"
#include "ui/metagame/MetagameSignals.hpp"
#include "apps/standins/StandIn.hpp"
#include "backend/inventory/InitializationDataSignal.hpp"
#include "backend/account/PlayerNameUpdatedSignal.hpp"
#include "backend/gateway/InAppPurchaseValidatedSignal.hpp"
#include "backend/shop/InAppPurchaseSignals.hpp"
#include "backend/shop/ShopSignals.hpp"
#include "board/signals/GrulkPowerSignals.hpp"
#include "foundation/assets/AssetBundleLoadedSignal.hpp"
#include "foundation/audio/PlayAudioButtonEventSignal.hpp"
#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "foundation/audio/PlayAudioVictoryStarSignal.hpp"
#include "foundation/audio/StopAudioEventSignal.hpp"
#include "foundation/backend/UpdateInventorySignal.hpp"
#include "foundation/backend/InventoryUpdatedSignal.hpp"
#include "foundation/backend/UserDataReceivedSignal.hpp"
#include "foundation/backend/UserReadOnlyDataReceivedSignal.hpp"
#include "foundation/backend/PlayerProfileReceivedSignal.hpp"
#include "foundation/backend/PlayerStatisticsReceivedSignal.hpp"
#include "foundation/backend/ItemPurchasedSignal.hpp"
#include "foundation/backend/UpdatedCurrencyBalanceSignal.hpp"
#include "foundation/backend/UpdatedLivesSignal.hpp"
#include "foundation/backend/UpdatedLivesStateSignal.hpp"
#include "foundation/backend/RewardsReceivedSignal.hpp"
#include "foundation/localisation/LocaChangeSignal.hpp"
#include "foundation/schedulables/SchedulableEndedSignal.hpp"
#include "foundation/schedulables/SchedulableStartedSignal.hpp"
#include "level/signals/BubbleLaunchedSignal.hpp"
#include "level/signals/DesperateBuyOfferSignal.hpp"
#include "level/signals/LevelResultsSignal.hpp"
#include "level/signals/LowBubblesWarningChangedSignal.hpp"
#include "level/signals/PowerUpInsertedIntoHopperSignal.hpp"
#include "level/signals/RemainingBubblesChangedSignal.hpp"
#include "level/signals/RemovePowerupFromHopperSignal.hpp"
#include "level/signals/RequestPowerUpForHopperSignal.hpp"
#include "level/signals/LevelResultPopupClosedSignal.hpp"
#include "level/signals/RetryPopupOpenedSignal.hpp"
#include "level/signals/RetryPopupCancelledSignal.hpp"
#include "level/signals/UnlimitedPowerupsSignal.hpp"
#include "level/grulk/GrulkPresentedOnscreenSignal.hpp"
#include "level/input/ButtonPressedSignal.hpp"
#include "foundation/signals/FTUEStateEnterSignal.hpp"
#include "foundation/signals/FTUEStateLeaveSignal.hpp"
#include "foundation/signals/FTUEBackgroundHideSignal.hpp"
#include "ui/framework/signals/NoGameObjectDataFoundSignal.hpp"
#include "ui/notifications/ShopSpecialOfferAddedToShopSignal.hpp"
#include "foundation/signals/GrulkUnlockedSignal.hpp"
#include "ui/framework/signals/OverlayTransitionSignal.hpp"
#include "ui/framework/signals/StarsCollectedSignal.hpp"
#include "ui/framework/signals/RewardsFailedSignal.hpp"

namespace kq::standins {

// The signal classes already built, under the names the installers use.
using UpdatedLivesSignal = kq::lib::backend::UpdatedLivesSignal;
using UpdatedCurrencyBalanceSignal = kq::lib::backend::UpdatedCurrencyBalanceSignal;
using ItemPurchasedSignal = kq::lib::backend::ItemPurchasedSignal;
using PlayerStatisticsReceivedSignal = kq::lib::backend::PlayerStatisticsReceivedSignal;
using PlayerProfileReceivedSignal = kq::lib::backend::PlayerProfileReceivedSignal;
using UserReadOnlyDataReceivedSignal = kq::lib::backend::UserReadOnlyDataReceivedSignal;
using UserDataReceivedSignal = kq::lib::backend::UserDataReceivedSignal;
using InventoryUpdatedSignal = kq::lib::backend::InventoryUpdatedSignal;
using UpdateInventorySignal = kq::lib::backend::UpdateInventorySignal;
using ChargesUpdateSignal = kq::qb::level::ChargesUpdateSignal;
using LocaChangeSignal = kq::lib::localisation::LocaChangeSignal;
using AssetBundleLoadedSignal = kq::lib::assetbundles::AssetBundleLoadedSignal;
using RequestPowerUpForHopperSignal = kq::lib::bubbleshooter::signals::RequestPowerUpForHopperSignal;
using PowerUpInsertedIntoHopperSignal = kq::lib::bubbleshooter::signals::PowerUpInsertedIntoHopperSignal;
using RemovePowerupFromHopperSignal = kq::lib::bubbleshooter::signals::RemovePowerupFromHopperSignal;
using LowBubblesWarningChangedSignal = kq::lib::bubbleshooter::signals::LowBubblesWarningChangedSignal;
using RemainingBubblesChangedSignal = kq::lib::bubbleshooter::signals::RemainingBubblesChangedSignal;
using BubbleLaunchedSignal = kq::lib::bubbleshooter::signals::BubbleLaunchedSignal;
using DesperateBuyOfferSignal = kq::lib::bubbleshooter::signals::DesperateBuyOfferSignal;
using LevelResultsSignal = kq::lib::bubbleshooter::signals::LevelResultsSignal;
using SchedulableStartedSignal = kq::lib::schedulables::SchedulableStartedSignal;
using SchedulableEndedSignal = kq::lib::schedulables::SchedulableEndedSignal;
using PlayAudioEventSignal = kq::lib::audio::PlayAudioEventSignal;
using StopAudioEventSignal = kq::lib::audio::StopAudioEventSignal;
using PlayAudioButtonEventSignal = kq::lib::audio::PlayAudioButtonEventSignal;
using PlayAudioVictoryStarSignal = kq::lib::audio::PlayAudioVictoryStarSignal;
using FTUEStateEnterSignal = kq::lib::signals::FTUEStateEnterSignal;
using FTUEStateLeaveSignal = kq::lib::signals::FTUEStateLeaveSignal;
using NoGameObjectDataFoundSignal = ::qb::ui::framework::NoGameObjectDataFoundSignal;
using OverlayTransitionSignal = ::qb::ui::framework::OverlayTransitionSignal;
using StarsCollectedSignal = ::qb::ui::framework::StarsCollectedSignal;

using FTUEBackgroundHideSignal = kq::lib::signals::FTUEBackgroundHideSignal;

using ProcessingLegalNoticeSignal = kq::lib::legal::ProcessingLegalNoticeSignal;

using UpdatedLivesStateSignal = kq::lib::backend::UpdatedLivesStateSignal;

using UnlimitedPowerupsSignal = kq::lib::bubbleshooter::signals::UnlimitedPowerupsSignal;

using PlayerNameUpdatedSignal = kq::qb::account::PlayerNameUpdatedSignal;

// Passing the class itself to StandIn gives it a base type of its own, not shared with
// GrulkClaimedSignal, so whatever the base keeps per type stays separate for the two signals. It
// carries no data: a handler learns that the quests were updated, not which ones or how.
class PlayerQuestsUpdatedSignal final : public StandIn<PlayerQuestsUpdatedSignal> {
public:
    // Takes no arguments, so code that fires it has nothing to fill in. The description is the
    // same text GrulkClaimedSignal passes, so the text alone does not tell the two apart.
    PlayerQuestsUpdatedSignal() : StandIn("a project signal") {}
};

using InAppPurchaseValidatedSignal = kq::qb::playfab::InAppPurchaseValidatedSignal;

using InAppPurchaseFailedSignal = kq::lib::shop::InAppPurchaseFailedSignal;

using InAppPurchaseInitializedSignal = kq::lib::shop::InAppPurchaseInitializedSignal;

using InAppPurchaseStartedSignal = kq::lib::shop::InAppPurchaseStartedSignal;

using InAppPurchaseEndedSignal = kq::lib::shop::InAppPurchaseEndedSignal;

using RewardsReceivedSignal = kq::lib::backend::RewardsReceivedSignal;

using RewardsFailedSignal = ::qb::ui::framework::RewardsFailedSignal;

using PurchaseHistoryUpdateSignal = kq::lib::shop::PurchaseHistoryUpdateSignal;

using StoreReloadedSignal = kq::lib::shop::StoreReloadedSignal;

using InitializationDataSignal = kq::qb::playfab::InitializationDataSignal;

using RetryPopupOpenedSignal = kq::lib::bubbleshooter::signals::RetryPopupOpenedSignal;

using RetryPopupCancelledSignal = kq::lib::bubbleshooter::signals::RetryPopupCancelledSignal;

using LevelResultPopupClosedSignal = kq::lib::bubbleshooter::signals::LevelResultPopupClosedSignal;

using MetagamePanelsPositionChangedSignal = ::qb::ui::metagame::MetagamePanelsPositionChangedSignal;

// Fired by the input service for the back button.
using ButtonPressedSignal = kq::lib::input::ButtonPressedSignal;

using ShopSpecialOfferAddedToShopSignal = ::qb::ui::notifications::ShopSpecialOfferAddedToShopSignal;

// A type separate from GrulkUnlockedSignal, the alias that follows: a handler for one does not
// accept the other. It has no field naming the character, so a handler that needs to know which
// one was claimed must get it from elsewhere.
class GrulkClaimedSignal final : public StandIn<GrulkClaimedSignal> {
public:
    // Public and without arguments, as the signal can be made with no knowledge of the claim.
    GrulkClaimedSignal() : StandIn("a project signal") {}
};

using GrulkUnlockedSignal = kq::lib::signals::GrulkUnlockedSignal;

using GrulkPresentedOnscreenSignal = kq::qb::bubbleshooter::GrulkPresentedOnscreenSignal;

}  // namespace kq::standins
