/*
 * Checks how the device language is worked out: from a single locale name, from a set of
 * environment variables, and from an injected value that takes precedence over both. The first two
 * run over tables of cases without touching the real environment; the last changes state shared by
 * the whole process and therefore has to clear it again.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/engine/SystemLanguage.hpp"

namespace {

using engine::DeviceLanguage;
using engine::SystemLanguage;

TEST(SystemLanguageTest, LocaleNamesGiveTheirLanguage) {
    // Only the language part counts: region, encoding and modifier are ignored, either separator
    // works, and so does upper case. "ES_es" therefore gives Spanish.
    const struct {
        const char* locale;
        SystemLanguage expected;
    } cases[] = {
        {"de_DE.UTF-8", SystemLanguage::German}, {"en_US", SystemLanguage::English},
        {"pt_BR.utf8", SystemLanguage::Portuguese}, {"ru", SystemLanguage::Russian},
        {"fr_CA@euro", SystemLanguage::French},  {"ES_es", SystemLanguage::Spanish},
        {"it-IT", SystemLanguage::Italian},      {"nn_NO", SystemLanguage::Norwegian},
        {"C", SystemLanguage::Unknown},          {"POSIX", SystemLanguage::Unknown},
        {"C.UTF-8", SystemLanguage::Unknown},    {"", SystemLanguage::Unknown},
        {"xx_YY", SystemLanguage::Unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(DeviceLanguage::FromLocale(c.locale), c.expected) << c.locale;
}

TEST(SystemLanguageTest, TheFirstSetLocaleVariableWins) {
    // LC_ALL goes before LC_MESSAGES, and that before LANG.
    const struct {
        std::map<std::string, std::string> environment;
        SystemLanguage expected;
    } cases[] = {
        {{}, SystemLanguage::Unknown},
        {{{"LANG", "de_DE.UTF-8"}}, SystemLanguage::German},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR"}}, SystemLanguage::French},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "ru_RU"}}, SystemLanguage::Russian},
        // An empty variable counts as unset; "C" is a choice and gives Unknown.
        {{{"LANG", "it_IT"}, {"LC_ALL", ""}}, SystemLanguage::Italian},
        {{{"LANG", "it_IT"}, {"LC_ALL", "C"}}, SystemLanguage::Unknown},
    };
    for (const auto& c : cases) {
        // Stands in for getenv. The returned view points into the case's own map, which outlives
        // the call.
        const auto read = [&](const char* name) -> std::optional<std::string_view> {
            const auto it = c.environment.find(name);
            if (it == c.environment.end()) return std::nullopt;
            return std::string_view(it->second);
        };
        EXPECT_EQ(DeviceLanguage::FromEnvironment(read), c.expected) << c.environment.size();
    }
}

TEST(SystemLanguageTest, AnInjectedLanguageOverridesTheEnvironmentUntilCleared) {
    DeviceLanguage::Set(SystemLanguage::Spanish);
    EXPECT_EQ(DeviceLanguage::Current(), SystemLanguage::Spanish);
    DeviceLanguage::Set(std::nullopt);
    // The language of the machine running the test is not known, so the same order of variables is
    // followed here by hand to get the expected value.
    const char* lang = std::getenv("LC_ALL");
    if (lang == nullptr || *lang == '\0') lang = std::getenv("LC_MESSAGES");
    if (lang == nullptr || *lang == '\0') lang = std::getenv("LANG");
    EXPECT_EQ(DeviceLanguage::Current(), DeviceLanguage::FromLocale(lang == nullptr ? "" : lang));
}

}  // namespace
