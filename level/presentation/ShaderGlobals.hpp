#pragma once
// The process's store of global shader values: what was set last under each property, for the
// renderer to read when it draws.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "level/presentation/IShaderGlobals.hpp"

namespace kq::qb::bubbleshooter {

class ShaderGlobals final : public IShaderGlobals {
public:
    void SetGlobalFloat(int propertyId, float value) override { floats_[propertyId] = value; }
    void SetGlobalTexture(int propertyId, const std::string& texture) override { textures_[propertyId] = texture; }

    std::optional<float> GetGlobalFloat(int propertyId) const;
    std::optional<std::string> GetGlobalTexture(int propertyId) const;
    // The same, by property name.
    std::optional<float> GetGlobalFloat(std::string_view propertyName) const;
    std::optional<std::string> GetGlobalTexture(std::string_view propertyName) const;

private:
    std::map<int, float> floats_;
    std::map<int, std::string> textures_;
};

}  // namespace kq::qb::bubbleshooter
