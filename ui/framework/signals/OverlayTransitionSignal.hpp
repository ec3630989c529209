#pragma once
// An overlay's appearance is changing: declared on the project bus; nothing fires or reads it.

namespace qb::ui::framework {

class OverlayTransitionSignal {
public:
    explicit OverlayTransitionSignal(bool willAppear = false) : WillAppear(willAppear) {}
    bool WillAppear;
};

}  // namespace qb::ui::framework
