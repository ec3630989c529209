#pragma once
// A plain text popup: a headline, a description and a button label, set together; a missing
// button text shows "OK".
#include <optional>
#include <string>

#include "platform/engine/ObjectRef.hpp"
#include "platform/ui/Label.hpp"
#include "ui/framework/BaseCanvasController.hpp"

namespace qb::ui::popups {

class PopupCanvasController final : public framework::BaseCanvasController {
public:
    static constexpr const char* FullName = "KQ.QB.UI.PopupCanvasController";
    static constexpr const char* kDefaultButtonText = "OK";
    static constexpr const char* kHeadlinePath = "Frame/Headline";
    static constexpr const char* kDescriptionPath = "Frame/Description";
    static constexpr const char* kButtonTextPath = "Frame/Button/Text";

    void SetText(const std::string& headline, const std::string& description,
                 const std::optional<std::string>& buttonText);

protected:
    void Awake() override;

private:
    engine::ObjectRef<::ui::Label> headline_, description_, buttonText_;
};

}  // namespace qb::ui::popups
