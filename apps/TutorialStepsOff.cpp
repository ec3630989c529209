/*
 * Answers each legal notice signal by firing title data that lists the disabled tutorial steps,
 * for as long as the object lives.
 */
#include "apps/TutorialStepsOff.hpp"

#include <nlohmann/json.hpp>

#include "foundation/backend/TitleDataReceivedSignal.hpp"
#include "foundation/legal/ProcessingLegalNoticeSignal.hpp"
#include "ui/popups/FTUEConfiguration.hpp"

namespace kq::apps {

TutorialStepsOff::TutorialStepsOff(di::SignalBus& bus, std::vector<std::string> steps)
    : bus_(bus), steps_(std::move(steps)) {
    bus_.Subscribe<lib::legal::ProcessingLegalNoticeSignal>(static_cast<const void*>(this), [this](const auto&) {
        lib::OrderedMap<std::string, std::string> titleData;
        // The value is JSON text: steps A and B give {"disabledTutorialSteps":["A","B"]}.
        titleData.Set(::qb::ui::popups::FTUEConfiguration::FullName, nlohmann::json{{"disabledTutorialSteps", steps_}}.dump());
        bus_.Fire(lib::backend::TitleDataReceivedSignal(std::move(titleData)));
    });
}

TutorialStepsOff::~TutorialStepsOff() {
    // The handler captures this, so it must leave the bus first. The bus is asked whether it has
    // ended, so it must outlive this object.
    if (!bus_.IsEnded()) bus_.TryUnsubscribe<lib::legal::ProcessingLegalNoticeSignal>(static_cast<const void*>(this));
}

std::vector<std::string> TutorialStepsOff::FirstStartPopups() {
    using ::qb::ui::popups::FtueStepId;
    return {std::string(StepName(FtueStepId::AgeGate)), std::string(StepName(FtueStepId::LegalNotice))};
}

}  // namespace kq::apps
