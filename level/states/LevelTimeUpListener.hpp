#pragma once
// Listens for the level clock running out while a beat-the-clock state is current: started on
// the state's entry, stopped on its leave (and when it is disposed, unless the bus has ended).
#include <functional>

#include "platform/di/SignalBus.hpp"

namespace kq::qb::bubbleshooter {

class LevelTimeUpListener {
public:
    explicit LevelTimeUpListener(di::SignalBus& signalBus);
    ~LevelTimeUpListener();
    LevelTimeUpListener(const LevelTimeUpListener&) = delete;
    LevelTimeUpListener& operator=(const LevelTimeUpListener&) = delete;

    // Calls onTimeUp on every LevelTimeUpSignal until Stop.
    void Start(std::function<void()> onTimeUp);
    void Stop();

private:
    di::SignalBus& signalBus_;
    bool listening_ = false;
};

}  // namespace kq::qb::bubbleshooter
