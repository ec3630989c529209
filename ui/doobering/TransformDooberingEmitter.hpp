#pragma once
// Flies on-screen objects (a transform payload) to a target: each object is moved under the
// emitter's canvas at the same screen point, then moves to the target while shrinking to nothing;
// each arrival raises the target and destroys the object, and the last one completes the flight.
#include <functional>
#include <memory>

#include "platform/tween/Ease.hpp"
#include "platform/ui/Canvas.hpp"
#include "ui/doobering/AbstractDooberingEmitter.hpp"
#include "ui/doobering/DooberTarget.hpp"

namespace qb::ui::doobering {

class TransformDooberingEmitter : public AbstractDooberingEmitter {
public:
    ::ui::Canvas* canvas = nullptr;
    DooberTarget* dooberTarget = nullptr;
    float duration = 0.5f;
    tween::Ease ease = tween::Ease::Linear;
    float preDelay = 0.0f;
    int dooberObjectCount = 0;

    void StartDoobering(std::shared_ptr<IDooberPayload> payload, std::function<void()> onDooberComplete) override;

private:
    void Fly(engine::Transform& object);
    void OnArrived(engine::Transform* object);
    void Finish();

    std::function<void()> onDooberComplete_;
};

}  // namespace qb::ui::doobering
