#include "platform/ui/UiComponents.hpp"

#include "platform/engine/JsonFields.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Toggle.hpp"

namespace ui {
using engine::ReadField;
using nlohmann::json;

void RegisterComponents(engine::ComponentRegistry& registry) {
    registry.Register<RectTransform>("UI.RectTransform", [](RectTransform& r, const json& f) {
        engine::Vector2 anchorMin = r.AnchorMin(), anchorMax = r.AnchorMax();
        engine::Vector2 offsetMin = r.OffsetMin(), offsetMax = r.OffsetMax(), pivot = r.Pivot();
        ReadField(f, "anchorMin", anchorMin);
        ReadField(f, "anchorMax", anchorMax);
        ReadField(f, "offsetMin", offsetMin);
        ReadField(f, "offsetMax", offsetMax);
        ReadField(f, "pivot", pivot);
        r.SetAnchorMin(anchorMin);
        r.SetAnchorMax(anchorMax);
        r.SetOffsetMin(offsetMin);
        r.SetOffsetMax(offsetMax);
        r.SetPivot(pivot);
    });
    // The content and viewport are references to other objects; the owner of the view sets them.
    registry.Register<ScrollRect>("UI.ScrollRect", [](ScrollRect& s, const json& f) {
        ReadField(f, "horizontal", s.horizontal);
        ReadField(f, "vertical", s.vertical);
    });
    registry.Register<Toggle>("UI.Toggle", [](Toggle& t, const json& f) {
        bool isOn = t.IsOn();
        ReadField(f, "isOn", isOn);
        t.SetIsOnWithoutNotify(isOn);
        ReadField(f, "interactable", t.interactable);
    });
    registry.Register<Button>("UI.Button", [](Button& b, const json& f) { ReadField(f, "interactable", b.interactable); });
    registry.Register<Label>("UI.Label", [](Label& l, const json& f) {
        std::string text = l.Text();
        engine::Color color = l.GetColor();
        ReadField(f, "text", text);
        ReadField(f, "color", color);
        l.SetText(std::move(text));
        l.SetColor(color);
    });
}

}  // namespace ui
