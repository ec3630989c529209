/*
 * Reads a page's JSON texts into members with Load, then builds objects from them with Make and
 * wires the objects together. Load must have returned true before Make, which dereferences both
 * optional templates. Register has to run before any instantiation, so that the template can name
 * the page's component and its button methods. The objects Make creates are given addresses of
 * data held here, so the page object should stay where it is while they are in use.
 */
#include "apps/demo/ui/UiWidgetsPage.hpp"

#include <nlohmann/json.hpp>

#include "apps/demo/ui/UiGallery.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/TemplateLinks.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderComponents.hpp"
#include "platform/ui/RichTextLabel.hpp"
#include "ui/framework/FrameworkComponents.hpp"
#include "ui/framework/ObjectCarousel3D.hpp"
#include "ui/framework/UI3DObjectRenderer.hpp"

namespace kq::apps {
namespace {

using qb::ui::framework::ObjectCarousel3D;
using qb::ui::framework::TabNavigationController;
using qb::ui::framework::UI3DObjectRenderer;

// The page's behaviour: hides the page, turns the carousel, shows which item is in front, and
// asks the 3D view for a frame while the page is shown.
class UiWidgets : public engine::Component {
public:
    engine::ObjectRef<UI3DObjectRenderer> view;
    engine::ObjectRef<ui::RichTextLabel> selected;
    engine::ObjectRef<TabNavigationController> tabs;
    // Make sets this reference and the names, because both come from the stage, which is a
    // template of its own; the linker sets the three references above.
    engine::ObjectRef<ObjectCarousel3D> carousel;
    std::vector<std::string> itemNames;

    void Hide() { GetGameObject().SetActive(false); }
    void TurnLeft() {
        if (auto* c = carousel.Get()) c->RotateLeft();
    }
    void TurnRight() {
        if (auto* c = carousel.Get()) c->RotateRight();
    }
    // Writes the label from the carousel's index, which counts from 0 while the text counts from
    // 1: index 0 among three items reads "(1 of 3)". The index goes into itemNames as it comes, so
    // the names must match the carousel's items in number and order; Make fills both from the same
    // loop.
    void ShowSelected() {
        auto* c = carousel.Get();
        auto* label = selected.Get();
        if (c == nullptr || label == nullptr || itemNames.empty()) return;
        const int i = c->SelectedIndex();
        label->SetText("In front: <b>" + itemNames[static_cast<std::size_t>(i)] + "</b> (" + std::to_string(i + 1) + " of " +
                       std::to_string(itemNames.size()) + ")");
    }

protected:
    void Update() override {
        if (auto* v = view.Get()) v->Render();
    }
};

}  // namespace

void UiWidgetsPage::Register(engine::ComponentRegistry& registry, engine::ComponentMethods& methods) {
    qb::ui::framework::RegisterComponents(registry, methods);
    render::RegisterComponents(registry);
    registry.Register<UiWidgets>("Demo.UiWidgets");
    // The linker turns the template's "view", "selected" and "tabs" fields into references. The
    // component name has to be the same in the registration, here and in the method entries below.
    registry.SetLinker<UiWidgets>("Demo.UiWidgets", [](UiWidgets& w, const nlohmann::json& f, const engine::TemplateRefs& refs) {
        w.view = engine::ObjectRef<UI3DObjectRenderer>(engine::ReadRef<UI3DObjectRenderer>(f, "view", refs));
        w.selected = engine::ObjectRef<ui::RichTextLabel>(engine::ReadRef<ui::RichTextLabel>(f, "selected", refs));
        w.tabs = engine::ObjectRef<TabNavigationController>(engine::ReadRef<TabNavigationController>(f, "tabs", refs));
    });
    methods.Register<UiWidgets>("Demo.UiWidgets", "Hide", &UiWidgets::Hide);
    methods.Register<UiWidgets>("Demo.UiWidgets", "TurnLeft", &UiWidgets::TurnLeft);
    methods.Register<UiWidgets>("Demo.UiWidgets", "TurnRight", &UiWidgets::TurnRight);
}

// Call it once per object. The lists are appended to and not cleared, so a second call would leave
// more templates than count and return false.
bool UiWidgetsPage::Load() {
    page_ = engine::Template::Parse(UiGalleryWidgetsTemplate(), "UiWidgets");
    // With exceptions switched off, a syntax error gives a discarded value, which the check below
    // turns into a logged failure.
    const nlohmann::json tabs = nlohmann::json::parse(UiGalleryTabsConfiguration(), nullptr, false);
    const nlohmann::json stage = nlohmann::json::parse(UiGalleryStage(), nullptr, false);
    if (!page_ || tabs.is_discarded() || stage.is_discarded() || !stage.contains("stage") || !tabs.contains("tabs")) {
        engine::Log::Error("The gallery's widgets page cannot be read");
        return false;
    }
    stage_ = engine::Template::Parse(stage["stage"].dump(), "UiWidgetsStage");
    // Every template first, so that the configuration's pointers stay put.
    const std::size_t count = 2 + tabs["tabs"].size();
    // The 2 stands for the tab and the background, so three tabs make a count of 5. As no more
    // than count templates are pushed, the vector does not reallocate and the addresses that read
    // returns stay valid.
    templates_.reserve(count);
    // A failed parse returns null and pushes nothing, so the list ends up shorter than count and
    // the check at the end notices it.
    const auto read = [this](const nlohmann::json& source, const std::string& name) -> const engine::Template* {
        auto t = engine::Template::Parse(source.dump(), name);
        if (!t) return nullptr;
        templates_.push_back(std::move(*t));
        return &templates_.back();
    };
    tabs_.tabPrefab = read(tabs.value("tab", nlohmann::json::object()), "Tab");
    tabs_.backgroundPrefab = read(tabs.value("background", nlohmann::json::object()), "UiWidgetsTabBackground");
    tabs_.activeTabIndex = tabs.value("activeTabIndex", 0);
    for (const nlohmann::json& model : tabs["tabs"]) {
        const std::string name = model.value("name", std::string());
        tabs_.tabs.push_back({name, read(model.value("content", nlohmann::json::object()), "UiWidgetsPage" + name), nullptr});
    }
    // An item that does not parse is left out instead of failing the page; Load fails only when no
    // item remains.
    for (const nlohmann::json& item : stage.value("items", nlohmann::json::array())) {
        auto t = engine::Template::Parse(item.dump(), item.value("name", std::string("Item")));
        if (t) items_.push_back(std::move(*t));
    }
    if (!stage_ || templates_.size() != count || items_.empty()) {
        engine::Log::Error("The gallery's widgets page has a template that cannot be read");
        return false;
    }
    return true;
}

engine::GameObject& UiWidgetsPage::Make(engine::TemplateInstantiator& instantiator) {
    // The factory holds the instantiator by reference, so the instantiator must live as long as
    // the widgets may make objects with it.
    const qb::ui::framework::TemplateFactory factory = [&instantiator](const engine::Template& t,
                                                                       engine::Transform& parent) -> engine::GameObject& {
        return instantiator.Instantiate(t, &parent);
    };
    engine::GameObject& stage = instantiator.Instantiate(*stage_);
    engine::GameObject& page = instantiator.Instantiate(*page_);
    page.SetActive(false);
    auto* widgets = page.GetComponent<UiWidgets>();
    auto* carousel = stage.GetComponent<ObjectCarousel3D>();
    // If either root lacks its component, the hidden page is returned with nothing wired.
    if (widgets == nullptr || carousel == nullptr) return page;
    carousel->Construct(factory);
    std::vector<const engine::Template*> items;
    for (const engine::Template& t : items_) {
        // These pointers lead into items_, which is no longer changed once Load is done.
        items.push_back(&t);
        widgets->itemNames.push_back(t.Name());
    }
    carousel->Populate(items);
    widgets->carousel = engine::ObjectRef<ObjectCarousel3D>(carousel);
    // The listener holds a bare pointer to the page's component, so the page must still exist
    // whenever the carousel reports a change.
    carousel->OnSelectedChanged.AddListener([widgets] { widgets->ShowSelected(); });
    // The listener was added after Populate, so the first text is written by hand.
    widgets->ShowSelected();
    if (auto* camera = stage.GetComponentInChildren<render::Camera>(true)) {
        // The carousel is seen in perspective, so the item in front is the largest.
        camera->SetOrthographic(false);
        if (auto* view = widgets->view.Get()) {
            view->Construct(factory);
            view->SetCamera(camera);
            view->SetContainer(&stage.GetTransform());
        }
    }
    if (auto* tabs = widgets->tabs.Get()) {
        tabs->Construct(factory);
        // The controller receives the address of the member, whose entries point into templates_.
        tabs->SetConfiguration(&tabs_);
    }
    return page;
}

}  // namespace kq::apps
