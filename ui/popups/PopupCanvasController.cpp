/*
 * Looks up three labels under the popup's root once in Awake and writes all three texts through
 * those references in SetText, which keeps no copy of the strings.
 */
#include "ui/popups/PopupCanvasController.hpp"

#include "platform/engine/GameObject.hpp"
#include "ui/framework/ChildPath.hpp"

namespace qb::ui::popups {

void PopupCanvasController::Awake() {
    BaseCanvasController::Awake();
    engine::GameObject& root = GetGameObject();
    headline_ = engine::ObjectRef<::ui::Label>(framework::FindChildComponent<::ui::Label>(root, kHeadlinePath));
    description_ = engine::ObjectRef<::ui::Label>(framework::FindChildComponent<::ui::Label>(root, kDescriptionPath));
    buttonText_ = engine::ObjectRef<::ui::Label>(framework::FindChildComponent<::ui::Label>(root, kButtonTextPath));
}

// A label that was not found is skipped and the others still get their text. Only an absent button
// text becomes the default; an empty string is shown as empty.
void PopupCanvasController::SetText(const std::string& headline, const std::string& description,
                                    const std::optional<std::string>& buttonText) {
    if (auto* label = headline_.Get()) label->SetText(headline);
    if (auto* label = description_.Get()) label->SetText(description);
    if (auto* label = buttonText_.Get()) label->SetText(buttonText.value_or(kDefaultButtonText));
}

}  // namespace qb::ui::popups
