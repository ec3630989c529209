/*
 * Fires a signal declared on a parent bus through a child bus and prints what the listener
 * received.
 */
#include "apps/BusDemo.hpp"

#include <iostream>

#include "platform/di/SignalBus.hpp"

namespace {

struct DemoSignal {
    int value = 0;
};

class DemoListener {
public:
    void OnDemo(const DemoSignal& signal) { received_ = signal.value; }
    int Received() const { return received_; }

private:
    // Differs from both the signal's default 0 and the fired 42, so a printed -1 means nothing
    // arrived.
    int received_ = -1;
};

}  // namespace

void RunBusDemo() {
    di::SignalBus parent;
    parent.DeclareSignal<DemoSignal>();
    DemoListener listener;
    {
        di::SignalBus child(parent);
        child.Subscribe<DemoSignal>(&listener, &DemoListener::OnDemo);
        child.Fire(DemoSignal{42});
    }
    // Counted after the block has destroyed the child.
    const auto leftAfterChildEnded = parent.SubscriberCount<DemoSignal>();
    std::cout << "bus: signal declared on the parent, fired through a child, received value "
              << listener.Received() << "; subscriptions left after the child ended: " << leftAfterChildEnded << "\n";
}
