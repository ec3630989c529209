#pragma once
// The popup of a timed level whose time ran out. From its construction until it is destroyed it
// listens to DesperateBuyOfferSignal: when the level's continue state asks for the offer (after
// the character's fail animation) it opens the continue offer for extra time ("TimeUp->DesperateBuy").
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "ui/framework/BaseCanvasController.hpp"

namespace kq::qb::level_ui {

class TimeUpPopupCanvasController final : public ::qb::ui::framework::BaseCanvasController {
public:
    static constexpr const char* FullName = "KQ.QB.UI.TimeUpPopupCanvasController";
    static constexpr const char* TRANSITION_TIME_UP_DESPERATE_BUY = "TimeUp->DesperateBuy";

    using Inject = di::Deps<di::SignalBus&>;
    void Construct(di::SignalBus& signalBus);
    void PrepareForStoryboardTransition(const storyboard::StoryboardTransition& transition) override;

protected:
    void OnDestroy() override;

private:
    void OnDesperateBuyOffer();
    di::SignalBus* signalBus_ = nullptr;
};

}  // namespace kq::qb::level_ui
