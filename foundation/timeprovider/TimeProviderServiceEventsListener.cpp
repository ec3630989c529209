/*
 * Ties the game clock to the application's lifecycle by registering on construction and
 * unregistering on destruction. The clock owns this object, so the reference to it stays valid
 * throughout.
 */
#include "foundation/timeprovider/TimeProviderServiceEventsListener.hpp"

#include "foundation/timeprovider/TimeProviderService.hpp"

namespace kq::lib::timeprovider {

TimeProviderServiceEventsListener::TimeProviderServiceEventsListener(TimeProviderService& service) : service_(service) {
    engine::Application::AddListener(this);
}

TimeProviderServiceEventsListener::~TimeProviderServiceEventsListener() { engine::Application::RemoveListener(this); }

void TimeProviderServiceEventsListener::OnApplicationPause(bool paused) { service_.OnApplicationPaused(paused); }

void TimeProviderServiceEventsListener::OnApplicationQuit() {
    // Also stops the sync routine, before its event loses its handlers.
    service_.SaveServiceState();
    service_.EventOnServerSyncDone.Clear();
}

}  // namespace kq::lib::timeprovider
