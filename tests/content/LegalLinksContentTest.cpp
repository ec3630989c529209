#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "foundation/environment/BuildInfo.hpp"
#include "foundation/environment/BuildSettings.hpp"
#include "platform/engine/UrlOpener.hpp"

namespace {

// The legal notice opens the addresses its phrases hold; in every language they must pass the
// build's own allow-list, or the buttons would open nothing.
TEST(LegalLinksContentTest, EveryLanguagesLinkPhrasesPassTheBuildsAllowList) {
    engine::UrlOpener::Configure(kq::lib::BuildInfo::ApplicationStoreUrl(),
                                 engine::UrlOpener::ParseHostList(kq::lib::BuildSettings::UrlAllowedHosts()));
    const char* const linkKeys[] = {"common_url_privacy_policy", "common_url_terms_of_service", "common_url_eula"};
    int languages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(QB_SOURCE_DIR) / "content" / "commons_loca")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("loca_", 0) != 0) continue;
        SCOPED_TRACE(name);
        ++languages;
        std::ifstream file(entry.path());
        const nlohmann::json loca = nlohmann::json::parse(file);
        const auto& keys = loca.at("keys");
        const auto& values = loca.at("values");
        ASSERT_EQ(keys.size(), values.size());
        for (const char* key : linkKeys) {
            SCOPED_TRACE(key);
            const auto it = std::find(keys.begin(), keys.end(), key);
            ASSERT_NE(it, keys.end());
            const std::string url = values.at(static_cast<size_t>(it - keys.begin()));
            EXPECT_TRUE(engine::UrlOpener::IsAllowed(url)) << url;
        }
    }
    EXPECT_EQ(languages, 7);
    engine::UrlOpener::Configure("", {});
}

}  // namespace
