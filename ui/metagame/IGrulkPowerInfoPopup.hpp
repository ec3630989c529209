#pragma once
// The character power's information popup, as the pregame screen sets it up before it opens.
#include "foundation/GrulkCharacter.hpp"

namespace qb::ui::metagame {

class IGrulkPowerInfoPopup {
public:
    virtual ~IGrulkPowerInfoPopup() = default;
    virtual void Setup(kq::qb::bubbleshooter::GrulkCharacter character) = 0;
};

}  // namespace qb::ui::metagame
