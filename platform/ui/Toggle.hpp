#pragma once
// An on/off control. Changing its state runs the value-changed listeners with the new state. In
// a group, a toggle turned on turns the group's others off; the group never turns one on by
// itself, and unless it allows switching off, a click on the toggle that is on keeps it on.
#include <vector>

#include "platform/engine/ObjectRef.hpp"
#include "platform/ui/Event.hpp"
#include "platform/ui/Selectable.hpp"

namespace ui {

using ToggleEvent = Event<bool>;
class ToggleGroup;
class Graphic;

class Toggle : public Selectable {
public:
    // Run with the new state whenever IsOn changes through SetIsOn or a click.
    ToggleEvent onValueChanged;

    bool IsOn() const { return isOn_; }
    // Sets the state; when it changes, runs the listeners (and turns the group's others off).
    void SetIsOn(bool value);
    // Sets the state without running any listener.
    void SetIsOnWithoutNotify(bool value);
    // A press by the player: flips the state while the toggle is active and interactable.
    void Click();
    void OnPointerClick(const PointerEvent&) override { Click(); }

    ToggleGroup* Group() const { return group_.Get(); }
    // Joins the group (null: leaves its group).
    void SetGroup(ToggleGroup* group);
    // Shown while on (the checkmark); hidden while off.
    void SetGraphic(Graphic* graphic);

    ~Toggle() override { SetGroup(nullptr); }

protected:
    void OnDestroy() override { SetGroup(nullptr); }

private:
    void ShowOn();

    bool isOn_ = true;
    engine::ObjectRef<ToggleGroup> group_;
    engine::ObjectRef<Graphic> graphic_;
};

class ToggleGroup : public engine::Component {
public:
    bool allowSwitchOff = false;
    const std::vector<Toggle*>& Toggles() const { return toggles_; }
    // The toggles that are on.
    std::vector<Toggle*> ActiveToggles() const;
    bool AnyTogglesOn() const { return !ActiveToggles().empty(); }
    // Turns every toggle off (with notification).
    void SetAllTogglesOff();

private:
    friend class Toggle;
    void Join(Toggle& toggle);
    void Leave(Toggle& toggle);
    void TurnOthersOff(const Toggle& on);

    std::vector<Toggle*> toggles_;
};

}  // namespace ui
