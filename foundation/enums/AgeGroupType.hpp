#pragma once
// The player's age group as decided by the legal notice's age gate, and what it opens.
#include "platform/engine/EnumNames.hpp"

namespace kq::lib::enums {

enum class AgeGroupType { Unknown = 0, A = 1, B = 2 };
QB_ENUM_NAMES(AgeGroupType, Unknown, A, B)

class Extensions {
public:
    // Team and chat features are hidden from age group A only (Unknown and B see them).
    static bool IsSocialAvailable(AgeGroupType ageGroup) { return ageGroup != AgeGroupType::A; }
};

}  // namespace kq::lib::enums
