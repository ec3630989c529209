#pragma once
// A rule called last in a pass. Separate from the resolution contract; its implementations report
// through BaseResolutionSystem.
namespace kq::lib::rack::systems {

class ICleanupPassiveResolution {
public:
    virtual ~ICleanupPassiveResolution() = default;
    virtual void Trigger() = 0;
};

}  // namespace kq::lib::rack::systems
