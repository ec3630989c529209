#pragma once
// Text assets held in memory with read counts, and the class registry of the level
// configurations: what the funnel and level-selection tests build their services from.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/registry/ClassRegistry.hpp"
#include "level/assets/ITextAssetSource.hpp"
#include "level/config/LevelConfigurationRegistration.hpp"

namespace leveltest {

struct FakeAssets final : kq::qb::level::ITextAssetSource {
    std::optional<std::string> GetTextAsset(std::string_view name) const override {
        ++reads[std::string(name)];
        const auto found = texts.find(std::string(name));
        return found == texts.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    std::map<std::string, std::string> texts;
    mutable std::map<std::string, int> reads;
};

inline kq::lib::registry::ClassRegistry& Classes() {
    static kq::lib::registry::ClassRegistry classes = [] {
        kq::lib::registry::ClassRegistry r;
        kq::qb::level::RegisterLevelConfigurations(r);
        return r;
    }();
    return classes;
}

}  // namespace leveltest
