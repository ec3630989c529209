#pragma once
// Locks or unlocks player input. For each flag that is present: without ForceNewState, false adds
// one disable request of that kind and true removes one; with ForceNewState, true clears the
// requests and false leaves exactly one. An absent flag leaves that kind of input as it is.
#include <optional>

namespace kq::lib::signals {

class ChangeInputStateSignal {
public:
    // Both kinds of input to the value, not forced.
    explicit ChangeInputStateSignal(bool all) : uiEnabled_(all), gesturesEnabled_(all), forceNewState_(false) {}
    ChangeInputStateSignal(std::optional<bool> ui, std::optional<bool> gestures)
        : uiEnabled_(ui), gesturesEnabled_(gestures), forceNewState_(false) {}
    ChangeInputStateSignal(std::optional<bool> ui, std::optional<bool> gestures, bool force)
        : uiEnabled_(ui), gesturesEnabled_(gestures), forceNewState_(force) {}

    // Screen (button) input.
    std::optional<bool> UiEnabled() const { return uiEnabled_; }
    // Touch gestures.
    std::optional<bool> GesturesEnabled() const { return gesturesEnabled_; }
    bool ForceNewState() const { return forceNewState_; }

private:
    std::optional<bool> uiEnabled_;
    std::optional<bool> gesturesEnabled_;
    bool forceNewState_;
};

}  // namespace kq::lib::signals
