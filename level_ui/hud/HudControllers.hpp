#pragma once
// The HUD's small listeners: the low-bubbles warning, the score panel's stars and the shot-result
// celebration. Each turns one level signal into a text and the layout's events.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/config/BubbleShooterConfiguration.hpp"
#include "level/score/ShotResult.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Component.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Event.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"

namespace kq::lib::bubbleshooter::signals {
struct LowBubblesWarningChangedSignal;
struct ScoreUpdatedSignal;
struct ShotResultScoreSignal;
}  // namespace kq::lib::bubbleshooter::signals

namespace kq::lib::localisation {
class LocalisationService;
}

namespace kq::lib::configuration {
class ConfigsProvider;
}

namespace kq::qb::level_ui {

// A phrase by its key (the localisation's), none when missing.
using PhraseLookup = std::function<std::optional<std::string>(const std::string&)>;

class LowBubblesWarningController : public engine::Component {
public:
    static constexpr const char* LOCA_TAG_LOW_BUBBLES_WARNING_TEXT = "bg_lowbubble_bubblesleft_first";

    ::ui::Event<> warningEnabled;
    ::ui::Event<> warningDisabled;
    ::ui::Label* warningText = nullptr;  // the view's label

    void Construct(di::SignalBus* signalBus, PhraseLookup phrase, int lowBubblesWarningThreshold);
    // The level scene's injection: the phrase from the localisation, the threshold from the
    // level's configuration (either may be missing: no phrase, threshold 0).
    using Inject = di::Deps<di::SignalBus&, const lib::localisation::LocalisationService*,
                            const bubbleshooter::BubbleShooterConfiguration*>;
    void Construct(di::SignalBus& signalBus, const lib::localisation::LocalisationService* localisation,
                   const bubbleshooter::BubbleShooterConfiguration* configuration);

protected:
    void OnDestroy() override;

private:
    void OnWarningChanged(const lib::bubbleshooter::signals::LowBubblesWarningChangedSignal& signal);

    di::SignalBus* signalBus_ = nullptr;
    PhraseLookup phrase_;
    int lowBubblesWarningThreshold_ = 0;
};

class ScorePanelController : public engine::Component {
public:
    ::ui::Event<> scoreUpdated;
    // One per star threshold, in order.
    std::vector<::ui::Event<>> starsReached;
    ::ui::Label* scoreValue = nullptr;
    ::ui::Slider* progressToMaxStars = nullptr;
    float progressTweenDuration = 0.8f;

    void Construct(di::SignalBus* signalBus, std::vector<float> starThresholds);
    // The level scene's injection: the thresholds from the scoring configuration (none without one).
    using Inject = di::Deps<di::SignalBus&, lib::configuration::ConfigsProvider*>;
    void Construct(di::SignalBus& signalBus, lib::configuration::ConfigsProvider* configsProvider);
    // The count of leading thresholds at or below the progress.
    static int StarsReachedAt(const std::vector<float>& thresholds, float progress);
    int CurrentStarReached() const { return currentStarReached_; }
    // A progress value of the slider: raises the stars newly reached, in order, never taking one back.
    void OnScoreProgressUpdated(float progress);

protected:
    void OnDestroy() override;

private:
    void OnScoreUpdated(const lib::bubbleshooter::signals::ScoreUpdatedSignal& signal);

    di::SignalBus* signalBus_ = nullptr;
    std::vector<float> starThresholds_;
    int currentVisibleScore_ = -1;
    int currentStarReached_ = 0;
    float shownProgress_ = 0.0f;
    tween::Tween progressTween_;
};

class ShotResultCelebrationController : public engine::Component {
public:
    struct ShotResultEvent {
        lib::bubbleshooter::ShotResult shotResult = lib::bubbleshooter::ShotResult::Fail;
        ::ui::Event<> eventToInvoke;
    };
    std::vector<ShotResultEvent> shotResultEvents;

    void Construct(di::SignalBus* signalBus);
    using Inject = di::Deps<di::SignalBus&>;
    void Construct(di::SignalBus& signalBus) { Construct(&signalBus); }

protected:
    void OnDestroy() override;

private:
    void OnShotResult(const lib::bubbleshooter::signals::ShotResultScoreSignal& signal);

    di::SignalBus* signalBus_ = nullptr;
};

}  // namespace kq::qb::level_ui
