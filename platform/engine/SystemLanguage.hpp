#pragma once
// The language the device runs in, as the engine names it. On Linux it is read from the locale
// variables (LC_ALL, then LC_MESSAGES, then LANG: the first one set and not empty); tests and
// tools inject their own.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/engine/EnumNames.hpp"

namespace engine {

enum class SystemLanguage : std::int32_t {
    Arabic = 1,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hungarian = 18,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    Spanish = 34,
    Swedish = 35,
    Turkish = 37,
    Ukrainian = 38,
    Unknown = 42,
};
QB_ENUM_NAMES(SystemLanguage, Arabic, Chinese, Czech, Danish, Dutch, English, Finnish, French, German, Greek,
              Hungarian, Italian, Japanese, Korean, Norwegian, Polish, Portuguese, Romanian, Russian, Spanish, Swedish,
              Turkish, Ukrainian, Unknown)

class DeviceLanguage {
public:
    // Reads one environment variable; none when it is unset.
    using EnvironmentReader = std::function<std::optional<std::string_view>(const char* name)>;

    // The injected language, else the one read from the process environment.
    static SystemLanguage Current();
    // Injects the device language; none goes back to reading the environment.
    static void Set(std::optional<SystemLanguage> language);

    // The language of a POSIX locale name such as "de_DE.UTF-8", "pt_BR" or "ru"; Unknown for
    // "C", "POSIX", an empty name or a language we do not know.
    static SystemLanguage FromLocale(std::string_view locale);
    // The language the locale variables name, read through `read`.
    static SystemLanguage FromEnvironment(const EnvironmentReader& read);
};

}  // namespace engine
