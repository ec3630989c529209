#include "foundation/fsm/DelayState.hpp"

#include <utility>

#include "platform/engine/Log.hpp"

namespace kq::lib::fsm {
namespace {

DelayedCallStarter& Starter() {
    static DelayedCallStarter starter;
    return starter;
}

}  // namespace

void DelayState::SetDelayedCallStarter(DelayedCallStarter starter) { Starter() = std::move(starter); }

DelayState::DelayState(float delayInSeconds, bool ignoreTimeScale)
    : delayInSeconds_(delayInSeconds), ignoreTimeScale_(ignoreTimeScale) {}

DelayState::~DelayState() { KillPending(); }

DelayState& DelayState::Setup(float delayInSeconds, bool ignoreTimeScale) {
    delayInSeconds_ = delayInSeconds;
    ignoreTimeScale_ = ignoreTimeScale;
    return *this;
}

void DelayState::Enter() {
    KillPending();
    if (!Finished().IsConfigured()) return;
    if (!Starter()) {
        engine::Log::Error("DelayState: no delayed calls are set up; the state stays put.");
        return;
    }
    killPending_ = Starter()(delayInSeconds_, ignoreTimeScale_, [this] {
        // The call is over once it runs; the Leave it causes has nothing left to kill.
        killPending_ = nullptr;
        TakeFinished();
    });
}

void DelayState::Leave() { KillPending(); }

void DelayState::KillPending() {
    if (!killPending_) return;
    auto kill = std::move(killPending_);
    killPending_ = nullptr;
    kill();
}

}  // namespace kq::lib::fsm
