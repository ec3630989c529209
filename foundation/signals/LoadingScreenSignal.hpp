#pragma once
// The loading canvas coming into view and going out of view, in that order of events.
#include "platform/engine/EnumNames.hpp"

namespace kq::lib::signals {

class LoadingScreenSignal {
public:
    enum class Event { WillAppear = 0, DidAppear = 1, WillHide = 2, DidHide = 3 };
    QB_ENUM_NAMES_IN_CLASS(Event, WillAppear, DidAppear, WillHide, DidHide)

    explicit LoadingScreenSignal(Event event) : event_(event) {}
    Event GetEvent() const { return event_; }

private:
    Event event_;
};

}  // namespace kq::lib::signals
