#pragma once
// The languages the game's texts exist in; a value's name is its language code, which also
// names the language's dictionary asset ("loca_" + code).
#include <cstdint>
#include <string>

#include "platform/engine/EnumNames.hpp"

namespace kq::lib::localisation {

enum class Languages : std::int32_t { de = 0, en = 1, es = 2, fr = 3, it = 4, pt = 5, ru = 6 };
QB_ENUM_NAMES(Languages, de, en, es, fr, it, pt, ru)

// The language code ("de", "en", ...).
inline std::string LanguageCode(Languages language) {
    return std::string(engine::EnumNames<Languages>::Name(language));
}

}  // namespace kq::lib::localisation
