#pragma once
// Clip properties that live on components rather than on the transform (a sprite's colour, for
// example). A later layer registers each property name with a finder: given the animated child,
// it gives the component and the accessors, once, when a clip is bound to the object.
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/GameObject.hpp"

namespace anim {

struct ClipChannel {
    engine::Component* Component = nullptr;
    float (*Get)(engine::Component&) = nullptr;
    void (*Set)(engine::Component&, float) = nullptr;
};

class ClipChannels {
public:
    // Fills the channel from the object, false when the object has no such property.
    using Finder = std::function<bool(engine::GameObject&, ClipChannel&)>;

    // Registering a name again replaces its finder.
    static void Register(std::string property, Finder find);
    static bool Find(std::string_view property, engine::GameObject& object, ClipChannel& channel);
};

}  // namespace anim
