/*
 * Joins and leaves the service's list for one payload kind as the component is enabled, disabled
 * or switched, and passes a played payload on to idle emitters. The completions handed to emitters
 * belong to the service, while activeEmitters is a separate count that falls only through
 * OnDooberEmitterComplete.
 */
#include "ui/doobering/DooberTrigger.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "ui/doobering/DooberingService.hpp"

namespace qb::ui::doobering {

void DooberTrigger::OnEnable() {
    if (!payloadType) {
        engine::Log::Error("No payload type selected on DooberTrigger " + GetGameObject().Name());
        return;
    }
    if (IsActive && dooberingService_ != nullptr) dooberingService_->Register(this);
}

void DooberTrigger::OnDisable() {
    if (dooberingService_ != nullptr) dooberingService_->Deregister(this);
}

void DooberTrigger::SetTriggerActive(bool activate) {
    // Set before the service check, so a choice made while no service is present still decides
    // what OnEnable does.
    IsActive = activate;
    if (dooberingService_ == nullptr) return;
    if (activate) {
        // Only a trigger that is enabled and has a kind is registered.
        if (IsActiveAndEnabled() && payloadType) dooberingService_->Register(this);
    } else {
        dooberingService_->Deregister(this);
    }
}

int DooberTrigger::Trigger(const std::shared_ptr<IDooberPayload>& payload,
                           const std::function<std::function<void()>()>& completionForEmitter) {
    int started = 0;
    // Copied: an emitter's start may change the scene's wiring.
    const auto list = emitters;
    for (AbstractDooberingEmitter* emitter : list) {
        if (emitter == nullptr || emitter->IsDoobering) continue;
        // Counted before the start, because an emitter with nothing to fly may finish inside
        // StartDoobering.
        ++activeEmitters;
        ++started;
        emitter->StartDoobering(payload, completionForEmitter());
    }
    return started;
}

void DooberTrigger::OnDooberEmitterComplete() {
    // Tests the count before the decrement: with two emitters running, the first report (2 to 1)
    // is silent and the second (1 to 0) raises the event.
    const int before = activeEmitters--;
    if (before == 1 && OnDooberComplete) OnDooberComplete();
}

}  // namespace qb::ui::doobering
