#pragma once
// Switches tutorial steps off for a run, as title data may: each time the legal notice is about
// to open (the bundles are loaded by then, and a reset forgets title data) it hands the
// configuration provider an FTUEConfiguration naming them. Made before the bootstrap scene
// starts, it answers ahead of the boot screen, so the popups the boot screen opens read it.
#include <string>
#include <vector>

#include "platform/di/SignalBus.hpp"

namespace kq::apps {

class TutorialStepsOff {
public:
    TutorialStepsOff(di::SignalBus& bus, std::vector<std::string> steps);
    ~TutorialStepsOff();
    TutorialStepsOff(const TutorialStepsOff&) = delete;
    TutorialStepsOff& operator=(const TutorialStepsOff&) = delete;

    // The first start's age gate and legal notice.
    static std::vector<std::string> FirstStartPopups();

private:
    di::SignalBus& bus_;
    std::vector<std::string> steps_;
};

}  // namespace kq::apps
