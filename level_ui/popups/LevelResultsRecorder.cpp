/*
 * Catches two signals that may come before anyone is ready to read them and keeps what they said:
 * Initialize subscribes both handlers, they fill the two fields, and the destructor takes the
 * handlers off again.
 */
#include "level_ui/popups/LevelResultsRecorder.hpp"

#include "level/signals/LevelResultScreenStateEnteredSignal.hpp"

namespace kq::qb::level_ui {

namespace signals = lib::bubbleshooter::signals;

void LevelResultsRecorder::Initialize() {
    if (subscribed_) return;
    subscribed_ = true;
    signalBus_.Subscribe<signals::LevelResultsSignal>(this, &LevelResultsRecorder::OnLevelResults);
    signalBus_.Subscribe<signals::LevelResultScreenStateEnteredSignal>(this, &LevelResultsRecorder::OnResultScreenStateEntered);
}

LevelResultsRecorder::~LevelResultsRecorder() {
    if (!subscribed_) return;
    subscribed_ = false;
    // A bus that has already ended is left alone.
    if (signalBus_.IsEnded()) return;
    signalBus_.TryUnsubscribe<signals::LevelResultsSignal>(this, &LevelResultsRecorder::OnLevelResults);
    signalBus_.TryUnsubscribe<signals::LevelResultScreenStateEnteredSignal>(this, &LevelResultsRecorder::OnResultScreenStateEntered);
}

void LevelResultsRecorder::OnLevelResults(const signals::LevelResultsSignal& signal) {
    // The first result wins: a second signal leaves the kept copy as it was, so the answer is the
    // same however late it is read.
    if (!levelResults_) levelResults_ = signal;
}

void LevelResultsRecorder::OnResultScreenStateEntered() { resultScreenStateEntered_ = true; }

}  // namespace kq::qb::level_ui
