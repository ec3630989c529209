#pragma once
// The popup that asks the player to restart when the game cannot start without content. The
// UI provides the real one; until it exists LoggingRestartPopup stands in.
#include <string>

namespace kq::lib::assetbundles {

class IRestartPopup {
public:
    virtual ~IRestartPopup() = default;
    // `reason` is the failure the start-up reports.
    virtual void ShowRestartPopup(const std::string& reason) = 0;
};

// Writes one log line instead of showing the popup.
class LoggingRestartPopup final : public IRestartPopup {
public:
    void ShowRestartPopup(const std::string& reason) override;
};

}  // namespace kq::lib::assetbundles
