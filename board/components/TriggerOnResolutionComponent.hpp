#pragma once
// Resolution-rule classes whose report of this entity triggers it, with itself as source.
#include "board/components/IComponent.hpp"
#include "foundation/registry/ClassSet.hpp"

namespace kq::lib::rack::components {

class TriggerOnResolutionComponent : public Component<TriggerOnResolutionComponent> {
public:
    registry::ClassSet Triggers{};
};

}  // namespace kq::lib::rack::components
