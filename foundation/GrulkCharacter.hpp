#pragma once
// The collectable characters, by number, and the one question the audio asks of the character
// choice: which character plays.
#include <cstdint>

#include "platform/engine/EnumNames.hpp"

namespace kq::qb::bubbleshooter {

// A collectable character: None 0, then the characters by number.
enum class GrulkCharacter : std::int32_t { None = 0 };
QB_ENUM_NAMES(GrulkCharacter, None)

class ISelectedGrulk {
public:
    virtual ~ISelectedGrulk() = default;
    virtual GrulkCharacter SelectedGrulk() const = 0;
};

}  // namespace kq::qb::bubbleshooter
