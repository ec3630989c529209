#pragma once
// Registers a group of emitters with the fly-to service for one payload kind, while the component
// is enabled and the trigger is active, and starts its idle emitters when the service plays a
// payload of that kind.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/doobering/AbstractDooberingEmitter.hpp"
#include "ui/doobering/IDooberPayload.hpp"

namespace qb::ui::doobering {

class DooberingService;

class DooberTrigger : public engine::Component {
public:
    std::optional<PayloadKind> payloadType;
    std::string serializedPayloadType;
    int activeEmitters = 0;
    std::function<void()> OnDooberComplete;
    bool IsActive = true;
    std::vector<AbstractDooberingEmitter*> emitters;

    void Construct(DooberingService* dooberingService) { dooberingService_ = dooberingService; }

    // Sets IsActive and registers (true) or deregisters (false) at once.
    void SetTriggerActive(bool activate);
    // Starts every idle emitter, in array order, with the payload; each started emitter reports to
    // onEmitterComplete once. Returns the number of emitters started.
    int Trigger(const std::shared_ptr<IDooberPayload>& payload,
                const std::function<std::function<void()>()>& completionForEmitter);
    // Available to scene wiring: one emitter has finished.
    void OnDooberEmitterComplete();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    DooberingService* dooberingService_ = nullptr;
};

}  // namespace qb::ui::doobering
