#pragma once
// Builds the daily bonus screen's presentation: set up with the screen, it gives the states the
// screen's machine runs in order.
#include <memory>
#include <vector>

#include "foundation/fsm/ISequenceableState.hpp"

namespace qb::ui::metagame {

class DailyBonusCanvasController;

class IDailyBonusSequenceBuilder {
public:
    virtual ~IDailyBonusSequenceBuilder() = default;
    virtual void Setup(DailyBonusCanvasController& screen) = 0;
    virtual std::vector<std::shared_ptr<kq::lib::fsm::ISequenceableState>> BuildSequence() = 0;
};

// The reward flights the daily bonus plays (the fly-to service).
class IDailyBonusDoobering {
public:
    virtual ~IDailyBonusDoobering() = default;
    // Plays the screen's reward flights; onFinish runs when they have landed.
    virtual void TriggerSequence(std::function<void()> onFinish) = 0;
};

}  // namespace qb::ui::metagame
