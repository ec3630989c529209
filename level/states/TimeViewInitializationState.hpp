#pragma once
// Beat-the-clock levels: shows the clock on the platform, then moves on.
#include "foundation/fsm/SequenceableState.hpp"
#include "level/services/ITimeViewManager.hpp"
#include "platform/di/Container.hpp"

namespace kq::qb::bubbleshooter {

class TimeViewInitializationState : public lib::fsm::SequenceableState {
public:
    using Inject = di::Deps<ITimeViewManager&>;

    explicit TimeViewInitializationState(ITimeViewManager& timeViewManager);

    void Enter() override;

private:
    ITimeViewManager& timeViewManager_;
};

}  // namespace kq::qb::bubbleshooter
