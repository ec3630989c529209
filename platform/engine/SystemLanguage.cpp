/*
 * Resolves a language in two stages: an injected value wins outright, and otherwise the locale
 * variables supply a name that is cut down to its language code and looked up in a table. Current
 * and Set share the injected value, and the parsing functions never consult it.
 */
#include "platform/engine/SystemLanguage.hpp"

#include <array>
#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>

namespace engine {
namespace {

// The function-local static is built on first use, so Set and Current also work during the
// start-up of other static objects.
std::optional<SystemLanguage>& Injected() {
    static std::optional<SystemLanguage> language;
    return language;
}

// ISO 639-1 language codes of the values above.
constexpr std::array<std::pair<std::string_view, SystemLanguage>, 23> kCodes{{
    {"ar", SystemLanguage::Arabic},     {"zh", SystemLanguage::Chinese},   {"cs", SystemLanguage::Czech},
    {"da", SystemLanguage::Danish},     {"nl", SystemLanguage::Dutch},     {"en", SystemLanguage::English},
    {"fi", SystemLanguage::Finnish},    {"fr", SystemLanguage::French},    {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},      {"hu", SystemLanguage::Hungarian}, {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},    {"nb", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},     {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},    {"es", SystemLanguage::Spanish},   {"sv", SystemLanguage::Swedish},
    {"tr", SystemLanguage::Turkish},    {"uk", SystemLanguage::Ukrainian},
}};

}  // namespace

SystemLanguage DeviceLanguage::Current() {
    if (Injected()) return *Injected();
    return FromEnvironment([](const char* name) -> std::optional<std::string_view> {
        const char* value = std::getenv(name);
        if (value == nullptr) return std::nullopt;
        return std::string_view(value);
    });
}

void DeviceLanguage::Set(std::optional<SystemLanguage> language) { Injected() = language; }

SystemLanguage DeviceLanguage::FromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    const size_t end = locale.find_first_of("_.@-");
    // "pt_BR" is cut at index 2 to "pt"; without a separator, end is npos and the whole name is
    // kept.
    std::string code(locale.substr(0, end));
    // tolower is undefined for negative values, hence the unsigned char step.
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // All three Norwegian codes share one table entry, "nb".
    if (code == "no" || code == "nn") code = "nb";
    for (const auto& [iso, language] : kCodes) {
        if (iso == code) return language;
    }
    return SystemLanguage::Unknown;  // also "C" and "POSIX"
}

SystemLanguage DeviceLanguage::FromEnvironment(const EnvironmentReader& read) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const auto value = read(name);
        // The first non-empty variable decides even when its language is unknown: LC_ALL=C with
        // LANG=de_DE gives Unknown, not German.
        if (value && !value->empty()) return FromLocale(*value);
    }
    return SystemLanguage::Unknown;
}

}  // namespace engine
