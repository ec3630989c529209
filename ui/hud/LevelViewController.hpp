#pragma once
// The experience bar's controller: the plain state from the last acknowledged village level (also
// when the view-state cache had nothing for the bar), and the experience fly-in. A fly-in of A
// points uses min(A, maxDooberObjects) icons; after k of n arrivals the bar shows the level info of
// start + floor(k x A / n) points, so the last icon adds exactly A. When the points reach the next
// level the bar fills, shows its overlay, invokes NextLevelReachedEvent once and drops its
// listeners. A fly-in on a covered bar or of no points shows nothing and reports at once.
#include <functional>
#include <memory>

#include "platform/di/SignalBus.hpp"
#include "platform/ui/Event.hpp"
#include "ui/doobering/AbstractDooberingEmitter.hpp"
#include "ui/framework/BaseCanvasController.hpp"
#include "ui/hud/LevelView.hpp"
#include "ui/metagame/IVillageProgressService.hpp"

namespace qb::ui::metagame {

class LevelViewController : public doobering::AbstractDooberingEmitter {
public:
    static constexpr const char* EmitSound = "ui_doober_xp_emit";
    static constexpr const char* ReceiveSound = "ui_doober_xp_receive";
    int maxDooberObjects = 50;

    void Construct(const IVillageProgressService& villageProgressService, di::SignalBus& signalBus);
    void UpdateView();
    void StartDoobering(std::shared_ptr<doobering::IDooberPayload> payload, std::function<void()> onDooberComplete) override;
    ::ui::Event<>& NextLevelReachedEvent() { return nextLevelReachedEvent_; }
    // The nearest screen among the parents, looked up once.
    framework::BaseCanvasController* ParentCanvasController();
    LevelView* View() const { return levelView_; }

protected:
    void Awake() override;
    void OnDestroy() override;
    // The bar's screen presents another screen on top of itself.
    virtual bool IsBarCovered();

    LevelView* levelView_ = nullptr;

private:
    void UpdateSlider();

    const IVillageProgressService* villageProgressService_ = nullptr;
    di::SignalBus* signalBus_ = nullptr;
    framework::BaseCanvasController* parentCanvasController_ = nullptr;
    bool parentLookedUp_ = false;
    ::ui::Event<> nextLevelReachedEvent_;
    VillageLevelInfo start_;
    int added_ = 0;
    bool nextLevelReached_ = false;
};

// The bar of screens that animate a level change: it shows the old level until the screen's
// animation calls ChangeToNewLevel.
class LevelViewAnimatedController : public LevelViewController {
public:
    int levelAfterAnimation = 0;
    void PrepareLevelChange(int oldLevel, int newLevel);
    void ChangeToNewLevel();
};

}  // namespace qb::ui::metagame
