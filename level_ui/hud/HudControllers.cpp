/*
 * Connects three HUD listeners to the signal bus: the pointer-taking Construct subscribes, a
 * private callback handles the signal and OnDestroy unsubscribes. The reference-taking Construct
 * overloads only turn injected services into plain values and delegate to the pointer versions.
 * The score panel has a second stage: a score signal starts a tween, and the tweened values, not
 * the signal's own progress, decide when star events are raised.
 */
#include "level_ui/hud/HudControllers.hpp"

#include "foundation/configuration/ConfigsProvider.hpp"
#include "foundation/localisation/LocalisationService.hpp"
#include "level/score/ScoringConfiguration.hpp"
#include "foundation/text/Format.hpp"
#include "level/signals/LowBubblesWarningChangedSignal.hpp"
#include "level/signals/ScoreUpdatedSignal.hpp"
#include "level/signals/ShotResultScoreSignal.hpp"
#include "platform/tween/Tweens.hpp"

namespace kq::qb::level_ui {

namespace signals = lib::bubbleshooter::signals;

void LowBubblesWarningController::Construct(di::SignalBus* signalBus, PhraseLookup phrase, int threshold) {
    signalBus_ = signalBus;
    phrase_ = std::move(phrase);
    lowBubblesWarningThreshold_ = threshold;
    // Without a bus the component stays passive: no warning ever reaches OnWarningChanged.
    if (signalBus_ != nullptr) signalBus_->Subscribe<signals::LowBubblesWarningChangedSignal>(this, &LowBubblesWarningController::OnWarningChanged);
}

void LowBubblesWarningController::OnDestroy() {
    // The bus can end before this component is destroyed, so an ended bus is left alone. The
    // signal type and method must stay the same pair as in Construct for the subscription to be
    // found.
    if (signalBus_ != nullptr && !signalBus_->IsEnded())
        signalBus_->TryUnsubscribe<signals::LowBubblesWarningChangedSignal>(this, &LowBubblesWarningController::OnWarningChanged);
}

void LowBubblesWarningController::OnWarningChanged(const signals::LowBubblesWarningChangedSignal& signal) {
    // Switching the warning off leaves the label's last text in place; hiding it is up to the
    // listeners of warningDisabled.
    if (!signal.Enabled) {
        warningDisabled.Invoke();
        return;
    }
    if (warningText != nullptr) {
        // With no lookup, or no phrase for the key, the key itself becomes the pattern, so the
        // label is still given a text.
        const std::string pattern = phrase_ ? phrase_(LOCA_TAG_LOW_BUBBLES_WARNING_TEXT).value_or(LOCA_TAG_LOW_BUBBLES_WARNING_TEXT)
                                            : std::string(LOCA_TAG_LOW_BUBBLES_WARNING_TEXT);
        // A translation is outside input: the formatter logs a broken pattern and keeps it as it is.
        warningText->SetText(lib::Format(pattern, lowBubblesWarningThreshold_));
    }
    // Raised after the text is set, so whatever the event reveals already carries the current
    // threshold.
    warningEnabled.Invoke();
}

void LowBubblesWarningController::Construct(di::SignalBus& signalBus, const lib::localisation::LocalisationService* localisation,
                                            const bubbleshooter::BubbleShooterConfiguration* configuration) {
    // The lambda keeps the raw pointer and asks for the phrase at each warning, not here, so the
    // localisation service has to outlive this component's subscription.
    PhraseLookup phrase = [localisation](const std::string& key) -> std::optional<std::string> {
        return localisation != nullptr ? localisation->GetPhrase(key) : std::nullopt;
    };
    Construct(&signalBus, std::move(phrase), configuration != nullptr ? configuration->LowBubblesWarningThreshold() : 0);
}

void ScorePanelController::Construct(di::SignalBus* signalBus, std::vector<float> starThresholds) {
    signalBus_ = signalBus;
    starThresholds_ = std::move(starThresholds);
    // The label starts at 0 while currentVisibleScore_ starts at -1, so a first signal with score
    // 0 still gets past the equality check in OnScoreUpdated.
    if (scoreValue != nullptr) scoreValue->SetText("0");
    if (progressToMaxStars != nullptr) progressToMaxStars->SetValueWithoutNotify(0.0f);
    if (signalBus_ != nullptr) signalBus_->Subscribe<signals::ScoreUpdatedSignal>(this, &ScorePanelController::OnScoreUpdated);
}

void ScorePanelController::Construct(di::SignalBus& signalBus, lib::configuration::ConfigsProvider* configsProvider) {
    std::shared_ptr<bubbleshooter::score::ScoringConfiguration> scoring =
        configsProvider != nullptr ? configsProvider->Get<bubbleshooter::score::ScoringConfiguration>() : nullptr;
    // Without a scoring configuration the list is empty, StarsReachedAt returns 0 and no star
    // event is raised.
    Construct(&signalBus, scoring != nullptr ? scoring->StarThresholds() : std::vector<float>{});
}

void ScorePanelController::OnDestroy() {
    if (signalBus_ != nullptr && !signalBus_->IsEnded())
        signalBus_->TryUnsubscribe<signals::ScoreUpdatedSignal>(this, &ScorePanelController::OnScoreUpdated);
}

int ScorePanelController::StarsReachedAt(const std::vector<float>& thresholds, float progress) {
    int reached = 0;
    // Counting stops at the first threshold above the progress, so the list has to be ascending.
    // With {0.25, 0.5, 1.0} a progress of 0.5 gives 2, as equality counts; with {0.5, 0.25} a
    // progress of 0.3 gives 0.
    for (float threshold : thresholds) {
        if (threshold > progress) break;
        ++reached;
    }
    return reached;
}

void ScorePanelController::OnScoreUpdated(const signals::ScoreUpdatedSignal& signal) {
    // A repeated score is dropped whole, including any progress value that came with it.
    if (signal.Score == currentVisibleScore_) return;
    currentVisibleScore_ = signal.Score;
    if (scoreValue != nullptr) scoreValue->SetText(std::to_string(signal.Score));
    // The running tween is stopped first, so two tweens never write shownProgress_ at once. The
    // new one starts from the value shown at that moment, and the bar moves on without a jump.
    progressTween_.Kill();
    progressTween_ = tween::To<float>([this] { return shownProgress_; },
                                      [this](float value) {
                                          shownProgress_ = value;
                                          if (progressToMaxStars != nullptr) progressToMaxStars->SetValueWithoutNotify(value);
                                          OnScoreProgressUpdated(value);
                                      },
                                      signal.ProgressToMaxStars, progressTweenDuration)
                         .SetLink(Token());
    // Raised at once on the new score, while the bar may still be moving toward its target.
    scoreUpdated.Invoke();
}

void ScorePanelController::OnScoreProgressUpdated(float progress) {
    const int reached = StarsReachedAt(starThresholds_, progress);
    // One step can cross several thresholds, and each gets its event: with 1 star reached and 3
    // now counted, entries 1 and 2 are invoked. The size check covers a layout with fewer events
    // than thresholds.
    for (int k = currentStarReached_; k < reached; ++k) {
        if (static_cast<std::size_t>(k) < starsReached.size()) starsReached[static_cast<std::size_t>(k)].Invoke();
    }
    // The count only rises, so a progress that falls and climbs again does not raise the same
    // stars twice.
    if (reached > currentStarReached_) currentStarReached_ = reached;
}

void ShotResultCelebrationController::Construct(di::SignalBus* signalBus) {
    signalBus_ = signalBus;
    if (signalBus_ != nullptr) signalBus_->Subscribe<signals::ShotResultScoreSignal>(this, &ShotResultCelebrationController::OnShotResult);
}

void ShotResultCelebrationController::OnDestroy() {
    if (signalBus_ != nullptr && !signalBus_->IsEnded())
        signalBus_->TryUnsubscribe<signals::ShotResultScoreSignal>(this, &ShotResultCelebrationController::OnShotResult);
}

void ShotResultCelebrationController::OnShotResult(const signals::ShotResultScoreSignal& signal) {
    // The loop does not stop at a match: several entries for one result all fire, in list order,
    // and a result without an entry does nothing.
    for (const ShotResultEvent& entry : shotResultEvents) {
        if (entry.shotResult == signal.ShotResult) entry.eventToInvoke.Invoke();
    }
}

}  // namespace kq::qb::level_ui
