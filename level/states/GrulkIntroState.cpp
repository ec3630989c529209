#include "level/states/GrulkIntroState.hpp"

#include "foundation/tween/TweenUtils.hpp"
#include "level/states/LevelStateTransitions.hpp"

namespace kq::qb::bubbleshooter {

GrulkIntroState::GrulkIntroState(const IntroSequenceConfiguration& introSequence, GrulkManager& grulkManager,
                                 lib::input::InputManager& inputManager, IPlatformManager& platformManager)
    : introSequence_(introSequence),
      grulkManager_(grulkManager),
      inputManager_(inputManager),
      platformManager_(platformManager) {}

GrulkIntroState::~GrulkIntroState() { GrulkIntroState::Dispose(); }

void GrulkIntroState::Enter() {
    entry_ = std::make_unique<engine::Lifetime>();
    const float delay = introSequence_.DelayAfterGrulkAnimationStarted();
    grulkManager_.SetActive(true);
    platformManager_.ToggleShadow(true);
    if (delay <= 0.0f) {
        grulkManager_.OnIntroAnimationFinished().Add(this, [this] { OnIntroFinished(); });
        return;
    }
    const engine::LifetimeToken token = entry_->Token();
    delay_ = lib::tween::TweenUtils::DelayedExecute(delay, [this, token] {
        if (token.Alive()) OnIntroFinished();
    });
}

void GrulkIntroState::Leave() { RemoveHandlers(); }

void GrulkIntroState::Dispose() { RemoveHandlers(); }

void GrulkIntroState::RemoveHandlers() {
    // Outside an entry nothing is registered, so a state that is not current touches no service.
    if (!entry_) return;
    grulkManager_.OnIntroAnimationFinished().Remove(this);
    delay_.Kill();
    delay_ = tween::Tween();
    entry_.reset();
}

void GrulkIntroState::OnIntroFinished() {
    // The delayed call is over once it runs; nothing of this entry may move the machine again.
    delay_ = tween::Tween();
    RemoveHandlers();
    TakeTransition(finiteStateMachine_, Finished(), "GrulkIntroState", "Finished");
}

}  // namespace kq::qb::bubbleshooter
