#pragma once
// The client's copy of the player's lives as the backend last reported them; each applied record
// is announced on the project bus, and so is every change of the lives state it stands for.
//
// With the game clock the copy keeps the record's durations as instants of that clock (the record's
// whole second plus each duration), so the durations it answers shrink as the clock moves on and a
// life is known to be due once its instant has passed.
#include <cstdint>
#include <optional>

#include "foundation/backend/ILivesService.hpp"
#include "foundation/timeprovider/IServerClock.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::services::backend {

namespace lb = kq::lib::backend;

class LivesService : public lb::ILivesService {
public:
    using Interfaces = di::Interfaces<lb::ILivesService>;
    using Inject = di::Deps<di::SignalBus&, const kq::lib::timeprovider::IServerClock*>;
    explicit LivesService(di::SignalBus& signalBus, const kq::lib::timeprovider::IServerClock* clock = nullptr)
        : signalBus_(signalBus), clock_(clock) {}

    // The last record applied, its durations counted down to the clock's now (never below 0).
    const lb::GetLivesDataResult& LivesData() const override;
    // Keeps the record, updates the state (UpdatedLivesStateSignal when it changed) and fires
    // UpdatedLivesSignal.
    void UpdateLivesData(const lb::GetLivesDataResult& livesData) override;
    // The last computed state; FullLives before any record.
    lb::LivesState State() const override { return state_; }
    // Below the cap, without unlimited lives, the instant of the next life lies before the clock's
    // whole second now. Never without a clock.
    bool IsNextLifeDue() const;

protected:
    di::SignalBus& Bus() { return signalBus_; }

private:
    std::optional<std::int64_t> NowSeconds() const;

    di::SignalBus& signalBus_;
    const kq::lib::timeprovider::IServerClock* clock_;
    lb::GetLivesDataResult livesData_;
    // The clock's whole second when livesData_ was applied (none without a clock).
    std::optional<std::int64_t> appliedAt_;
    mutable lb::GetLivesDataResult livesNow_;
    lb::LivesState state_ = lb::LivesState::FullLives;
};

}  // namespace kq::services::backend
