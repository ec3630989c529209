#pragma once
// The full-screen loading canvas as the scene switching uses it; the screen framework's loading
// screen implements it.
#include <functional>

namespace kq::lib::scenes {

class ILoadingScreen {
public:
    virtual ~ILoadingScreen() = default;
    // Covers the screen; didAppear runs once when it is fully shown. Does nothing at all (the
    // callback never runs) while the canvas is already shown.
    virtual void ShowLoadingScreen(std::function<void()> didAppear) = 0;
    // Uncovers the screen; does nothing while it is hidden.
    virtual void HideLoadingScreen() = 0;
    // True from a show until the next hide.
    virtual bool IsShown() const = 0;
};

}  // namespace kq::lib::scenes
