/*
 * Decides whether a rating request is due and splices its state into the metagame machine.
 * IsApplicable only reads progress and preferences, while ModifyGameFlow rewires the transitions
 * without repeating that check. The caller must therefore ask IsApplicable first.
 */
#include "ui/metagame/resume/AppRatingModule.hpp"

#include <memory>

#include "foundation/environment/BuildInfo.hpp"
#include "foundation/fsm/FiniteStateMachine.hpp"
#include "foundation/prefs/PlayerPrefsKeys.hpp"
#include "level/progress/PlayerProgressService.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "ui/metagame/resume/RateAppRequestState.hpp"
#include "ui/metagame/states/PrepareVillageState.hpp"

namespace qb::ui::metagame {

using kq::lib::fsm::Transition;

bool AppRatingModule::IsApplicable() {
    const auto* provider = dynamic_cast<const kq::qb::level::PlayerProgressService*>(levelSelectionService_.ProgressProvider());
    if (provider == nullptr) return false;  // none, or an event's levels
    const int currentLevel = provider->CurrentLevel();
    // With a step of 25 the indices 24, 49 and 74 pass, while 25 gives 26 % 25 = 1 and fails.
    if (currentLevel <= 0 || (currentLevel + 1) % APP_RATE_POPUP_LEVELS_STEP != 0) return false;
    // One key holds the level last asked at or the version rated; neither may match.
    const int stored = prefs::PlayerPrefs::GetInt(kq::lib::PlayerPrefsKeys::LAST_APP_RATE_REQUEST_LEVEL_KEY, 0);
    // The default of 0 cannot match the level, which is above 0 here.
    return stored != currentLevel && stored != kq::lib::BuildInfo::VersionRawNumber;
}

kq::lib::fsm::FiniteStateMachine& AppRatingModule::ModifyGameFlow(kq::lib::fsm::FiniteStateMachine& stateMachine,
                                                                  di::Container& container) {
    PrepareVillageState* prepare = nullptr;
    for (const auto& state : stateMachine.States()) {
        if ((prepare = dynamic_cast<PrepareVillageState*>(state.get())) != nullptr) break;
    }
    // Without a preparation state there is no place to insert the request, so the machine goes
    // back unchanged.
    if (prepare == nullptr) return stateMachine;
    std::shared_ptr<RateAppRequestState> rate = container.Instantiate<RateAppRequestState>();
    stateMachine.AddState(rate);
    // The old exit is copied before it is overwritten: prepare -> X becomes prepare -> rate -> X.
    // Changing prepare first would make the request lead to itself.
    const Transition next = prepare->Finished;
    rate->Finished = Transition(rate.get(), next.To(), next.TransitionMode());
    prepare->Finished = Transition(prepare, rate.get(), next.TransitionMode());
    return stateMachine;
}

}  // namespace qb::ui::metagame
