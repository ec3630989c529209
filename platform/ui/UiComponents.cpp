/*
 * Fills UI components from a template's JSON through two kinds of callback held by the registry.
 * The callbacks given to Register copy plain values from the fields into one component. Those
 * given to SetLinker also take the template's references, and use them to join components to each
 * other and to wire events. Most readers pass the component's present value to ReadField, so a
 * field it leaves alone keeps that value. Members with a setter go through a local copy, the rest
 * are written in place.
 */
#include "platform/ui/UiComponents.hpp"

#include <stdexcept>
#include <string>

#include "platform/engine/JsonFields.hpp"
#include "platform/engine/TemplateLinks.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/render/TextureLibrary.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutGroup.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/RichTextLabel.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/WorldLabel.hpp"

namespace ui {
using engine::ReadField;
using nlohmann::json;

namespace {

// An enumeration written as an integer; a value outside 0 .. count - 1 is refused.
template <class E>
void ReadEnum(const json& f, const char* key, E& value, int count) {
    // The present value is the seed, so a key that ReadField leaves alone writes the same value
    // back. The check comes before the cast: with a count of 3, 0 to 2 pass, while -1 and 3 throw
    // and leave the enumeration as it was. The count is written out at each call, so a new
    // enumerator is refused until the number there is raised.
    int raw = static_cast<int>(value);
    ReadField(f, key, raw);
    if (raw < 0 || raw >= count) throw std::invalid_argument(std::string(key) + " is out of range: " + std::to_string(raw));
    value = static_cast<E>(raw);
}

// Reads what all graphics share; images, raw images and raycast targets call it directly, labels
// through ReadLabel. The colour takes the way through getter and setter, the raycast flag is
// written in place.
void ReadGraphic(Graphic& g, const json& f) {
    engine::Color color = g.Color();
    ReadField(f, "color", color);
    g.SetColor(color);
    ReadField(f, "raycastTarget", g.raycastTarget);
    // A missing material, or one that isn't a string, leaves the graphic's material alone. A name
    // the library can't resolve throws, by which time the colour and raycast flag have already
    // been applied.
    if (const auto it = f.find("material"); it != f.end() && it->is_string()) {
        render::MaterialHandle material = render::TextureLibrary::FindMaterial(it->get<std::string>());
        if (!material) throw std::invalid_argument("material " + it->get<std::string>() + " is not there");
        g.SetMaterial(std::move(material));
    }
}

// Serves both Label and RichTextLabel, which are passed in as a Label, so a field added here
// reaches both. WorldLabel has a reader of its own, since it isn't filled through ReadGraphic.
void ReadLabel(Label& l, const json& f) {
    ReadGraphic(l, f);
    std::string text = l.Text();
    ReadField(f, "text", text);
    l.SetText(std::move(text));
    ReadField(f, "fontSize", l.fontSize);
    ReadField(f, "bold", l.bold);
    ReadEnum(f, "alignment", l.alignment, 9);
    ReadEnum(f, "overflow", l.overflow, 3);
    ReadField(f, "lineSpacing", l.lineSpacing);
    ReadField(f, "spriteSheet", l.spriteSheet);
}

// Wires the calls of a template's event field to a control's event.
template <class... Args>
void Wire(Event<Args...>& event, const json& f, const char* key, const engine::TemplateRefs& refs) {
    // Each wired call becomes a listener of its own, added in the order ReadWiredCalls returns
    // them. The listener takes the event's arguments only to fit its signature and drops them, so
    // a wired call doesn't learn a toggle's or slider's new value from here.
    for (auto& call : engine::ReadWiredCalls(f, key, refs)) {
        event.AddListener([call = std::move(call)](Args...) { call(); });
    }
}

// Gives null without asking the library when the name is empty, as it is when the key adds
// nothing. The callers assign only a handle that isn't null, so a template can replace a texture
// but can't remove one.
render::TextureHandle Sprite(const json& f, const char* key) {
    std::string name;
    ReadField(f, key, name);
    return name.empty() ? nullptr : render::TextureLibrary::Texture(name);
}

}  // namespace

void RegisterComponents(engine::ComponentRegistry& registry) {
    registry.Register<RectTransform>("UI.RectTransform", [](RectTransform& r, const json& f) {
        // All five values are copied out before the first setter runs. Should a setter adjust a
        // neighbouring value, the ones the template leaves out are still written back as they
        // stood before. Keep the reads together and ahead of the setters.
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
    registry.Register<Canvas>("UI.Canvas", [](Canvas& c, const json& f) {
        // Accepts 0 and 1 only. The world camera is a reference to another component and so is set
        // by the canvas's linker further down.
        ReadEnum(f, "renderMode", c.renderMode, 2);
        ReadField(f, "sortingOrder", c.sortingOrder);
        ReadField(f, "planeDistance", c.planeDistance);
    });
    registry.Register<CanvasScaler>("UI.CanvasScaler", [](CanvasScaler& s, const json& f) {
        ReadEnum(f, "uiScaleMode", s.uiScaleMode, 2);
        ReadField(f, "scaleFactor", s.scaleFactor);
        ReadField(f, "referenceResolution", s.referenceResolution);
        ReadField(f, "matchWidthOrHeight", s.matchWidthOrHeight);
    });
    registry.Register<CanvasGroup>("UI.CanvasGroup", [](CanvasGroup& g, const json& f) {
        ReadField(f, "alpha", g.alpha);
        ReadField(f, "interactable", g.interactable);
        ReadField(f, "blocksRaycasts", g.blocksRaycasts);
        ReadField(f, "ignoreParentGroups", g.ignoreParentGroups);
    });
    // Registered without a reader: a mask takes no fields from its template.
    registry.Register<RectMask>("UI.RectMask");
    registry.Register<GraphicRaycaster>("UI.GraphicRaycaster", [](GraphicRaycaster& r, const json& f) {
        ReadField(f, "takesTouchesWhileLocked", r.takesTouchesWhileLocked);
    });
    registry.Register<Image>("UI.Image", [](Image& i, const json& f) {
        ReadGraphic(i, f);
        std::string sprite = i.SpriteName();
        ReadField(f, "sprite", sprite);
        // The setter is skipped when the name hasn't changed. Unlike the texture of a RawImage,
        // the name may be changed to an empty one here.
        if (sprite != i.SpriteName()) i.SetSpriteName(sprite);
        ReadEnum(f, "type", i.type, 3);
        ReadEnum(f, "fillMethod", i.fillMethod, 2);
        ReadField(f, "fillOrigin", i.fillOrigin);
        ReadField(f, "fillAmount", i.fillAmount);
        ReadField(f, "preserveAspect", i.preserveAspect);
        // A border object replaces the border as a whole: {"l": 4} gives 4 on the left and 0 on
        // the other sides, whatever they were before. Something other than an object is ignored.
        // The values are listed left, bottom, right, top, and must stay in the order of the
        // border's members.
        if (const auto it = f.find("border"); it != f.end() && it->is_object()) {
            i.border = {it->value("l", 0.0f), it->value("b", 0.0f), it->value("r", 0.0f), it->value("t", 0.0f)};
        }
    });
    registry.Register<RawImage>("UI.RawImage", [](RawImage& r, const json& f) {
        ReadGraphic(r, f);
        if (auto texture = Sprite(f, "texture")) r.SetTexture(std::move(texture));
        // Sides left out fall back to the full unit rectangle, not to the present one: {"x": 0.5}
        // gives x 0.5, y 0, width 1 and height 1.
        if (const auto it = f.find("uvRect"); it != f.end() && it->is_object()) {
            r.uvRect = {it->value("x", 0.0f), it->value("y", 0.0f), it->value("width", 1.0f), it->value("height", 1.0f)};
        }
    });
    registry.Register<RaycastTarget>("UI.RaycastTarget", [](RaycastTarget& t, const json& f) { ReadGraphic(t, f); });
    registry.Register<Label>("UI.Label", [](Label& l, const json& f) { ReadLabel(l, f); });
    registry.Register<RichTextLabel>("UI.RichTextLabel", [](RichTextLabel& l, const json& f) { ReadLabel(l, f); });
    registry.Register<WorldLabel>("UI.WorldLabel", [](WorldLabel& l, const json& f) {
        engine::Color color = l.GetColor();
        ReadField(f, "color", color);
        l.SetColor(color);
        // These three are plain fields, and changing them doesn't redraw the label. They are read
        // before the text because SetText redraws, when the text differs and the renderer is
        // there, with the values it finds at that moment.
        ReadField(f, "height", l.height);
        ReadField(f, "bold", l.bold);
        ReadField(f, "pixelSize", l.pixelSize);
        std::string text = l.Text();
        ReadField(f, "text", text);
        l.SetText(std::move(text));
    });
    registry.Register<Button>("UI.Button", [](Button& b, const json& f) {
        ReadField(f, "interactable", b.interactable);
        ReadEnum(f, "transition", b.transition, 3);
        ReadField(f, "normalColor", b.normalColor);
        ReadField(f, "pressedColor", b.pressedColor);
        ReadField(f, "disabledColor", b.disabledColor);
        // A state whose sprite isn't named keeps the sprite it has.
        if (auto s = Sprite(f, "normalSprite")) b.normalSprite = std::move(s);
        if (auto s = Sprite(f, "pressedSprite")) b.pressedSprite = std::move(s);
        if (auto s = Sprite(f, "disabledSprite")) b.disabledSprite = std::move(s);
    });
    registry.Register<Toggle>("UI.Toggle", [](Toggle& t, const json& f) {
        bool isOn = t.IsOn();
        ReadField(f, "isOn", isOn);
        // Set through the call without notification, so that filling in a template isn't reported
        // as a change of the toggle.
        t.SetIsOnWithoutNotify(isOn);
        ReadField(f, "interactable", t.interactable);
    });
    registry.Register<ToggleGroup>("UI.ToggleGroup",
                                   [](ToggleGroup& g, const json& f) { ReadField(f, "allowSwitchOff", g.allowSwitchOff); });
    registry.Register<Slider>("UI.Slider", [](Slider& s, const json& f) {
        // Everything is read before anything is set, then the range goes first, the rounding next
        // and the value last. With a maxValue of 10 and a value of 7, the slider already has its
        // range up to 10 when it is given the 7. The value comes from the local copy, so an
        // adjustment made by SetRange doesn't leak into it.
        float min = s.MinValue(), max = s.MaxValue(), value = s.Value();
        bool whole = s.WholeNumbers();
        ReadField(f, "minValue", min);
        ReadField(f, "maxValue", max);
        ReadField(f, "wholeNumbers", whole);
        ReadField(f, "value", value);
        ReadEnum(f, "direction", s.direction, 4);
        ReadField(f, "interactable", s.interactable);
        s.SetRange(min, max);
        s.SetWholeNumbers(whole);
        s.SetValueWithoutNotify(value);
    });
    // The content and viewport are references to other objects ({"ref": path} in a template).
    registry.Register<ScrollRect>("UI.ScrollRect", [](ScrollRect& s, const json& f) {
        ReadField(f, "horizontal", s.horizontal);
        ReadField(f, "vertical", s.vertical);
        ReadEnum(f, "movementType", s.movementType, 3);
        ReadField(f, "elasticity", s.elasticity);
        ReadField(f, "inertia", s.inertia);
        ReadField(f, "decelerationRate", s.decelerationRate);
        ReadField(f, "scrollSensitivity", s.scrollSensitivity);
    });
    registry.Register<InputField>("UI.InputField", [](InputField& i, const json& f) {
        ReadEnum(f, "contentType", i.contentType, 4);
        ReadField(f, "characterLimit", i.characterLimit);
        ReadField(f, "interactable", i.interactable);
        // Starts empty instead of from the present text, so a missing or empty text leaves the
        // field as it is. The content type and character limit are assigned first and are
        // therefore in place when the text is set.
        std::string text;
        ReadField(f, "text", text);
        if (!text.empty()) i.SetTextWithoutNotify(std::move(text));
    });

    // Shared by the three layout groups. Their readers capture it by value because the registry
    // keeps them after this function returns; a reference to this local would then dangle.
    const auto readGroup = [](LayoutGroup& g, const json& f) {
        ReadField(f, "paddingLeft", g.paddingLeft);
        ReadField(f, "paddingRight", g.paddingRight);
        ReadField(f, "paddingTop", g.paddingTop);
        ReadField(f, "paddingBottom", g.paddingBottom);
        ReadField(f, "spacing", g.spacing);
    };
    registry.Register<HorizontalLayoutGroup>("UI.HorizontalLayoutGroup",
                                             [readGroup](HorizontalLayoutGroup& g, const json& f) { readGroup(g, f); });
    registry.Register<VerticalLayoutGroup>("UI.VerticalLayoutGroup",
                                           [readGroup](VerticalLayoutGroup& g, const json& f) { readGroup(g, f); });
    // The grid takes the shared spacing field as well as its own cellSpacing; they are separate
    // members.
    registry.Register<GridLayoutGroup>("UI.GridLayoutGroup", [readGroup](GridLayoutGroup& g, const json& f) {
        readGroup(g, f);
        ReadField(f, "cellSize", g.cellSize);
        ReadField(f, "cellSpacing", g.cellSpacing);
        ReadField(f, "columns", g.columns);
    });
    registry.Register<ContentSizeFitter>("UI.ContentSizeFitter", [](ContentSizeFitter& c, const json& f) {
        ReadEnum(f, "horizontalFit", c.horizontalFit, 2);
        ReadEnum(f, "verticalFit", c.verticalFit, 2);
    });

    using engine::ReadRef;
    using engine::TemplateRefs;
    // Linkers are set under the same type and class name as the readers above. Throughout them, a
    // reference that comes back null leaves the component's present link in place.
    registry.SetLinker<Canvas>("UI.Canvas", [](Canvas& c, const json& f, const TemplateRefs& refs) {
        if (auto* camera = ReadRef<render::Camera>(f, "worldCamera", refs)) c.SetWorldCamera(camera);
    });
    registry.SetLinker<ScrollRect>("UI.ScrollRect", [](ScrollRect& s, const json& f, const TemplateRefs& refs) {
        if (auto* content = ReadRef<RectTransform>(f, "content", refs)) s.SetContent(content);
        if (auto* viewport = ReadRef<RectTransform>(f, "viewport", refs)) s.SetViewport(viewport);
    });
    registry.SetLinker<Button>("UI.Button", [](Button& b, const json& f, const TemplateRefs& refs) {
        // Asked for as an Image, while a toggle's graphic below may be any Graphic.
        if (auto* image = ReadRef<Image>(f, "targetGraphic", refs)) b.SetTargetGraphic(image);
        Wire(b.onClick, f, "onClick", refs);
    });
    registry.SetLinker<Toggle>("UI.Toggle", [](Toggle& t, const json& f, const TemplateRefs& refs) {
        if (auto* group = ReadRef<ToggleGroup>(f, "group", refs)) t.SetGroup(group);
        if (auto* graphic = ReadRef<Graphic>(f, "graphic", refs)) t.SetGraphic(graphic);
        Wire(t.onValueChanged, f, "onValueChanged", refs);
    });
    registry.SetLinker<Slider>("UI.Slider", [](Slider& s, const json& f, const TemplateRefs& refs) {
        if (auto* fill = ReadRef<RectTransform>(f, "fillRect", refs)) s.SetFillRect(fill);
        if (auto* handle = ReadRef<RectTransform>(f, "handleRect", refs)) s.SetHandleRect(handle);
        Wire(s.onValueChanged, f, "onValueChanged", refs);
    });
    registry.SetLinker<InputField>("UI.InputField", [](InputField& i, const json& f, const TemplateRefs& refs) {
        if (auto* text = ReadRef<Label>(f, "textComponent", refs)) i.SetTextComponent(text);
        if (auto* placeholder = ReadRef<Label>(f, "placeholder", refs)) i.SetPlaceholder(placeholder);
        Wire(i.onSubmit, f, "onSubmit", refs);
    });
}

}  // namespace ui
