/*
 * Construct subscribes to the focus signal and Awake gathers the triggers and switches them off;
 * from then on each signal sets the whole list at once, on or off, by comparing its controller
 * with the one on this object.
 */
#include "ui/doobering/MenuPanelDooberTriggerManager.hpp"

#include "platform/engine/GameObject.hpp"

namespace qb::ui::doobering {

void MenuPanelDooberTriggerManager::Construct(di::SignalBus& signalBus) {
    signalBus_ = &signalBus;
    signalBus.Subscribe<metagame::PanelFocusChangedSignal>(this, &MenuPanelDooberTriggerManager::OnPanelFocusChanged);
}

void MenuPanelDooberTriggerManager::Awake() {
    panelMenuCanvasController_ = GetGameObject().GetComponent<metagame::PanelMenuCanvasController>();
    // The list is gathered once, here; the focus handler walks it as it stands and does not search
    // again.
    childTriggers = GetGameObject().GetComponentsInChildren<DooberTrigger>(false);
    for (DooberTrigger* trigger : childTriggers) trigger->SetTriggerActive(false);
}

void MenuPanelDooberTriggerManager::OnDestroy() {
    // The panel may go before the scene's bus does.
    if (signalBus_ != nullptr) {
        signalBus_->TryUnsubscribe<metagame::PanelFocusChangedSignal>(this, &MenuPanelDooberTriggerManager::OnPanelFocusChanged);
    }
}

void MenuPanelDooberTriggerManager::OnPanelFocusChanged(const metagame::PanelFocusChangedSignal& signal) {
    // Without the null test, a signal carrying no controller would match a missing
    // panelMenuCanvasController_ and switch the triggers on.
    const bool focused = panelMenuCanvasController_ != nullptr && signal.CanvasController() == panelMenuCanvasController_;
    for (DooberTrigger* trigger : childTriggers) trigger->SetTriggerActive(focused);
}

}  // namespace qb::ui::doobering
