#pragma once
// Makes a character model on a metagame platform cheer when rewards are collected: the HitGreat
// trigger on the reward screen's closing, on an event reward and on a full chapter progress bar,
// then, 1.2 s of real time later, a cross-fade back to its selection idle.
#include "foundation/GrulkAnimationParameters.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Component.hpp"
#include "platform/tween/Tween.hpp"

namespace kq::qb::bubbleshooter {
class GrulkView;
}

namespace qb::ui::metagame {

class GrulkAnimationController final : public engine::Component {
public:
    static constexpr float kIdleDelay = 1.2f;           // seconds of real time
    static constexpr const char* kIdleState = "Select Idle 01";
    static constexpr float kIdleCrossFade = 0.25f;      // normalised transition time

    using InjectMembers = di::Deps<di::SignalBus*>;
    void Construct(di::SignalBus* signalBus);

    // Sets the animator trigger named like the value.
    void PlayAnimation(kq::qb::bubbleshooter::GrulkAnimationParameters parameter);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Cheer();
    kq::qb::bubbleshooter::GrulkView* View();

    kq::qb::bubbleshooter::GrulkView* grulkView_ = nullptr;
    di::SignalBus* signalBus_ = nullptr;
    tween::Tween backToIdle_;
};

}  // namespace qb::ui::metagame
