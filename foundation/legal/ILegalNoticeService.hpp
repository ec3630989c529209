#pragma once
// What the rest of the game reads and sets of the legal notice: the age group chosen at the age
// gate (the first login sends it to the backend), the age from which a player is in the older
// group, and the player's acceptance, which lets the waiting start-up step complete.
#include "foundation/legal/AgeGroupType.hpp"

namespace kq::lib::legal {

class ILegalNoticeService {
public:
    virtual ~ILegalNoticeService() = default;
    // The age group chosen at the age gate; Unknown before (or without) one.
    virtual AgeGroupType AgeGroup() const = 0;
    virtual void SetAgeGroup(AgeGroupType ageGroup) = 0;
    // Players of this age or older are in group B, younger ones in group A.
    virtual int CoppaAgeGroupBorder() const = 0;
    // The player accepted the notice: the pending start-up step completes.
    virtual void Accept() = 0;
};

}  // namespace kq::lib::legal
