#pragma once
// Base of every element that animates a reward flight. An emitter is busy (IsDoobering) from
// StartDoobering until its animation has finished, and then reports once through the completion it
// was given; an emitter that shows nothing reports at once.
#include <functional>
#include <memory>

#include "platform/engine/Component.hpp"
#include "ui/doobering/IDooberPayload.hpp"

namespace qb::ui::doobering {

class AbstractDooberingEmitter : public engine::Component {
public:
    bool IsDoobering = false;
    virtual void StartDoobering(std::shared_ptr<IDooberPayload> payload, std::function<void()> onDooberComplete) = 0;
};

}  // namespace qb::ui::doobering
