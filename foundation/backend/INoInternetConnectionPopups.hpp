#pragma once
// What the backend gateway shows the player about the connection: the connecting overlay, the
// information popup (its button only dismisses it) and the restart popup (its button restarts the
// game from the bootstrap scene). The screen layer implements it.
#include <functional>

namespace kq::lib::backend {

class INoInternetConnectionPopups {
public:
    virtual ~INoInternetConnectionPopups() = default;
    virtual void ShowOverlay() = 0;
    virtual void HideOverlay() = 0;
    // onPopupClosed runs once, after the popup has disappeared.
    virtual void ShowInfoPopup(std::function<void()> onPopupClosed) = 0;
    virtual void ShowRestartPopup() = 0;
};

}  // namespace kq::lib::backend
