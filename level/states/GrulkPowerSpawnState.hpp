#pragma once
// A short pause after character powers were placed on the board; entered again without a new
// spawn it moves on at once.
#include <optional>
#include <memory>
#include <vector>

#include "board/config/BubbleShooterConfiguration.hpp"
#include "board/entities/HexCellEntity.hpp"
#include "foundation/fsm/SequenceableState.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "platform/tween/Tween.hpp"

namespace kq::lib::bubbleshooter::signals {
struct GrulkPowerSpawnSignal;
}

namespace kq::qb::bubbleshooter {

class GrulkPowerSpawnState : public lib::fsm::SequenceableState, public di::IDisposable {
public:
    using Inject = di::Deps<di::SignalBus&, const BubbleShooterConfiguration&>;

    // Listens to GrulkPowerSpawnSignal for the rest of the level.
    GrulkPowerSpawnState(di::SignalBus& signalBus, const BubbleShooterConfiguration& configuration);
    ~GrulkPowerSpawnState() override;

    // Pauses GrulkPowersSpawnStateDelay (game time) when powers were spawned since the last entry,
    // else moves on inside Enter.
    void Enter() override;
    void Leave() override;
    // Stops listening and drops a pending pause.
    void Dispose() override;

    // The powers of the last spawn not yet paused for.
    const std::optional<std::vector<lib::rack::HexCellEntityPtr>>& KeptEntities() const { return entities_; }

protected:
    void OnGrulkPowerSpawn(const lib::bubbleshooter::signals::GrulkPowerSpawnSignal& signal);

    di::SignalBus& signalBus_;
    const BubbleShooterConfiguration& configuration_;

private:
    std::optional<std::vector<lib::rack::HexCellEntityPtr>> entities_;
    tween::Tween delay_;
    std::unique_ptr<engine::Lifetime> entry_;
    bool subscribed_ = false;
};

}  // namespace kq::qb::bubbleshooter
