#pragma once
// Fakes for building boards from level records: a configuration source over JSON by name, a seed
// source with a fixed seed, and a registry with the board's components and configurations.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "board/components/RackComponentRegistration.hpp"
#include "board/config/BoardConfigurationRegistration.hpp"
#include "board/config/IConfigurationSource.hpp"
#include "board/randomizers/ISeededRandomizerSource.hpp"

namespace boardtest {

class FakeConfigurationSource final : public kq::lib::configs::IConfigurationSource {
public:
    std::optional<kq::lib::serialization::Json> GetConfigurationData(std::string_view fullName) const override {
        const auto found = data.find(std::string(fullName));
        if (found == data.end()) return std::nullopt;
        return kq::lib::serialization::Json::parse(found->second);
    }
    std::map<std::string, std::string> data;
};

class FixedSeedSource final : public kq::lib::rack::ISeededRandomizerSource {
public:
    explicit FixedSeedSource(int seed) : seed(seed) {}
    std::unique_ptr<kq::lib::SubtractiveRandom> CreateRandomizer(bool) override {
        ++created;
        return std::make_unique<kq::lib::SubtractiveRandom>(seed);
    }
    int seed;
    int created = 0;
};

inline kq::lib::registry::ClassRegistry& BoardClasses() {
    static kq::lib::registry::ClassRegistry classes = [] {
        kq::lib::registry::ClassRegistry r;
        kq::lib::rack::components::RegisterRackComponents(r);
        kq::qb::bubbleshooter::RegisterBoardConfigurations(r);
        return r;
    }();
    return classes;
}

}  // namespace boardtest
