#pragma once
// The platform the level character stands on.
namespace kq::qb::bubbleshooter {

class IPlatformManager {
public:
    virtual ~IPlatformManager() = default;
    virtual void ToggleShadow(bool enabled) = 0;
    // From now on the platform follows the camera rig.
    virtual void AttachPlatformToCameraRig() = 0;
};

}  // namespace kq::qb::bubbleshooter
