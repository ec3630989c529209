#pragma once
// The character choice for the next level, as the start of a new player sets it.
#include "foundation/GrulkCharacter.hpp"

namespace qb::ui::metagame {

class IGrulkGameSelection {
public:
    virtual ~IGrulkGameSelection() = default;
    virtual void SelectGrulkForGame(kq::qb::bubbleshooter::GrulkCharacter character) = 0;
};

}  // namespace qb::ui::metagame
