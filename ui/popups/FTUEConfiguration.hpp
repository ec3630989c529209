#pragma once
// The first-time tutorial's settings: the level from which events unlock, the transition animator
// of every tutorial screen and the tutorial steps switched off (title data may override the
// authored "[]" by this class's full name). Authored as the asset "FTUEConfiguration" of the
// common configuration bundle.
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/configuration/ConfigurationRegistration.hpp"
#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "platform/storyboard/TransitionAnimator.hpp"

namespace qb::ui::popups {

// The tutorial steps that remote configuration can switch off; the value's name is the step's
// text name.
enum class FtueStepId : int {
    ftue_init_01 = 0,
    ftue_agegate_01 = 1,
    ftue_agegate_02 = 2,
    ftue_lvl_0001_bs_dialog_01 = 3,
    ftue_lvl_0001_bs_popup_01 = 4,
    ftue_lvl_0002_bs_dialog_01 = 5,
    ftue_lvl_0002_bs_popup_01 = 6,
    ftue_lvl_0003_bs_dialog_01 = 7,
    ftue_lvl_0003_bs_popup_01 = 8,
    ftue_lvl_0004_bs_dialog_01 = 9,
    ftue_lvl_0004_bs_popup_01 = 10,
    ftue_lvl_0005_mg_dialog_01 = 11,
    ftue_lvl_0005_mg_dialog_02 = 12,
    ftue_lvl_0005_mg_dialog_03 = 13,
    ftue_lvl_0005_mg_dialog_04 = 14,
    ftue_lvl_0005_mg_dialog_05_part1 = 15,
    ftue_lvl_0005_mg_dialog_05_part2 = 16,
    ftue_lvl_0005_mg_dialog_06 = 17,
    ftue_lvl_0005_bs_dialog_01 = 18,
    ftue_lvl_0005_bs_popup_01 = 19,
    ftue_lvl_0005_bs_popup_02 = 20,
    ftue_lvl_0008_bs_dialog_01 = 21,
    ftue_lvl_0010_bs_dialog_01 = 22,
    ftue_lvl_0010_bs_popup_01 = 23,
    ftue_lvl_0011_bs_dialog_01 = 24,
    ftue_lvl_0011_bs_popup_01 = 25,
    ftue_lvl_0013_bs_dialog_01 = 26,
    ftue_lvl_0015_mg_dialog_01 = 27,
    ftue_lvl_0015_bs_popup_01 = 28,
    ftue_lvl_0016_bs_popup_01 = 29,
    // The start-up popups' names for their two steps.
    AgeGate = ftue_agegate_01,
    LegalNotice = ftue_agegate_02,
};

// The step's text name ("ftue_lvl_0001_bs_dialog_01"); empty for a value out of range.
std::string_view StepName(FtueStepId step);
// The step of that exact (case-sensitive) name, or none.
std::optional<FtueStepId> StepNamed(std::string_view name);

// The names of the switched-off steps. Read from a JSON array of texts given as text (the authored
// form, "[]") or as the array itself; anything else is logged as an error naming it and switches
// no step off.
class TutorialStepList {
public:
    TutorialStepList() = default;
    TutorialStepList(std::initializer_list<std::string> names) : names_(names) {}
    explicit TutorialStepList(std::vector<std::string> names) : names_(std::move(names)) {}

    // The list a JSON value describes (see above); errors are logged.
    static TutorialStepList FromJson(const nlohmann::ordered_json& value);
    // The list a text holds: empty for a null, empty or white-space text; otherwise the text is
    // read as the array of {"array": <text>}.
    static TutorialStepList FromText(const std::string& text);
    // The list as the authored text, a JSON array.
    std::string ToText() const;

    const std::vector<std::string>& Names() const { return names_; }
    bool Contains(std::string_view name) const;
    bool operator==(const TutorialStepList&) const = default;

private:
    std::vector<std::string> names_;
};

void to_json(nlohmann::json& j, const TutorialStepList& list);
void from_json(const nlohmann::json& j, TutorialStepList& list);

// The vendor every tutorial screen uses: the configuration's animator for every transition.
class FTUETransitioningAnimatorVendor final : public storyboard::IAnimatorVendor {
public:
    explicit FTUETransitioningAnimatorVendor(std::shared_ptr<storyboard::ITransitionAnimator> transitionAnimator)
        : transitionAnimator(std::move(transitionAnimator)) {}
    std::shared_ptr<storyboard::ITransitionAnimator> TransitioningAnimatorForContext(const storyboard::TransitionContext&) override {
        return transitionAnimator;
    }
    std::shared_ptr<storyboard::ITransitionAnimator> transitionAnimator;
};

struct FTUEConfiguration : kq::lib::configuration::IAssetConfiguration {
    static constexpr const char* FullName = "KQ.QB.UI.FTUEConfiguration";

    // The name of the transition animator of every tutorial screen ("" or unknown: the edge's).
    std::string transitionAnimator;
    int eventsUnlockLevel = 14;
    TutorialStepList disabledTutorialSteps;

    bool IsTutorialStepEnabled(const std::string& stepId) const { return !disabledTutorialSteps.Contains(stepId); }
    // False exactly when the step's name is in the list (ordinal, case-sensitive).
    bool IsTutorialStepEnabled(FtueStepId step) const { return !disabledTutorialSteps.Contains(StepName(step)); }
    int EventsUnlockLevel() const { return eventsUnlockLevel; }
    const std::vector<std::string>& DisabledTutorialSteps() const { return disabledTutorialSteps.Names(); }

    // Made on first use over the animator of that name, looked up through the current navigator.
    storyboard::IAnimatorVendor* TransitioningAnimatorVendor() const;

    static void Register(kq::lib::registry::ClassRegistry& registry) {
        kq::lib::configuration::RegisterConfiguration<FTUEConfiguration>(registry, FullName);
    }

private:
    mutable std::shared_ptr<FTUETransitioningAnimatorVendor> vendor_;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(FTUEConfiguration, transitionAnimator, eventsUnlockLevel, disabledTutorialSteps)
QB_JSON_RECORD(FTUEConfiguration, transitionAnimator, eventsUnlockLevel, disabledTutorialSteps)

}  // namespace qb::ui::popups

template <>
struct kq::lib::serialization::JsonCodec<::qb::ui::popups::TutorialStepList> {
    static void Write(Json& j, const ::qb::ui::popups::TutorialStepList& list) { j = list.ToText(); }
    static void Read(const Json& j, ::qb::ui::popups::TutorialStepList& list) { list = ::qb::ui::popups::TutorialStepList::FromJson(j); }
};
