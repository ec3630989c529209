#pragma once
// Critter-rescue levels: puts the critter mother on the platform, then moves on.
#include "foundation/fsm/SequenceableState.hpp"
#include "level/critters/CritterRescueFamilyManager.hpp"
#include "platform/di/Container.hpp"

namespace kq::qb::bubbleshooter {

class CritterRescueInitializationState final : public lib::fsm::SequenceableState {
public:
    using Inject = di::Deps<CritterRescueFamilyManager&>;

    explicit CritterRescueInitializationState(CritterRescueFamilyManager& familyManager)
        : familyManager_(familyManager) {}

    void Enter() override;

private:
    CritterRescueFamilyManager& familyManager_;
};

}  // namespace kq::qb::bubbleshooter
