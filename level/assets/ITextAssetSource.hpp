#pragma once
// The one operation level loading needs from the asset factory: a text asset by name.
#include <optional>
#include <string>
#include <string_view>

namespace kq::qb::level {

class ITextAssetSource {
public:
    virtual ~ITextAssetSource() = default;
    // The asset's text, or nothing when no asset of that name exists.
    virtual std::optional<std::string> GetTextAsset(std::string_view name) const = 0;
};

}  // namespace kq::qb::level
