#pragma once
// Every configuration class derives from IConfiguration. A class whose values are authored in an
// asset of the asset bundles derives from IAssetConfiguration; a plain class (values only from
// remote title data) derives from IConfiguration directly.

#include <type_traits>

namespace kq::lib::configuration {

class IConfiguration {
public:
    virtual ~IConfiguration() = default;
};

class IAssetConfiguration : public IConfiguration {};

template <class T>
inline constexpr bool IsAssetConfiguration = std::is_base_of_v<IAssetConfiguration, T>;

}  // namespace kq::lib::configuration
