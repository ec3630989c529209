/*
 * Stands in for the drawn mode badge by recording the mode and delaying the signal's completion.
 * It steps aside while a view that took over is alive and resumes once that view is gone.
 */
#include "level/headless/GameModeSwipeView.hpp"

namespace kq::qb::bubbleshooter {

namespace signals = lib::bubbleshooter::signals;

GameModeSwipeView::GameModeSwipeView(di::SignalBus& signalBus, const PresentationSettings& presentation)
    : signalBus_(signalBus), presentation_(presentation) {
    signalBus_.Subscribe<signals::GameModeSwipeSignal>(this, &GameModeSwipeView::OnGameModeSwipe);
}

GameModeSwipeView::~GameModeSwipeView() { Dispose(); }

void GameModeSwipeView::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    lifetime_.End();
    if (!signalBus_.IsEnded()) {
        signalBus_.TryUnsubscribe<signals::GameModeSwipeSignal>(this, &GameModeSwipeView::OnGameModeSwipe);
    }
}

void GameModeSwipeView::OnGameModeSwipe(const signals::GameModeSwipeSignal& signal) {
    if (view_ && view_->Alive()) return;  // the drawn badge shows it and completes it
    shown_.push_back(signal.GameModeType);
    if (!signal.OnComplete) return;
    // By default 0.3 + 1.0 + 0.2 = 1.5 seconds; the swipe-out time is not part of the wait.
    presentation_.After(timings_.TimeToComplete(), signal.OnComplete, lifetime_.Token());
}

}  // namespace kq::qb::bubbleshooter
