#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "foundation/environment/BuildInfo.hpp"
#include "foundation/environment/BuildSettings.hpp"
#include "foundation/text/Format.hpp"
#include "platform/engine/UrlOpener.hpp"

namespace {

// Runs `check` on the keys and values of every language file; returns how many there were.
template <typename Check>
int ForEachLanguage(Check check) {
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
        EXPECT_EQ(keys.size(), values.size());
        if (keys.size() != values.size()) continue;
        check(keys, values);
    }
    return languages;
}

// The legal notice opens the addresses its phrases hold; in every language they must pass the
// build's own allow-list, or the buttons would open nothing.
TEST(LegalLinksContentTest, EveryLanguagesLinkPhrasesPassTheBuildsAllowList) {
    engine::UrlOpener::Configure(kq::lib::BuildInfo::ApplicationStoreUrl(),
                                 engine::UrlOpener::ParseHostList(kq::lib::BuildSettings::UrlAllowedHosts()));
    const char* const linkKeys[] = {"common_url_privacy_policy", "common_url_terms_of_service", "common_url_eula"};
    const int languages = ForEachLanguage([&](const nlohmann::json& keys, const nlohmann::json& values) {
        for (const char* key : linkKeys) {
            SCOPED_TRACE(key);
            const auto it = std::find(keys.begin(), keys.end(), key);
            ASSERT_NE(it, keys.end());
            const std::string url = values.at(static_cast<size_t>(it - keys.begin()));
            EXPECT_TRUE(engine::UrlOpener::IsAllowed(url)) << url;
        }
    });
    EXPECT_EQ(languages, 7);
    engine::UrlOpener::Configure("", {});
}

// The level screen's low-bubbles warning formats its phrase with the threshold as {0}: every
// language must have the phrase, and the number must end up in the text.
TEST(LocaContentTest, EveryLanguageHasTheLowBubblesWarningWithItsCount) {
    const int languages = ForEachLanguage([](const nlohmann::json& keys, const nlohmann::json& values) {
        const auto it = std::find(keys.begin(), keys.end(), "bg_lowbubble_bubblesleft_first");
        ASSERT_NE(it, keys.end());
        const std::string phrase = values.at(static_cast<size_t>(it - keys.begin()));
        const std::string shown = kq::lib::Format(phrase, 7);
        EXPECT_NE(shown.find('7'), std::string::npos) << phrase;
        EXPECT_EQ(shown.find('{'), std::string::npos) << phrase;
    });
    EXPECT_EQ(languages, 7);
}

}  // namespace
