#pragma once
// The restart popup of a headless level: records that it was shown and runs the hook the app sets
// (the game reloads the bootstrap scene; a headless run exits with the failure).
#include <functional>

#include "level/services/IRestartPopup.hpp"
#include "platform/di/Container.hpp"

namespace kq::qb::bubbleshooter {

class RestartPopup final : public IRestartPopup {
public:
    using Interfaces = di::Interfaces<IRestartPopup>;

    void SetOnShown(std::function<void()> onShown) { onShown_ = std::move(onShown); }
    void ShowRestartPopup() override {
        ++timesShown_;
        if (onShown_) onShown_();
    }
    int TimesShown() const { return timesShown_; }
    bool WasShown() const { return timesShown_ > 0; }

private:
    std::function<void()> onShown_;
    int timesShown_ = 0;
};

}  // namespace kq::qb::bubbleshooter
