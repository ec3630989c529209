#pragma once
// The client's copy of the player's lives as the backend last reported them; each applied record
// is announced on the project bus, and so is every change of the lives state it stands for.
#include "foundation/backend/ILivesService.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::services::backend {

namespace lb = kq::lib::backend;

class LivesService : public lb::ILivesService {
public:
    using Interfaces = di::Interfaces<lb::ILivesService>;
    using Inject = di::Deps<di::SignalBus&>;
    explicit LivesService(di::SignalBus& signalBus) : signalBus_(signalBus) {}

    const lb::GetLivesDataResult& LivesData() const override { return livesData_; }
    // Keeps the record, updates the state (UpdatedLivesStateSignal when it changed) and fires
    // UpdatedLivesSignal.
    void UpdateLivesData(const lb::GetLivesDataResult& livesData) override;
    // The last computed state; FullLives before any record.
    lb::LivesState State() const override { return state_; }

private:
    di::SignalBus& signalBus_;
    lb::GetLivesDataResult livesData_;
    lb::LivesState state_ = lb::LivesState::FullLives;
};

}  // namespace kq::services::backend
