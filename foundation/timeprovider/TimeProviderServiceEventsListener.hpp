#pragma once
// Forwards the app's move to the background, its return and its quit to the game clock.
// Listens for as long as it lives; the clock keeps it on a persistent object.
#include <functional>

#include "platform/engine/Application.hpp"

namespace kq::lib::timeprovider {

class TimeProviderService;

class TimeProviderServiceEventsListener final : public engine::IApplicationListener {
public:
    explicit TimeProviderServiceEventsListener(TimeProviderService& service);
    ~TimeProviderServiceEventsListener() override;
    TimeProviderServiceEventsListener(const TimeProviderServiceEventsListener&) = delete;
    TimeProviderServiceEventsListener& operator=(const TimeProviderServiceEventsListener&) = delete;

    void OnApplicationPause(bool paused) override;
    // Saves the state, then drops every subscriber of the sync-done event.
    void OnApplicationQuit() override;

private:
    TimeProviderService& service_;
};

}  // namespace kq::lib::timeprovider
