#pragma once
// Keeps, from the level scene's start, the two conditions the level-complete popup waits for: the
// won level's accepted result (LevelResultsSignal, the first one) and the win sequence's arrival at
// its result-screen state. The backend may answer before the popup exists; the popup takes what
// was kept when it is constructed.
#include <optional>

#include "level/signals/LevelResultsSignal.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::qb::level_ui {

class LevelResultsRecorder final : public di::IInitializable {
public:
    using Inject = di::Deps<di::SignalBus&>;
    using Interfaces = di::Interfaces<di::IInitializable>;

    explicit LevelResultsRecorder(di::SignalBus& signalBus) : signalBus_(signalBus) {}
    ~LevelResultsRecorder() override;
    LevelResultsRecorder(const LevelResultsRecorder&) = delete;
    LevelResultsRecorder& operator=(const LevelResultsRecorder&) = delete;

    void Initialize() override;

    const std::optional<lib::bubbleshooter::signals::LevelResultsSignal>& LevelResults() const { return levelResults_; }
    bool ResultScreenStateEntered() const { return resultScreenStateEntered_; }

private:
    void OnLevelResults(const lib::bubbleshooter::signals::LevelResultsSignal& signal);
    void OnResultScreenStateEntered();

    di::SignalBus& signalBus_;
    bool subscribed_ = false;
    std::optional<lib::bubbleshooter::signals::LevelResultsSignal> levelResults_;
    bool resultScreenStateEntered_ = false;
};

}  // namespace kq::qb::level_ui
