#pragma once
// Project bus: a character model was shown or played an animation on screen; audio and views
// react to it.
#include <cstdint>

#include "level/grulk/GrulkAnimationParameters.hpp"
#include "level/grulk/IGrulkSelectionService.hpp"

namespace kq::qb::bubbleshooter {

struct GrulkPresentedOnscreenSignal {
    bubbleshooter::GrulkCharacter GrulkCharacter = bubbleshooter::GrulkCharacter::None;
    bubbleshooter::GrulkAnimationParameters GrulkAnimationParameters = bubbleshooter::GrulkAnimationParameters::None;
    std::int32_t GrulkAnimationVariationIndex = 0;
};

}  // namespace kq::qb::bubbleshooter
