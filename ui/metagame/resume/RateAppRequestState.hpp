#pragma once
// Asks the player to rate the game: with all input off it opens the rating popup from the main
// screen; when the main screen prepares that edge it keeps the level under the request key, sets
// the popup up and turns input on again; once the popup has gone the state moves on. Without a
// main screen there is nothing to ask from: the error is logged, input comes back on and the
// state moves on.
#include "level/progress/PlayerProgressService.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/ui/Event.hpp"
#include "ui/metagame/resume/GameResumeFlowBaseState.hpp"
#include "ui/metagame/resume/IMetagameStoryboard.hpp"

namespace qb::ui::metagame {

class MetagameCanvasController;

class RateAppRequestState final : public GameResumeFlowBaseState {
public:
    static constexpr const char* TRANSITION_METAGAME_APP_RATING = "Metagame->AppRatingPopup";
    static constexpr const char* NoMainScreenError = "Rate app request: the storyboard has no main screen; no request is made";
    using Inject = di::Deps<di::SignalBus&, kq::qb::level::PlayerProgressService&, IMetagameStoryboard*>;
    RateAppRequestState(di::SignalBus& signalBus, kq::qb::level::PlayerProgressService& playerProgressService,
                        IMetagameStoryboard* storyboard)
        : signalBus_(signalBus), playerProgressService_(playerProgressService), storyboard_(storyboard) {}
    ~RateAppRequestState() override;
    RateAppRequestState(const RateAppRequestState&) = delete;
    RateAppRequestState& operator=(const RateAppRequestState&) = delete;

    void Enter() override;

private:
    void OnPrepareForStoryboardTransition(const storyboard::StoryboardTransition& transition);
    void Unsubscribe();
    void Finish();

    di::SignalBus& signalBus_;
    kq::qb::level::PlayerProgressService& playerProgressService_;
    IMetagameStoryboard* storyboard_;
    engine::ObjectRef<MetagameCanvasController> metagameCanvasController_;
    std::optional<::ui::Event<const storyboard::StoryboardTransition&>::ListenerId> listener_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qb::ui::metagame
