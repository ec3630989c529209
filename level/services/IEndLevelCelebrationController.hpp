#pragma once
// The celebration after a won level: label, leftover launch, results; OnFinish when it has ended.
#include "platform/input/Event.hpp"

namespace kq::qb::bubbleshooter {

class IEndLevelCelebrationController {
public:
    virtual ~IEndLevelCelebrationController() = default;
    virtual void StartSequence() = 0;
    virtual ::input::Event<>& OnFinish() = 0;
};

}  // namespace kq::qb::bubbleshooter
