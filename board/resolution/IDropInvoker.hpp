#pragma once
// Marker: a report of a rule of this class may have cut bubbles off the top row, so the drop check
// must run after it.
namespace kq::lib::rack::systems {

class IDropInvoker {
public:
    virtual ~IDropInvoker() = default;
};

}  // namespace kq::lib::rack::systems
