#pragma once
// A configuration provider without assets that hands out the level-won configuration the test
// sets in `won` (every other class as the provider finds it: none).
#include <memory>
#include <string>

#include "foundation/configuration/ConfigsProvider.hpp"
#include "level/presentation/GameWonSequenceConfiguration.hpp"

namespace leveltest {

class NoAssets final : public kq::lib::configuration::IAssetSource {
public:
    std::shared_ptr<kq::lib::configuration::IConfiguration> GetAsset(const std::string&) override { return nullptr; }
};

class WonConfigs final : public kq::lib::configuration::ConfigsProvider {
public:
    using ConfigsProvider::ConfigsProvider;
    std::shared_ptr<kq::lib::configuration::IConfiguration> GetConfiguration(kq::lib::registry::TypeId type,
                                                                           bool isAssetClass) override {
        if (type != kq::lib::registry::TypeIdOf<kq::qb::bubbleshooter::GameWonSequenceConfiguration>())
            return ConfigsProvider::GetConfiguration(type, isAssetClass);
        return std::make_shared<kq::qb::bubbleshooter::GameWonSequenceConfiguration>(won);
    }
    kq::qb::bubbleshooter::GameWonSequenceConfiguration won;
};

}  // namespace leveltest
