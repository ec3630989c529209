#pragma once
// A text key's phrase in the current language, as the level popups look it up: none before the
// localisation has loaded, for a key it lacks, or without a localisation service.
#include <functional>
#include <optional>
#include <string>

#include "foundation/localisation/LocalisationService.hpp"

namespace kq::qb::level_ui {

using PhraseLookup = std::function<std::optional<std::string>(const std::string&)>;

inline PhraseLookup PhraseOf(const lib::localisation::LocalisationService* localisation) {
    if (localisation == nullptr) return {};
    return [localisation](const std::string& key) -> std::optional<std::string> {
        std::string phrase;
        if (localisation->Initialized() && localisation->TryGetPhrase(key, phrase)) return phrase;
        return std::nullopt;
    };
}

}  // namespace kq::qb::level_ui
