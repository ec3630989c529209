#pragma once
// One item of the bottom navigation bar: its button (interactable exactly when unlocked), the lock
// panel (shown when locked, its unlock animation played when unlocked), the transitions shown only
// on the focused item, and an optional container shown exactly when unlocked. The Shop item adds
// a gold highlight and a tooltip, shown while it is unlocked and a new offer waits.
#include <string>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/RectTransform.hpp"
#include "ui/framework/SimpleTransition.hpp"
#include "ui/hud/LockPanelView.hpp"

namespace qb::ui::metagame {

class MetaHudBottomNavBarItemView : public engine::Component {
public:
    ::ui::Button* button = nullptr;
    LockPanelView* lockPanel = nullptr;
    std::vector<framework::SimpleTransition*> transitions;
    engine::GameObject* lockDisabledContainer = nullptr;

    virtual void SetLock(bool locked);
    void Show();
    void Hide();
};

// The tooltip above the Shop item: as wide as its label's text plus textBorders on each side.
class MetaHudTooltipView : public engine::Component {
public:
    float textBorders = 0.0f;
    ::ui::Label* label = nullptr;

    void SetText(const std::string& text);
    void SetActive(bool active);
    void Rebuild();
};

class MetaHudBottomNavBarShopView : public MetaHudBottomNavBarItemView {
public:
    engine::GameObject* goldHighlight = nullptr;
    MetaHudTooltipView* tooltip = nullptr;
    bool isLocked = false;
    bool isActive = false;

    void SetLock(bool locked) override;
    void SetupTooltip(const std::string& text);
    // Highlight and tooltip shown exactly when unlocked and active.
    void Refresh();
};

}  // namespace qb::ui::metagame
