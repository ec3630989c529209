#pragma once
// The view states several kinds share: placing a view on its cell (InitState, the base of every
// kind's init state), resting in the rack or the launcher, the launcher slot, the shot's flight,
// the rotator move, the drop, the pop, the end-of-level launch of a leftover launcher bubble,
// hiding the renderer, the colour change and the character power's arrival.
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/grid/IGridManager.hpp"
#include "foundation/engine/LayerUtils.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "level/config/BubbleColorConfiguration.hpp"
#include "level/score/ScoringConfiguration.hpp"
#include "level/shot/EntityShotModel.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/Tween.hpp"
#include "presentation/scene/Clip.hpp"
#include "presentation/views/EntityViewBehaviour.hpp"
#include "presentation/views/EntityViewState.hpp"
#include "presentation/views/IEntityViewEffects.hpp"

namespace kq::qb::bubbleshooter::views::general {

// Flight speed of a shot bubble, world units per second.
inline constexpr float ShotFlightSpeed = 50.0f;

// Places the view at its entity's cell (an entity without a position: cell (0, 0)).
class InitState : public EntityViewState, public ITransitionFromAnyState {
public:
    using Inject = di::Deps<lib::rack::IGridManager&>;
    explicit InitState(lib::rack::IGridManager& gridManager) : gridManager_(gridManager) {}
    void Enter() override;

protected:
    lib::rack::IGridManager& gridManager_;
};

// The cell's position, then the kind's TIdle state (the kinds' init states derive from it).
template <class TIdle>
class InitThenIdle : public InitState {
public:
    using InitState::InitState;
    void Enter() override {
        InitState::Enter();
        View().template TransitionTo<TIdle>();
    }
};

// Resting in the rack.
class IdleState final : public EntityViewState {};
// Resting in a launcher slot.
class HopperIdleState final : public EntityViewState {};

class HopperInitState final : public EntityViewState {
public:
    struct Payload {
        engine::Vector3 Position{};
        engine::Transform* Parent = nullptr;
    };
    // Under the slot's parent at the slot, without its idle wobble, on the launcher's layer.
    void Enter() override;
};

// Shared ownership of itself keeps the state alive through its landing, which may release the view
// (and drop its machine) before the landing's last steps run.
class ShotState : public EntityViewState, public std::enable_shared_from_this<ShotState> {
public:
    struct Payload {
        lib::bubbleshooter::EntityShotModel EntityShotModel;
        engine::Transform* Parent = nullptr;
    };
    using Inject = di::Deps<di::SignalBus&, lib::rack::IGridManager&>;
    ShotState(di::SignalBus& signalBus, lib::rack::IGridManager& hexGridService)
        : signalBus_(signalBus), hexGridService_(hexGridService) {}

    // Throws std::bad_any_cast on a payload that is not a Payload.
    void Enter() override;
    void Leave() override;

    // Seconds each leg of a flight from `from` through the points takes at ShotFlightSpeed.
    static std::vector<float> LegDurations(engine::Vector3 from, const std::vector<engine::Vector3>& positions);

protected:
    // At the flight's end: the rack's layer, the release of a targeted power-up's view, then
    // BubbleHitRackSignal. Runs even when the machine has left this state meanwhile.
    virtual void DoOnComplete(const lib::bubbleshooter::EntityShotModel& model, engine::Vector3 hitPosition);

    di::SignalBus& signalBus_;
    lib::rack::IGridManager& hexGridService_;

private:
    void FlyOnWayPoints(const lib::bubbleshooter::EntityShotModel& model);
};

class PositionChangedState final : public EntityViewState, public di::IDisposable {
public:
    struct Payload {
        float Duration = 0.0f;
        tween::Ease Ease = tween::Ease::Linear;
    };
    using Inject = di::Deps<lib::rack::IGridManager&>;
    explicit PositionChangedState(lib::rack::IGridManager& hexGridService) : hexGridService_(hexGridService) {}

    // Tweens the view to its entity's (new) cell, then pops back.
    void Enter() override;
    // Both stop the move where the view stands.
    void Leave() override;
    void Dispose() override;

    const std::string& TweenId() const { return tweenId_; }

private:
    void KillMove();
    lib::rack::IGridManager& hexGridService_;
    std::string tweenId_;
    tween::Tween move_;
};

// Falls (collider off), bursts, then asks for the view's release.
class ColoredDropState final : public EntityViewState, public ITransitionFromAnyState {
public:
    using Inject = di::Deps<IEntityViewEffects&, di::SignalBus&>;
    ColoredDropState(IEntityViewEffects& vfxService, di::SignalBus& signalBus) : vfxService_(vfxService), signalBus_(signalBus) {}
    void Enter() override;

private:
    IEntityViewEffects& vfxService_;
    di::SignalBus& signalBus_;
};

// Pop and burst where the view stands, then the release, all at once.
class PopState final : public EntityViewState, public ITransitionFromAnyState {
public:
    using Inject = di::Deps<IEntityViewEffects&, di::SignalBus&>;
    PopState(IEntityViewEffects& vfxService, di::SignalBus& signalBus) : vfxService_(vfxService), signalBus_(signalBus) {}
    void Enter() override;

private:
    IEntityViewEffects& vfxService_;
    di::SignalBus& signalBus_;
};

// A leftover launcher bubble flies out; at the end pop, burst, its bonus score and the release.
class RemainingInHopperLaunchState final : public EntityViewState {
public:
    using Inject = di::Deps<IEntityViewEffects&, di::SignalBus&, lib::configuration::ConfigsProvider&>;
    RemainingInHopperLaunchState(IEntityViewEffects& vfxService, di::SignalBus& signalBus,
                                 lib::configuration::ConfigsProvider& configsProvider);
    void Enter() override;

private:
    IEntityViewEffects& vfxService_;
    di::SignalBus& signalBus_;
    std::shared_ptr<score::ScoringConfiguration> scoringConfiguration_;
};

// Hides the mesh renderer and pops back (a fresh rainbow bubble waits for its power to show).
class DisableRendererState final : public EntityViewState, public ITransitionFromAnyState, public ITransitionToAnyState {
public:
    void Enter() override;
};

// Shows the entity's current colour at once and pops back.
class ColorChangedState final : public EntityViewState, public ITransitionFromAnyState, public ITransitionToAnyState {
public:
    explicit ColorChangedState(BubbleColorConfigurationCollection bubbleColorConfigurationCollection)
        : bubbleColorConfigurationCollection_(std::move(bubbleColorConfigurationCollection)) {}
    void Enter() override;

private:
    BubbleColorConfigurationCollection bubbleColorConfigurationCollection_;
};

// The character power flies in; pops back once it exists, hides the plain bubble once it shows.
class AddGrulkPowerState final : public EntityViewState, public ITransitionFromAnyState, public ITransitionToAnyState {
public:
    using Inject = di::Deps<IEntityViewEffects&>;
    explicit AddGrulkPowerState(IEntityViewEffects& vfxService) : vfxService_(vfxService) {}
    void Enter() override;

private:
    IEntityViewEffects& vfxService_;
};

// Helpers the kinds share.
// Puts the view's object and its direct children on the game's layer (Default where the game's
// layers are not registered).
void ChangeViewLayer(EntityViewBehaviour& view, lib::utils::LayerUtils::Layers layer);
// "_OverlayOpacity": how much of the overlay texture ("_OverlayTex") a bubble shows.
int OverlayOpacityProperty();
// The coloured bubble's palette colours of the colour (when the palette has them) and the overlay,
// shown fully when there is one and not at all otherwise; then applies the block.
void ShowColorAndOverlay(EntityViewBehaviour& view, lib::configuration::ConfigsProvider* provider, lib::rack::BubbleColor color,
                         const std::optional<std::string>& overlay);
// Sets the overlay texture and shows it fully (the power-ups' init).
void ShowOverlay(EntityViewBehaviour& view, const std::string& texture);
// Fires DestroyViewSignal for the entity, when it is set.
void FireDestroyView(di::SignalBus& bus, const lib::rack::HexCellEntityPtr& entity);
// Plays the clip on the view's property block and applies the block; onComplete (may be empty)
// runs when the clip ends, unless a later clip replaced it. No clip (a lookup in an empty clip
// list) plays nothing and completes at once.
void PlayClip(EntityViewBehaviour& view, const Clip* clip, std::function<void()> onComplete = {});
// Plays the clip and, when it ends, asks the view for TState.
template <class TState>
void PlayClipThen(EntityViewBehaviour& view, const Clip* clip) {
    EntityViewBehaviour* target = &view;
    PlayClip(view, clip, [target] { target->TransitionTo<TState>(); });
}
// The state's configuration as the kind's class; null when it is another.
template <class T>
const T* ConfigAs(const EntityViewState& state) {
    return dynamic_cast<const T*>(state.Config());
}
// The coloured bubble's palette from the view configurations (kept alive by the handle); null
// without a provider, a collection or a coloured bubble entry.
std::shared_ptr<const BubbleColorConfigurationCollection> ColoredBubblePalette(lib::configuration::ConfigsProvider* provider);

}  // namespace kq::qb::bubbleshooter::views::general
