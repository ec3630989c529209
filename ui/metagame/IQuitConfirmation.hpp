#pragma once
// The quit confirmation the back button opens on the Village: quit ends the application,
// continue dismisses the popup.
#include <functional>

namespace qb::ui::metagame {

class IQuitConfirmation {
public:
    virtual ~IQuitConfirmation() = default;
    virtual void Setup(std::function<void()> onQuit, std::function<void()> onContinue) = 0;
};

}  // namespace qb::ui::metagame
