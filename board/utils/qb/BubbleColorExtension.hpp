#pragma once
// The colour names used outside the board (the character catalogue states a character's colour by
// them): Color1 "Blue", Color2 "Green", Color3 "Purple", Color4 "Red", Color5 "Yellow", Color6 "Orange".
#include <string>
#include <string_view>

#include "board/BubbleColor.hpp"

namespace kq::qb::rack::utils {

class BubbleColorExtension {
public:
    // The name of Color1..Color6; "None" for every other value.
    static std::string ConvertToRealColor(lib::rack::BubbleColor bubbleColor);
    // The colour whose name equals the text exactly (case-sensitive); None for any other text.
    static lib::rack::BubbleColor ConvertToBubbleColor(std::string_view realColorName);
};

}  // namespace kq::qb::rack::utils
