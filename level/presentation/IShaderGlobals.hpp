#pragma once
// The global shader values every material reads (the board's idle wobble, the background's
// lighting texture), keyed by shader property id.
#include <string>

namespace kq::qb::bubbleshooter {

class IShaderGlobals {
public:
    virtual ~IShaderGlobals() = default;
    virtual void SetGlobalFloat(int propertyId, float value) = 0;
    // texture: a texture asset name.
    virtual void SetGlobalTexture(int propertyId, const std::string& texture) = 0;
};

}  // namespace kq::qb::bubbleshooter
