#pragma once
// What the device back button does to a screen: a screen that implements it is asked to
// dismiss itself; one that does not ignores the button.

namespace qb::ui::framework {

class IDismissable {
public:
    virtual ~IDismissable() = default;
    virtual void Dismiss() = 0;
};

}  // namespace qb::ui::framework
