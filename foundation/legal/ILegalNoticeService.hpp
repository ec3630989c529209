#pragma once
// What the rest of the game reads of the legal notice.
#include "foundation/legal/AgeGroupType.hpp"

namespace kq::lib::legal {

class ILegalNoticeService {
public:
    virtual ~ILegalNoticeService() = default;
    // The age group chosen at the age gate; Unknown before (or without) one.
    virtual AgeGroupType AgeGroup() const = 0;
};

}  // namespace kq::lib::legal
