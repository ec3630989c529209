#pragma once
// A tab bar that builds its tabs and pages from a configuration: one tab per tab model (from the
// model's own tab template when set, else the common one) under the tabs container, one page per
// model under the content container, and a background behind everything. Tabs are named after
// their template and index ("Tab0", "Tab1", ...). Exactly one page is
// shown; a click on another tab shows its page and marks it active, a click on the active tab
// does nothing. Setup clears what an earlier Setup made first.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/engine/Template.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Event.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/RichTextLabel.hpp"
#include "ui/framework/TemplateFactory.hpp"

namespace qb::ui::framework {

// What a tab bar shows. The templates are not owned and outlive the tabs made from them.
struct TabNavigationConfiguration {
    struct TabModel {
        std::string name;                                     // the text on the tab
        const engine::Template* content = nullptr;            // the page; its root carries an ITabNavigationContent
        const engine::Template* tabPrefabOverride = nullptr;  // this tab's own template, or null
        const engine::Template* TabPrefabOverride() const { return tabPrefabOverride; }
    };
    const engine::Template* tabPrefab = nullptr;
    const engine::Template* backgroundPrefab = nullptr;
    std::vector<TabModel> tabs;
    int activeTabIndex = 0;

    const engine::Template* TabPrefab() const { return tabPrefab; }
    const engine::Template* BackgroundPrefab() const { return backgroundPrefab; }
    const std::vector<TabModel>& Tabs() const { return tabs; }
    int ActiveTabIndex() const { return activeTabIndex; }
};

class ITabNavigationContent {
public:
    virtual ~ITabNavigationContent() = default;
    virtual void Show(bool active) = 0;
    // Destroys the page.
    virtual void Discard() = 0;
};

// A page: shown and hidden through its object's active flag; fills the content container.
class TabNavigationContentController : public engine::Component, public ITabNavigationContent {
public:
    void Show(bool active) override { GetGameObject().SetActive(active); }
    void Discard() override;

protected:
    void Awake() override;
};

class TabView : public engine::Component {
public:
    ::ui::Event<TabView&> OnClicked;

    void SetReferences(::ui::RichTextLabel* nameLabel, ::ui::Button* button, engine::GameObject* activeState,
                       engine::GameObject* inactiveState);
    // The label shows the name, the state follows active, and the button's click raises OnClicked.
    void Setup(const std::string& name, bool active);
    // Activates the active-state object and deactivates the inactive-state one, or the reverse.
    void SetActive(bool active);
    ::ui::Button* GetButton() const { return button_.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::ObjectRef<::ui::RichTextLabel> nameLabel_;
    engine::ObjectRef<::ui::Button> button_;
    engine::ObjectRef<engine::GameObject> activeState_;
    engine::ObjectRef<engine::GameObject> inactiveState_;
    ::ui::Event<>::ListenerId clickListener_ = 0;
};

class TabNavigationController : public engine::Component {
public:
    void Construct(TemplateFactory factory) { factory_ = std::move(factory); }
    void SetContainers(::ui::RectTransform* tabsContainer, ::ui::RectTransform* contentContainer);
    // The configuration set in the template (not owned); with one, Start runs Setup with it.
    void SetConfiguration(const TabNavigationConfiguration* configuration) { configuration_ = configuration; }
    const TabNavigationConfiguration* Configuration() const { return configuration_; }

    // Clears, then makes the background, the tabs and the pages; the active tab's page is the
    // one shown. A configuration with a model lacking a page or tab template is logged and
    // makes nothing; an active index outside the tabs is logged and the first tab is active.
    void Setup(const TabNavigationConfiguration& configuration);
    // Shows the tab's page and hides the one shown; nothing for the active tab or a foreign one.
    void SetActiveContent(TabView& tab);
    // Destroys the tabs, discards the pages and destroys the background.
    void Clear();

    int ActiveIndex() const { return activeIndex_; }
    // The tabs and pages made by the last Setup.
    std::vector<TabView*> Tabs() const;
    std::vector<ITabNavigationContent*> Contents() const;
    engine::GameObject* Background() const { return background_.Get(); }

protected:
    void Awake() override;
    void Start() override;

private:
    TemplateFactory factory_;
    engine::ObjectRef<::ui::RectTransform> tabsContainer_;
    engine::ObjectRef<::ui::RectTransform> contentContainer_;
    const TabNavigationConfiguration* configuration_ = nullptr;
    std::vector<engine::ObjectRef<engine::Component>> contents_;
    std::vector<engine::ObjectRef<TabView>> tabs_;
    engine::ObjectRef<engine::GameObject> background_;
    // Tabs and pages made from templates without their component: destroyed by Clear.
    std::vector<engine::ObjectRef<engine::GameObject>> strays_;
    int activeIndex_ = 0;
};

}  // namespace qb::ui::framework
