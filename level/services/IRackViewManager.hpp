#pragma once
// What the level flow needs of the board's views: build them, add the mode's board-end graphics,
// and the board's size in world units.
#include <string>

namespace kq::qb::bubbleshooter {

class IRackViewManager {
public:
    virtual ~IRackViewManager() = default;
    // Builds the board root and a view for every entity on the grid.
    virtual void CreateRackViews() = 0;
    // Instantiates the board-end graphics template (nothing for an empty name).
    virtual void CreateRackEndGfx(const std::string& rackEndGfx) = 0;
    virtual float RackWidth() const = 0;
    virtual float RackHeight() const = 0;
};

}  // namespace kq::qb::bubbleshooter
