#pragma once
// Marker of a kind tag: the one component that names what an entity is (its view, its defaults).
// Tag classes implement both this and IComponent.

namespace kq::lib::rack::components {

class ITagComponent {
public:
    virtual ~ITagComponent() = default;
};

}  // namespace kq::lib::rack::components
