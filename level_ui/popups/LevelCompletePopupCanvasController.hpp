#pragma once
// The popup over the level screen that plays the "level complete" label. It opens the result
// popup ("LevelComplete->LevelResult") once the label animation has finished and both one-shot
// conditions hold: the backend accepted the won level (LevelResultsSignal) and the win sequence
// reached its result-screen state. When the label finishes first, a per-frame routine fires the
// edge on the frame after both hold. Without a result the popup stays on screen. A condition met
// before the popup was made is taken from the level scene's LevelResultsRecorder.
#include <optional>

#include "platform/di/Container.hpp"
#include "level/signals/LevelResultsSignal.hpp"
#include "level_ui/popups/LevelResultsRecorder.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Routine.hpp"
#include "presentation/scene/LevelCompletePopupView.hpp"
#include "ui/framework/BaseCanvasController.hpp"

namespace kq::qb::level_ui {

class LevelCompletePopupCanvasController final : public ::qb::ui::framework::BaseCanvasController {
public:
    static constexpr const char* FullName = "KQ.QB.UI.LevelCompletePopupCanvasController";
    static constexpr const char* TRANSITION_LEVEL_COMPLETE_LEVEL_RESULT = "LevelComplete->LevelResult";

    // The animated label (set by the layout); its OnAnimationFinished closes the popup.
    bubbleshooter::LevelCompletePopupView* levelCompletePopupView = nullptr;

    using Inject = di::Deps<di::SignalBus&, LevelResultsRecorder*>;
    // Takes over what the recorder kept (when there is one) and subscribes to what is still
    // missing (once).
    void Construct(di::SignalBus& signalBus, LevelResultsRecorder* recorder = nullptr);

    // The label animation has finished: the edge now, or as soon as the result is available.
    void ClosePopup();

    bool IsLevelResultAvailable() const { return levelResultsSignal_.has_value() && isLevelResultState_; }
    // Whether the per-frame wait for the result runs.
    bool WaitsForResult() const { return waiting_; }

    void PrepareForStoryboardTransition(const storyboard::StoryboardTransition& transition) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnLevelResults(const lib::bubbleshooter::signals::LevelResultsSignal& signal);
    void OnLevelResultScreenStateEntered();
    void Unsubscribe();
    engine::Routine WaitForResult();

    di::SignalBus* signalBus_ = nullptr;
    std::optional<lib::bubbleshooter::signals::LevelResultsSignal> levelResultsSignal_;
    bool isLevelResultState_ = false;
    bool waiting_ = false;
    bool fired_ = false;
};

}  // namespace kq::qb::level_ui
