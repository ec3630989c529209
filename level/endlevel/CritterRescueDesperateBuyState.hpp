#pragma once
// The continue offer of critter-rescue levels: as everywhere, and the critter family despairs with
// the character.
#include "level/critters/CritterRescueFamilyManager.hpp"
#include "level/endlevel/DesperateBuyState.hpp"

namespace kq::qb::bubbleshooter {

class CritterRescueDesperateBuyState final : public DesperateBuyState {
public:
    using Inject = di::Deps<di::SignalBus&, GrulkManager&, grulkpowers::GrulkPowersService&, CritterRescueFamilyManager&>;
    CritterRescueDesperateBuyState(di::SignalBus& signalBus, GrulkManager& grulkManager,
                                   grulkpowers::GrulkPowersService& grulkPowersService,
                                   CritterRescueFamilyManager& familyManager)
        : DesperateBuyState(signalBus, grulkManager, grulkPowersService), familyManager_(familyManager) {}

    // The base offer, then the mother's and the babies' fail animations.
    void Enter() override;

private:
    CritterRescueFamilyManager& familyManager_;
};

}  // namespace kq::qb::bubbleshooter
