#pragma once
// Project bus: a character of the collection became ready to claim.
#include "foundation/GrulkCharacter.hpp"

namespace kq::lib::signals {

class GrulkUnlockedSignal {
public:
    explicit GrulkUnlockedSignal(kq::qb::bubbleshooter::GrulkCharacter character = {}) : Character(character) {}
    kq::qb::bubbleshooter::GrulkCharacter Character;
};

}  // namespace kq::lib::signals
