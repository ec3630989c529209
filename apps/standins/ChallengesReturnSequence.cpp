/*
 * The constructor does all the work: it wraps the screen, environment and event for the
 * controller, then lets the last level result choose the chain. Members initialise in declaration
 * order, and services_ needs environment_ just as controller_ needs services_, so reordering them
 * in the class would break construction.
 */
#include "apps/standins/ChallengesReturnSequence.hpp"

#include "apps/standins/VillageReturnSequence.hpp"
#include "level/progress/PlayerProgressService.hpp"
#include "level/selection/LevelSelectionService.hpp"
#include "platform/engine/Log.hpp"

namespace kq::standins {

namespace metagame = ::qb::ui::metagame;

// Prices keep the order of the event's rewards; an event without rewards gives an empty list.
std::vector<int> ChallengesReturnSequence::EventAccess::RewardPrices() const {
    std::vector<int> prices;
    for (const auto& reward : event_->Rewards()) prices.push_back(reward.price);
    return prices;
}

ChallengesReturnSequence::ChallengesReturnSequence(metagame::MetagameCanvasController& mainScreen,
                                                   di::Container& container,
                                                   std::shared_ptr<metagame::ICollectionEventData> event)
    : screen_(mainScreen),
      environment_(container.Resolve<metagame::EnvironmentManager>()),
      services_(ReturnSequenceServicesOf(container, environment_)),
      event_(std::move(event)),
      controller_(services_, container.Bus()) {
    auto& progress = container.Resolve<qb::level::PlayerProgressService>();
    auto& selection = container.Resolve<qb::level::LevelSelectionService>();
    // A won level of this event: its result is set and the event is the level selection's provider.
    const auto* eventProvider = dynamic_cast<const qb::level::IFunnelProgressProvider*>(event_.Event());
    // The null test matters: an event that is no funnel provider casts to null, which would
    // otherwise equal a selection with no provider and count as a win.
    const bool wonEventLevel = progress.LevelResultsSignal().has_value() && eventProvider != nullptr &&
                               selection.ProgressProvider() == eventProvider;
    engine::Log::Info(std::string("Challenges: return sequence by the ") + (wonEventLevel ? "win" : "lose") +
                      " builder");
    controller_.SetupActiveEvent(seq::ChallengeViews{screen_, event_, views_, views_, overlay_, views_, views_},
                                 wonEventLevel, &mainScreen);
}

}  // namespace kq::standins
