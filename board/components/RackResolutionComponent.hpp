#pragma once
// Marks an entity resolved (popped, destroyed or dropped) in the current pass; the cleanup rule
// empties its cell.
#include <memory>

#include "board/components/IComponent.hpp"

namespace kq::lib::rack::components {

class RackResolutionComponent final : public Component<RackResolutionComponent> {
public:
    // The mark holds no data, so every resolved entity carries the same instance and a pass that
    // resolves many entities allocates no marks.
    static const std::shared_ptr<RackResolutionComponent>& SharedInstance() {
        static const auto instance = std::make_shared<RackResolutionComponent>();
        return instance;
    }
};

}  // namespace kq::lib::rack::components
