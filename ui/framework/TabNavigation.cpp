/*
 * Builds a tab bar from a configuration and switches between its pages. The controller's Setup
 * clears the old objects, checks the configuration, then makes the background and, per model, a
 * tab and a page whose references sit at the same index in tabs_ and contents_. A click travels
 * from the button through TabView's OnClicked to SetActiveContent, which finds the tab's index and
 * moves the active state from the old index to the new one. The factory and both containers must
 * be set before Setup, which otherwise logs an error and makes nothing.
 */
#include "ui/framework/TabNavigation.hpp"

#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"

namespace qb::ui::framework {
namespace {

// Asks for destruction once: an object whose destruction is already requested, for example by an
// earlier Clear, is left alone.
void DestroyObject(engine::GameObject& object) {
    if (!object.DestroyRequested()) object.Manager().Destroy(object);
}

}  // namespace

void TabNavigationContentController::Awake() {
    GetGameObject().GetTransform().SetLocalScale(engine::Vector3::One());
    if (auto* rect = GetGameObject().GetComponent<::ui::RectTransform>()) {
        rect->SetAnchoredPosition({0.0f, 0.0f});
        rect->SetOffsetMin({0.0f, 0.0f});
        rect->SetOffsetMax({0.0f, 0.0f});
    }
}

void TabNavigationContentController::Discard() { DestroyObject(GetGameObject()); }

void TabView::SetReferences(::ui::RichTextLabel* nameLabel, ::ui::Button* button, engine::GameObject* activeState,
                            engine::GameObject* inactiveState) {
    nameLabel_ = engine::ObjectRef<::ui::RichTextLabel>(nameLabel);
    button_ = engine::ObjectRef<::ui::Button>(button);
    activeState_ = engine::ObjectRef<engine::GameObject>(activeState);
    inactiveState_ = engine::ObjectRef<engine::GameObject>(inactiveState);
}

void TabView::Awake() {
    GetGameObject().GetTransform().SetLocalScale(engine::Vector3::One());
    if (auto* rect = GetGameObject().GetComponent<::ui::RectTransform>()) rect->SetAnchoredPosition({0.0f, 0.0f});
}

void TabView::Setup(const std::string& name, bool active) {
    if (auto* label = nameLabel_.Get()) label->SetText(name);
    SetActive(active);
    // Setup may run again on the same view: the earlier listener goes first, or one click would
    // raise OnClicked twice. An id of 0 means that none was added.
    if (auto* button = button_.Get()) {
        if (clickListener_ != 0) button->onClick.RemoveListener(clickListener_);
        clickListener_ = button->onClick.AddListener([this] { OnClicked.Invoke(*this); });
    }
}

void TabView::SetActive(bool active) {
    if (auto* on = activeState_.Get()) on->SetActive(active);
    if (auto* off = inactiveState_.Get()) off->SetActive(!active);
}

void TabView::OnDestroy() {
    // The listener captures this, so it must leave the button before the view is gone; the button
    // may itself be destroyed already, hence the null check.
    if (auto* button = button_.Get(); button != nullptr && clickListener_ != 0) button->onClick.RemoveListener(clickListener_);
    OnClicked.RemoveAllListeners();
}

void TabNavigationController::SetContainers(::ui::RectTransform* tabsContainer, ::ui::RectTransform* contentContainer) {
    tabsContainer_ = engine::ObjectRef<::ui::RectTransform>(tabsContainer);
    contentContainer_ = engine::ObjectRef<::ui::RectTransform>(contentContainer);
}

void TabNavigationController::Awake() {
    GetGameObject().GetTransform().SetLocalScale(engine::Vector3::One());
    if (auto* rect = GetGameObject().GetComponent<::ui::RectTransform>()) {
        rect->SetPivot({0.5f, 0.5f});
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({1.0f, 1.0f});
    }
}

void TabNavigationController::Start() {
    // Setup stores its argument in the same field, so a bar set up by code before Start is cleared
    // and built again here.
    if (configuration_ != nullptr) Setup(*configuration_);
}

void TabNavigationController::Setup(const TabNavigationConfiguration& configuration) {
    Clear();
    // Kept by address, so the configuration has to stay alive while this controller may read it in
    // Start or return it from Configuration.
    configuration_ = &configuration;
    tabs_.clear();
    contents_.clear();
    ::ui::RectTransform* tabsContainer = tabsContainer_.Get();
    ::ui::RectTransform* contentContainer = contentContainer_.Get();
    if (!factory_ || tabsContainer == nullptr || contentContainer == nullptr) {
        engine::Log::Error("The tab bar \"" + GetGameObject().Name() + "\" has no asset factory or containers");
        return;
    }
    // The whole configuration is checked before the first object is made, so a bad model leaves an
    // empty bar and not a half-built one.
    for (std::size_t i = 0; i < configuration.tabs.size(); ++i) {
        const auto& model = configuration.tabs[i];
        if (model.content == nullptr || (model.tabPrefabOverride == nullptr && configuration.tabPrefab == nullptr)) {
            engine::Log::Error("Tab " + std::to_string(i) + " (\"" + model.name + "\") of \"" + GetGameObject().Name() +
                               "\" has no page or tab template");
            return;
        }
    }
    const int count = static_cast<int>(configuration.tabs.size());
    activeIndex_ = configuration.activeTabIndex;
    // With 3 tabs, an index of 3 or -1 falls back to 0; with no tabs there is nothing to correct
    // and the loop below makes nothing.
    if (count > 0 && (activeIndex_ < 0 || activeIndex_ >= count)) {
        engine::Log::Error("The active tab " + std::to_string(activeIndex_) + " of \"" + GetGameObject().Name() +
                           "\" is not one of its " + std::to_string(count) + " tabs; the first is active");
        activeIndex_ = 0;
    }
    if (configuration.backgroundPrefab != nullptr) {
        engine::GameObject& background = factory_(*configuration.backgroundPrefab, GetGameObject().GetTransform());
        background.GetTransform().SetAsFirstSibling();
        background_ = background.Ref();
    }
    for (int i = 0; i < count; ++i) {
        const auto& model = configuration.tabs[static_cast<std::size_t>(i)];
        const engine::Template& tabTemplate = model.tabPrefabOverride != nullptr ? *model.tabPrefabOverride : *configuration.tabPrefab;
        engine::GameObject& tabObject = factory_(tabTemplate, tabsContainer->GetTransform());
        // Numbered, so that every tab has a path of its own (scripts tap it, the trace names it).
        tabObject.SetName(tabTemplate.Name() + std::to_string(i));
        engine::GameObject& page = factory_(*model.content, contentContainer->GetTransform());
        TabView* tab = tabObject.GetComponent<TabView>();
        if (tab == nullptr) {
            engine::Log::Error("The tab template \"" + tabTemplate.Name() + "\" has no tab view");
            // Clear reaches a tab's object through its TabView; without one the object has to be
            // remembered here, or it would outlast the bar's other objects.
            strays_.push_back(tabObject.Ref());
        } else {
            tab->Setup(model.name, i == activeIndex_);
            tab->OnClicked.AddListener([this](TabView& clicked) { SetActiveContent(clicked); });
        }
        // Added even when null, so that index i keeps naming the same model in tabs_ and
        // contents_.
        tabs_.emplace_back(tab);
        auto* content = page.GetComponent<ITabNavigationContent>();
        if (content == nullptr) {
            engine::Log::Error("The page template \"" + model.content->Name() + "\" has no tab content");
            strays_.push_back(page.Ref());
        }
        // The reference tracks a component, not the interface, so the page is stored as a
        // Component and cast back where Show or Discard is needed.
        contents_.emplace_back(dynamic_cast<engine::Component*>(content));
        if (content != nullptr) content->Show(i == activeIndex_);
    }
}

void TabNavigationController::SetActiveContent(TabView& tab) {
    int index = -1;
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        if (tabs_[i].Get() == &tab) index = static_cast<int>(i);
    }
    if (index < 0 || index == activeIndex_) return;
    // Switching from tab 0 to tab 2 calls show(0, false), then show(2, true): page and tab are set
    // at the given index, and either is skipped when its reference is null.
    const auto show = [this](int i, bool active) {
        const std::size_t at = static_cast<std::size_t>(i);
        if (at < contents_.size()) {
            if (auto* content = dynamic_cast<ITabNavigationContent*>(contents_[at].Get())) content->Show(active);
        }
        if (at < tabs_.size()) {
            if (TabView* view = tabs_[at].Get()) view->SetActive(active);
        }
    };
    show(activeIndex_, false);
    show(index, true);
    activeIndex_ = index;
}

void TabNavigationController::Clear() {
    if (!tabs_.empty()) {
        for (auto& tab : tabs_) {
            if (TabView* view = tab.Get()) DestroyObject(view->GetGameObject());
        }
        for (auto& page : contents_) {
            if (auto* content = dynamic_cast<ITabNavigationContent*>(page.Get())) content->Discard();
        }
    }
    for (auto& stray : strays_) {
        if (engine::GameObject* object = stray.Get()) DestroyObject(*object);
    }
    strays_.clear();
    tabs_.clear();
    contents_.clear();
    if (engine::GameObject* background = background_.Get()) DestroyObject(*background);
    background_.Reset();
}

// Entries can be null, for a template without a tab view or a tab destroyed since; the position
// still matches the model's index.
std::vector<TabView*> TabNavigationController::Tabs() const {
    std::vector<TabView*> tabs;
    for (const auto& tab : tabs_) tabs.push_back(tab.Get());
    return tabs;
}

std::vector<ITabNavigationContent*> TabNavigationController::Contents() const {
    std::vector<ITabNavigationContent*> contents;
    for (const auto& page : contents_) contents.push_back(dynamic_cast<ITabNavigationContent*>(page.Get()));
    return contents;
}

}  // namespace qb::ui::framework
