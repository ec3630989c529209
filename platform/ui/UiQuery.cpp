/*
 * Answers questions about the live object tree and keeps no state of its own. Searches walk down
 * from the canvases that Canvas::TopFirst lists; the other questions start at an object and walk
 * up to its root canvas. Rectangles are only current after a canvas has been laid out, so IsShown,
 * ScreenRect and Dump call Layout before they measure. ShownAfterLayout holds the visibility test
 * without that call, which lets Dump lay out each canvas once instead of once per object.
 */
#include "platform/ui/UiQuery.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Selectable.hpp"

namespace ui {
namespace {

// Doesn't stop at the first canvas: each enabled one further up overwrites the last, so the
// outermost wins. Disabled canvases are passed over, and the result is null when there is no
// enabled one.
Canvas* RootCanvasOf(const engine::GameObject& object) {
    Canvas* found = nullptr;
    for (const engine::GameObject* o = &object; o != nullptr; o = o->ParentObject()) {
        if (Canvas* c = o->GetComponent<Canvas>(); c != nullptr && c->Enabled()) found = c;
    }
    return found;
}

// Adds a parent before its children and goes on below a match. Inactive objects are collected too.
void Collect(engine::GameObject& object, std::string_view name, std::vector<engine::GameObject*>& out) {
    if (object.Name() == name) out.push_back(&object);
    for (const auto& child : object.Children()) Collect(*child, name, out);
}

// Declared ahead because DumpNode needs it; the definition stands further down in the same unnamed
// namespace.
bool ShownAfterLayout(const engine::GameObject& object);

// Two decimals: 10.126 becomes 1012.6, is rounded to 1013 and gives 10.13.
float Round2(float v) { return std::round(v * 100.0f) / 100.0f; }

void DumpNode(const engine::GameObject& object, nlohmann::json& out) {
    // An inactive object ends its whole branch. One that is active but not shown is merely left
    // out and its children are still visited, since a child may have a visible rectangle under a
    // parent of no size.
    if (!object.ActiveSelf()) return;
    if (object.GetComponent<RectTransform>() != nullptr && ShownAfterLayout(object)) {
        nlohmann::json node;
        node["path"] = UiQuery::PathOf(object);
        // The root canvas can't be null here, because ShownAfterLayout returns false without one.
        const engine::Rect r = RootCanvasOf(object)->ScreenRectOf(*object.GetComponent<RectTransform>());
        node["rect"] = {Round2(r.x), Round2(r.y), Round2(r.width), Round2(r.height)};
        if (const Label* label = object.GetComponent<Label>()) node["text"] = label->ShownText();
        if (const InputField* field = object.GetComponent<InputField>()) node["text"] = field->Text();
        if (object.GetComponent<Selectable>() != nullptr) node["interactable"] = UiQuery::IsInteractable(object);
        out.push_back(std::move(node));
    }
    for (const auto& child : object.Children()) DumpNode(*child, out);
}

}  // namespace

// For "Canvas/Frame/Ok" the root name is "Canvas", then the loop takes "Frame" and "Ok" in turn.
// At each level the first child of that name is followed, without going back to try a sibling of
// the same name. If the path breaks off below one canvas, the next canvas with the root name is
// tried. Inactive objects are found as well.
engine::GameObject* UiQuery::Find(std::string_view path) {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (Canvas* canvas : Canvas::TopFirst()) {
        engine::GameObject* object = &canvas->GetGameObject();
        if (object->Name() != rootName) continue;
        // A path without a slash leaves nothing to descend, so the canvas's own object is
        // returned.
        std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        while (object != nullptr && !rest.empty()) {
            const std::size_t next = rest.find('/');
            const std::string_view part = rest.substr(0, next);
            engine::GameObject* child = nullptr;
            for (const auto& c : object->Children()) {
                if (c->Name() == part) {
                    child = c.get();
                    break;
                }
            }
            object = child;
            rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
        }
        if (object != nullptr) return object;
    }
    return nullptr;
}

std::vector<engine::GameObject*> UiQuery::FindByName(std::string_view name) {
    std::vector<engine::GameObject*> found;
    auto canvases = Canvas::TopFirst();
    // Walks the list backwards, which puts the lowest canvas first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) Collect((*it)->GetGameObject(), name, found);
    return found;
}

std::string UiQuery::PathOf(const engine::GameObject& object) {
    std::string path = object.Name();
    // Without an enabled canvas the root is null and the path runs up to the top of the tree.
    const Canvas* root = RootCanvasOf(object);
    for (const engine::GameObject* o = object.ParentObject(); o != nullptr; o = o->ParentObject()) {
        path = o->Name() + "/" + path;
        if (root != nullptr && o == &root->GetGameObject()) break;
    }
    return path;
}

// The input field is asked first; otherwise the search below it could return one of its labels,
// such as the placeholder.
std::string UiQuery::TextOf(const engine::GameObject& object) {
    if (const InputField* field = object.GetComponent<InputField>()) return field->Text();
    if (const Label* label = object.GetComponentInChildren<Label>(true)) return label->ShownText();
    return {};
}

bool UiQuery::IsShown(const engine::GameObject& object) {
    if (Canvas* canvas = RootCanvasOf(object)) canvas->Layout();
    return ShownAfterLayout(object);
}

namespace {
bool ShownAfterLayout(const engine::GameObject& object) {
    if (!object.ActiveInHierarchy()) return false;
    Canvas* canvas = RootCanvasOf(object);
    if (canvas == nullptr) return false;
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (rect == nullptr) return false;
    float alpha = 1.0f;
    std::vector<const engine::GameObject*> chain;
    for (const engine::GameObject* o = &object; o != nullptr; o = o->ParentObject()) chain.push_back(o);
    const engine::Rect screen = canvas->ScreenRectOf(*rect);
    engine::Rect visible = screen;
    // Goes from the top of the tree down, because a group that ignores its parents must discard
    // the alpha gathered so far. Groups of 0.5 and 0.8 give 0.4; if the lower one ignores its
    // parents the result is 0.8.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const engine::GameObject& o = **it;
        if (const CanvasGroup* g = o.GetComponent<CanvasGroup>(); g != nullptr && g->Enabled()) {
            alpha = (g->ignoreParentGroups ? 1.0f : alpha) * g->alpha;
        }
        const RectMask* mask = o.GetComponent<RectMask>();
        const RectTransform* r = o.GetComponent<RectTransform>();
        // An object's own mask doesn't clip the object itself, only what lies below it.
        if (mask != nullptr && mask->Enabled() && r != nullptr && &o != &object) {
            const engine::Rect m = canvas->ScreenRectOf(*r);
            // Cuts the visible part down to its overlap with the mask. A span of 0 to 100 under a
            // mask from 80 to 200 keeps 80 to 100, a width of 20. Under a mask from 150 to 200 the
            // difference is -50, held at 0, and the object counts as hidden.
            const float x0 = std::max(visible.XMin(), m.XMin()), x1 = std::min(visible.XMax(), m.XMax());
            const float y0 = std::max(visible.YMin(), m.YMin()), y1 = std::min(visible.YMax(), m.YMax());
            visible = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
    }
    return alpha > 0.0f && visible.width > 0.0f && visible.height > 0.0f;
}
}  // namespace

bool UiQuery::IsInteractable(const engine::GameObject& object) {
    // The nearest control answers for the object, so a label inside a button gives the button's
    // state. Visibility is tested on the control too, and a control that refuses doesn't pass the
    // question on to one above.
    const Selectable* control = nullptr;
    for (const engine::GameObject* o = &object; o != nullptr && control == nullptr; o = o->ParentObject()) {
        control = o->GetComponent<Selectable>();
    }
    if (control == nullptr || !control->IsInteractable() || !IsShown(control->GetGameObject())) return false;
    const Canvas* canvas = RootCanvasOf(control->GetGameObject());
    // Only the root canvas's own object is searched for the raycaster.
    const GraphicRaycaster* raycaster = canvas != nullptr ? canvas->GetGameObject().GetComponent<GraphicRaycaster>() : nullptr;
    if (raycaster == nullptr || !raycaster->Enabled()) return false;
    const EventSystem* events = EventSystem::Current();
    // With no event system there is no lock to respect, so the control counts as interactable.
    return events == nullptr || !events->InputLocked();
}

engine::Rect UiQuery::ScreenRect(const engine::GameObject& object) {
    Canvas* canvas = RootCanvasOf(object);
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (canvas == nullptr || rect == nullptr) return {};
    canvas->Layout();
    return canvas->ScreenRectOf(*rect);
}

nlohmann::json UiQuery::Dump() {
    // Made an array at once, so that an interface with nothing shown gives [] and not null.
    nlohmann::json nodes = nlohmann::json::array();
    auto canvases = Canvas::TopFirst();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        (*it)->Layout();
        DumpNode((*it)->GetGameObject(), nodes);
    }
    return nodes;
}

}  // namespace ui
