#include "apps/standins/LevelPopupStandIns.hpp"

#include "level/signals/DesperateBuyOfferSignal.hpp"
#include "level/signals/LevelResultPopupClosedSignal.hpp"
#include "level/signals/LevelResultScreenStateEnteredSignal.hpp"
#include "platform/tween/Tweens.hpp"
#include "platform/engine/EnumNames.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/storyboard/Storyboard.hpp"
#include "platform/ui/Button.hpp"
#include "ui/framework/ChildPath.hpp"
#include "ui/framework/ScreenClassFields.hpp"
#include "ui/metagame/LocalisedLabels.hpp"

namespace kq::standins {

namespace fw = ::qb::ui::framework;
namespace bs = qb::bubbleshooter;
namespace signals = lib::bubbleshooter::signals;

void DesperateBuyPopupCanvasController::CanvasWillAppear() {
    StandInScreen::CanvasWillAppear();
    if (policy_ != nullptr && !answer_) answer_ = policy_->TakeOffer();
}

void DesperateBuyPopupCanvasController::CanvasDidAppear() {
    StandInScreen::CanvasDidAppear();
    if (!answer_) {
        engine::Log::Warning("Continue offer stand-in: no offer to answer, closing");
        DismissPopup();
        return;
    }
    const bs::DesperateBuyAnswer answer = *answer_;
    answer_.reset();
    engine::Log::Info(std::string("Continue offer stand-in (") + std::string(engine::EnumNames<decltype(type_)>::Name(type_)) + "): " +
                      std::string(engine::EnumNames<bs::DesperateBuyAnswer>::Name(answer)));
    if (answer == bs::DesperateBuyAnswer::Refuse) {
        // A refusal opens the retry popup when the storyboard has it; it announces itself.
        const storyboard::Storyboard* board = GetStoryboard();
        if (board != nullptr && board->Data().FindEdge(TRANSITION_DESPERATE_BUY_RETRY) != nullptr) {
            policy_->RecordRefusal();
            PerformTransitionWithIdentifier(TRANSITION_DESPERATE_BUY_RETRY);
            return;
        }
        policy_->Answer(answer);
        DismissPopup();
    } else {
        policy_->Answer(answer);
        PerformTransitionWithIdentifier(TRANSITION_DESPERATE_BUY_TO_BUBBELESHOOTER);
    }
}

void PowerUpBuyPopupCanvasController::CanvasDidAppear() {
    StandInDismissableScreen::CanvasDidAppear();
    engine::Log::Info(std::string("Power-up purchase stand-in (") + std::string(engine::EnumNames<decltype(type_)>::Name(type_)) + "): closing");
    DismissPopup();
}

void RegisterLevelPopupStandIns(engine::ComponentRegistry& registry, lib::utils::ComponentInjectors& injectors) {
    if (registry.Contains(DesperateBuyPopupCanvasController::FullName)) return;
    fw::RegisterScreenClass<DesperateBuyPopupCanvasController>(registry, DesperateBuyPopupCanvasController::FullName);
    injectors.Add<DesperateBuyPopupCanvasController>();
    fw::RegisterScreenClass<PowerUpBuyPopupCanvasController>(registry, PowerUpBuyPopupCanvasController::FullName);
}

}  // namespace kq::standins
