#pragma once
// Pauses the level behind a full-screen panel when the app goes to the background during play,
// and resumes it at the first touch after the app came back (the touch that brought it back does
// not count). It watches only while the level is played (after the intro, outside tutorial states,
// until the level ends) and never covers a level paused from the pause menu.
#include <functional>

#include "level/time/LevelTimeManager.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"

namespace kq::lib::bubbleshooter::signals {
struct GamePausedSignal;
}

namespace kq::qb::level_ui {

class AppWentToBackgroundPanel : public engine::Component {
public:
    engine::GameObject* panel = nullptr;

    // touchedThisFrame: a touch is down or the primary mouse button was pressed this frame.
    void Construct(di::SignalBus* signalBus, bubbleshooter::LevelTimeManager* levelTimeManager,
                   std::function<bool()> touchedThisFrame);
    // The level scene's injection: a touch is any finger down on the project's touch layer.
    using Inject = di::Deps<di::SignalBus&, bubbleshooter::LevelTimeManager*>;
    void Construct(di::SignalBus& signalBus, bubbleshooter::LevelTimeManager* levelTimeManager);
    void OnClicked();
    bool IsWatching() const { return watching_; }
    bool IsShown() const { return panel != nullptr && panel->ActiveSelf(); }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void StartWatching();
    void StopWatching();
    void ListenToPause(bool listen);
    void OnGamePaused(const lib::bubbleshooter::signals::GamePausedSignal& signal);
    void OnWentToBackground();
    void OnReturned();

    di::SignalBus* signalBus_ = nullptr;
    bubbleshooter::LevelTimeManager* levelTimeManager_ = nullptr;
    std::function<bool()> touchedThisFrame_;
    bool watching_ = false;
    bool listeningToPause_ = false;
    bool returnedFromBackground_ = false;
    int framesUntilReturned_ = -1;
};

}  // namespace kq::qb::level_ui
