#pragma once
// The lives counter: with unlimited lives both icons show the unlimited picture and the timer
// counts to the period's end; otherwise the number of lives, the timer to the next life while not
// full and the full text when full. The number holds still while a chest result waits, a fly-to
// sequence runs or lives fly in, so the fly-in can count up to it. A fly-in of A lives uses ten
// icons per life (at most maxDooberObjects); after k of n arrivals it shows lives - A +
// floor(k x A / n), and the real number at the end. A fly-in of no lives reports at once.
#include <functional>
#include <memory>

#include "foundation/backend/ILivesService.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/ILabel.hpp"
#include "ui/doobering/AbstractDooberingEmitter.hpp"
#include "ui/doobering/DooberEmitter.hpp"
#include "ui/doobering/DooberTarget.hpp"
#include "ui/doobering/DooberingService.hpp"
#include "ui/metagame/IRewardChestService.hpp"

namespace qb::ui::metagame {

class LifeView : public doobering::AbstractDooberingEmitter {
public:
    static constexpr int IconsPerLife = 10;
    ::ui::ILabel* lifesTimer = nullptr;
    ::ui::ILabel* lifesFullText = nullptr;
    ::ui::ILabel* lifesCounter = nullptr;
    // The objects that show or hide the three labels (the label's own object when unset).
    engine::GameObject* lifesTimerObject = nullptr;
    engine::GameObject* lifesFullTextObject = nullptr;
    engine::GameObject* lifesCounterObject = nullptr;
    ::ui::Image* icon = nullptr;
    ::ui::Image* iconOverlay = nullptr;
    render::TextureHandle iconNormal;
    render::TextureHandle iconUnlimited;
    int maxDooberObjects = 50;
    doobering::DooberEmitter* dooberEmitter = nullptr;
    ::ui::ILabel* emitterLabel = nullptr;
    doobering::DooberTarget* dooberTarget = nullptr;

    void Construct(const kq::lib::backend::ILivesService& livesService, di::SignalBus& signalBus,
                   const IRewardChestService* rewardChestService, const doobering::DooberingService* dooberingService);
    void StartDoobering(std::shared_ptr<doobering::IDooberPayload> payload, std::function<void()> onDooberComplete) override;
    void UpdateView();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool HoldCounter() const;

    const kq::lib::backend::ILivesService* livesService_ = nullptr;
    di::SignalBus* signalBus_ = nullptr;
    const IRewardChestService* rewardChestService_ = nullptr;
    const doobering::DooberingService* dooberingService_ = nullptr;
    bool flying_ = false;
};

}  // namespace qb::ui::metagame
