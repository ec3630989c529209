/*
 * Answers questions about power-ups by translating each type into its consumable item or sticker
 * and reading the shared inventory, so no counts are stored here. Its own state is the lazily read
 * configuration and the set of unlimited types, which one signal fills and a scene load empties.
 * Consuming goes through the same translation, asks the server and lowers the local count without
 * waiting for the answer.
 */
#include "backend/inventory/PowerUpsService.hpp"

#include "board/components/ClearScreenComponent.hpp"
#include "board/components/DestroyColorComponent.hpp"
#include "board/components/MultiMatchComponent.hpp"
#include "board/components/RecolorComponent.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::playfab {

namespace {
using bubbleshooter::enums::Extensions;
namespace components = lib::rack::components;
namespace signals = lib::bubbleshooter::signals;
}  // namespace

PowerUpsService::PowerUpsService(ConfigurationSource configsProvider, ConsumableItemsInventory& consumableItemsInventory,
                                 di::SignalBus& signalBus)
    : configsProvider_(std::move(configsProvider)),
      consumableItemsInventory_(consumableItemsInventory),
      signalBus_(signalBus) {
    Subscribe();
}

// The provider is captured by reference and read only on first need, so it must outlive this
// service.
PowerUpsService::PowerUpsService(lib::configuration::ConfigsProvider& configsProvider,
                                 ConsumableItemsInventory& consumableItemsInventory, di::SignalBus& signalBus)
    : PowerUpsService([&configsProvider] { return configsProvider.Get<PowerUpsConfiguration>(); },
                      consumableItemsInventory, signalBus) {}

PowerUpsService::~PowerUpsService() {
    if (signalBus_.IsEnded()) return;
    signalBus_.TryUnsubscribe<lib::scenes::SceneLoadedSignal>(this, &PowerUpsService::OnSceneLoaded);
    signalBus_.TryUnsubscribe<signals::UnlimitedPowerupsSignal>(this, &PowerUpsService::OnUnlimitedPowerups);
}

// Each subscription is removed before it is added, so that a repeated call can't leave a handler
// registered twice.
void PowerUpsService::Subscribe() {
    signalBus_.TryUnsubscribe<lib::scenes::SceneLoadedSignal>(this, &PowerUpsService::OnSceneLoaded);
    signalBus_.Subscribe<lib::scenes::SceneLoadedSignal>(this, &PowerUpsService::OnSceneLoaded);
    signalBus_.TryUnsubscribe<signals::UnlimitedPowerupsSignal>(this, &PowerUpsService::OnUnlimitedPowerups);
    signalBus_.Subscribe<signals::UnlimitedPowerupsSignal>(this, &PowerUpsService::OnUnlimitedPowerups);
}

const PowerUpsConfiguration* PowerUpsService::GetPowerUpsConfiguration() {
    // Only a found configuration is kept. While the source returns null, each call asks again, so
    // a configuration that arrives late is still picked up; once found, it is not read anew.
    if (!powerUpsConfiguration_ && configsProvider_) powerUpsConfiguration_ = configsProvider_();
    return powerUpsConfiguration_.get();
}

// A type without a usable item counts as 0 uses.
std::int32_t PowerUpsService::GetPowerUpAmount(PowerUpType type) const {
    const auto item = Extensions::ToConsumableItem(type);
    return item ? consumableItemsInventory_.GetItemAmount(*item) : 0;
}

int PowerUpsService::GetPowerUpStickers(PowerUpType type) const {
    const auto sticker = Extensions::ToConsumableItemSticker(type);
    return sticker ? consumableItemsInventory_.GetItemAmount(*sticker) : 0;
}

int PowerUpsService::GetStickersToConvert(PowerUpType type) {
    const auto* configuration = GetPowerUpsConfiguration();
    return configuration ? configuration->GetStickersToConvert(type) : 0;
}

bool PowerUpsService::IsPowerupUnlimited(PowerUpType type) const { return unlimitedPowerups_.contains(type); }

// An unlimited type returns at once, with no server call and no change to the count. With 3 uses
// left, the server is asked to consume 1 and the local count becomes 2 without waiting. If the
// server refuses, the item is removed locally, not set back to 3. With no uses left, the server is
// not asked and the local item is removed straight away.
void PowerUpsService::ConsumePowerUp(PowerUpType type) {
    if (IsPowerupUnlimited(type)) return;
    if (GetPowerUpAmount(type) <= 0) {
        PowerUpConsumeFailed(type);
        return;
    }
    const auto item = Extensions::ToConsumableItem(type);
    if (!item) return;
    consumableItemsInventory_.ConsumeItem(*item, 1, [this, type, alive = lifetime_.Token()](bool consumed) {
        // The token is tested first because the answer may outlive the service; a confirmed use
        // needs no further work, as the count was already lowered.
        if (alive.Expired() || consumed) return;
        engine::Log::Warning("Powerup was not consumed on server side.");
        PowerUpConsumeFailed(type);
    });
    consumableItemsInventory_.ChangeItemAmount(*item, -1);
}

void PowerUpsService::PowerUpConsumeFailed(PowerUpType type) {
    // Does nothing for a type that has no usable item, such as one that reached here with an
    // amount of 0 for that reason.
    if (const auto item = Extensions::ToConsumableItem(type)) consumableItemsInventory_.RemoveItem(*item);
}

PowerUpsService::PowerUpType PowerUpsService::GetEntityPowerupType(const lib::rack::HexCellEntity& entity) {
    // The first match wins: an entity with both a recolour and a multi-match component is a
    // ColorBomb. None means it has none of the four.
    if (entity.HasComponent<components::RecolorComponent>()) return PowerUpType::ColorBomb;
    if (entity.HasComponent<components::DestroyColorComponent>()) return PowerUpType::ColorRemover;
    if (entity.HasComponent<components::ClearScreenComponent>()) return PowerUpType::ClearVisibleRack;
    if (entity.HasComponent<components::MultiMatchComponent>()) return PowerUpType::MultiMatcher;
    return PowerUpType::None;
}

// Any scene load clears the set, so a type must be made unlimited after the level's scene has
// loaded to count in that level.
void PowerUpsService::OnSceneLoaded(const lib::scenes::SceneLoadedSignal&) { unlimitedPowerups_.clear(); }

void PowerUpsService::OnUnlimitedPowerups(const signals::UnlimitedPowerupsSignal& signal) {
    unlimitedPowerups_.insert(signal.PowerUpType());
}

}  // namespace kq::qb::playfab
