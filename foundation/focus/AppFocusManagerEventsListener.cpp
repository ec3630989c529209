/*
 * Registers itself with the application for exactly its own lifetime and passes each pause or
 * resume to the matching list of handlers.
 */
#include "foundation/focus/AppFocusManagerEventsListener.hpp"

namespace kq::lib {

AppFocusManagerEventsListener::AppFocusManagerEventsListener() { engine::Application::AddListener(this); }

AppFocusManagerEventsListener::~AppFocusManagerEventsListener() { engine::Application::RemoveListener(this); }

void AppFocusManagerEventsListener::OnApplicationPause(bool paused) {
    // Iterates over a copy, so a handler may change the lists during the loop.
    const auto handlers = paused ? OnGoingToBackground : OnGoingToForeground;
    for (const auto& handler : handlers) {
        if (handler) handler();
    }
}

}  // namespace kq::lib
