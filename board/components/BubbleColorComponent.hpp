/*
 * Holds one colour value, None until something sets it, which the colour functions read directly.
 */
#pragma once
// The entity's colour.
#include "board/BubbleColor.hpp"
#include "board/components/IComponent.hpp"

namespace kq::lib::rack::components {

class BubbleColorComponent : public Component<BubbleColorComponent> {
public:
    BubbleColor Color = BubbleColor::None;
};

}  // namespace kq::lib::rack::components
