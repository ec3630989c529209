#pragma once
// The colours present on the board, from which the launcher and the spawner draw.
#include <vector>

#include "board/BubbleColor.hpp"

namespace kq::lib::rack {

class IColorProvider {
public:
    virtual ~IColorProvider() = default;
    // The colours on the board in first-seen order; empty before any coloured bubble was seen.
    virtual const std::vector<BubbleColor>& AvailableColors() const = 0;
    // The next colour of the list in turn (not random); None while the list is empty.
    virtual BubbleColor GetRandomAvailableColor() = 0;
};

}  // namespace kq::lib::rack
