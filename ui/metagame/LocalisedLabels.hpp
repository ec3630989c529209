#pragma once
// Puts the phrases of the current language on a screen's labels, each found by its path under
// the screen's root. Nothing changes before the localisation is ready, and a label or a key
// that is missing keeps the template's text.
#include <initializer_list>
#include <string>
#include <utility>

#include "foundation/localisation/LocalisationService.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/ui/Label.hpp"
#include "ui/framework/ChildPath.hpp"

namespace qb::ui::metagame {

using LabelPhrase = std::pair<const char*, const char*>;  // (label path, phrase key)

inline void SetLocalisedTexts(kq::lib::localisation::LocalisationService* localisation, engine::GameObject& root,
                              std::initializer_list<LabelPhrase> labels) {
    if (localisation == nullptr || !localisation->Initialized()) return;
    for (const auto& [path, key] : labels) {
        std::string text;
        auto* label = framework::FindChildComponent<::ui::Label>(root, path);
        if (label != nullptr && localisation->TryGetPhrase(key, text)) label->SetText(text);
    }
}

}  // namespace qb::ui::metagame
