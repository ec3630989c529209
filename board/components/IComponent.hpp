#pragma once
// The contract of every board-entity component, and the base that gives a component its copy.
#include <memory>

#include "board/entities/PoolAllocator.hpp"

namespace kq::lib::rack::components {

// Marker of every component; a component can give an independent copy of its data.
class IComponent {
public:
    virtual ~IComponent() = default;
    virtual std::shared_ptr<IComponent> Clone() const = 0;
};

// Base of the concrete components: Clone copies the whole object (every field), in a block of the
// thread's recycling store (PoolAllocator). A component whose copy must differ (or a subclass of a
// concrete component) overrides Clone.
template <class Self, class... Groups>
class Component : public IComponent, public Groups... {
public:
    std::shared_ptr<IComponent> Clone() const override {
        return std::allocate_shared<Self>(PoolAllocator<Self>(), static_cast<const Self&>(*this));
    }
};

}  // namespace kq::lib::rack::components
