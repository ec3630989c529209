#pragma once
// Registers a screen controller class so that a template may set the screen frame's fields on it:
//   {"class": "KQ.QB.UI.PregameCanvasController",
//    "fields": {"contentCanvasGroup": {"ref": "Content"},            (every screen)
//               "isDismissable": false, "overlayFillDismissButton": {"ref": "Fill"},  (dismissable ones)
//               "acceptButton": {"ref": "Frame/Yes"}, "cancelButton": {"ref": "Frame/No"},
//               "dismissOnAccept": false, "dismissOnCancel": true}}  (confirmations)
// A field a class does not have is ignored; a reference that names nothing is an error naming the
// template (the field keeps its value). The values are set before the screen wakes.
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/JsonFields.hpp"
#include "platform/engine/TemplateLinks.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "ui/framework/BaseCanvasController.hpp"
#include "ui/framework/BaseConfirmationPopupCanvasController.hpp"
#include "ui/framework/BaseDismissableCanvasController.hpp"

namespace qb::ui::framework {

template <class T>
void RegisterScreenClass(engine::ComponentRegistry& registry, const std::string& fullName) {
    static_assert(std::is_base_of_v<BaseCanvasController, T>, "a screen class of the frame");
    registry.Register<T>(fullName, [](T& screen, const nlohmann::json& fields) {
        if constexpr (std::is_base_of_v<BaseDismissableCanvasController, T>) {
            engine::ReadField(fields, "isDismissable", screen.isDismissable);
        }
        if constexpr (std::is_base_of_v<BaseConfirmationPopupCanvasController, T>) {
            engine::ReadField(fields, "dismissOnAccept", screen.dismissOnAccept);
            engine::ReadField(fields, "dismissOnCancel", screen.dismissOnCancel);
        }
    });
    registry.SetLinker<T>(fullName, [](T& screen, const nlohmann::json& fields, const engine::TemplateRefs& refs) {
        if (fields.contains("contentCanvasGroup")) {
            if (auto* group = engine::ReadRef<::ui::CanvasGroup>(fields, "contentCanvasGroup", refs)) screen.SetContentCanvasGroup(group);
        }
        if constexpr (std::is_base_of_v<BaseDismissableCanvasController, T>) {
            if (fields.contains("overlayFillDismissButton")) {
                if (auto* button = engine::ReadRef<::ui::Button>(fields, "overlayFillDismissButton", refs))
                    screen.SetOverlayFillDismissButton(button);
            }
        }
        if constexpr (std::is_base_of_v<BaseConfirmationPopupCanvasController, T>) {
            ::ui::Button* accept = screen.AcceptButton();
            ::ui::Button* cancel = screen.CancelButton();
            if (fields.contains("acceptButton")) {
                if (auto* button = engine::ReadRef<::ui::Button>(fields, "acceptButton", refs)) accept = button;
            }
            if (fields.contains("cancelButton")) {
                if (auto* button = engine::ReadRef<::ui::Button>(fields, "cancelButton", refs)) cancel = button;
            }
            screen.SetButtons(accept, cancel);
        }
    });
}

}  // namespace qb::ui::framework
