#pragma once
// Turns the application's pause notifications into two events without arguments. Listens for
// as long as it lives; the scene layer will carry it on a persistent object.
#include <functional>
#include <vector>

#include "platform/engine/Application.hpp"

namespace kq::lib {

class AppFocusManagerEventsListener final : public engine::IApplicationListener {
public:
    static constexpr const char* ObjectName = "AppFocusManagerEventsListener";

    AppFocusManagerEventsListener();
    ~AppFocusManagerEventsListener() override;
    AppFocusManagerEventsListener(const AppFocusManagerEventsListener&) = delete;
    AppFocusManagerEventsListener& operator=(const AppFocusManagerEventsListener&) = delete;

    // Raised on pause and on resume, to every subscriber in order.
    std::vector<std::function<void()>> OnGoingToBackground;
    std::vector<std::function<void()>> OnGoingToForeground;

    void OnApplicationPause(bool paused) override;
};

}  // namespace kq::lib
