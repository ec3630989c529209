#pragma once
// A counting entity keeps its counter after acting and acts again at every multiple of its limit.
#include "board/components/IComponent.hpp"

namespace kq::lib::rack::components {

class RepeaterComponent : public Component<RepeaterComponent> {};

}  // namespace kq::lib::rack::components
