/*
 * Translates tutorial steps to their names and back, reads the list of switched-off steps and
 * supplies the tutorial screens' animator vendor. Both JSON readers end in FromJson, which passes
 * a string on to FromText and takes an array directly. Writing goes through ToText, so the list is
 * stored as a string that itself holds a JSON array. Names are not checked against the known
 * steps; an unknown one simply matches none.
 */
#include "ui/popups/FTUEConfiguration.hpp"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/engine/Log.hpp"
#include "platform/storyboard/Navigator.hpp"

namespace qb::ui::popups {

namespace {

// The order must follow the values of FtueStepId, because StepName indexes with the value and
// StepNamed casts the index back: "ftue_agegate_01" stands at index 1 and has value 1.
constexpr std::array<std::string_view, 30> kStepNames = {
    "ftue_init_01",
    "ftue_agegate_01",
    "ftue_agegate_02",
    "ftue_lvl_0001_bs_dialog_01",
    "ftue_lvl_0001_bs_popup_01",
    "ftue_lvl_0002_bs_dialog_01",
    "ftue_lvl_0002_bs_popup_01",
    "ftue_lvl_0003_bs_dialog_01",
    "ftue_lvl_0003_bs_popup_01",
    "ftue_lvl_0004_bs_dialog_01",
    "ftue_lvl_0004_bs_popup_01",
    "ftue_lvl_0005_mg_dialog_01",
    "ftue_lvl_0005_mg_dialog_02",
    "ftue_lvl_0005_mg_dialog_03",
    "ftue_lvl_0005_mg_dialog_04",
    "ftue_lvl_0005_mg_dialog_05_part1",
    "ftue_lvl_0005_mg_dialog_05_part2",
    "ftue_lvl_0005_mg_dialog_06",
    "ftue_lvl_0005_bs_dialog_01",
    "ftue_lvl_0005_bs_popup_01",
    "ftue_lvl_0005_bs_popup_02",
    "ftue_lvl_0008_bs_dialog_01",
    "ftue_lvl_0010_bs_dialog_01",
    "ftue_lvl_0010_bs_popup_01",
    "ftue_lvl_0011_bs_dialog_01",
    "ftue_lvl_0011_bs_popup_01",
    "ftue_lvl_0013_bs_dialog_01",
    "ftue_lvl_0015_mg_dialog_01",
    "ftue_lvl_0015_bs_popup_01",
    "ftue_lvl_0016_bs_popup_01",
};

constexpr const char* kNotAnArray = "FTUEConfiguration: disabledTutorialSteps is not a JSON array of texts, every tutorial step stays enabled: ";

bool IsBlank(const std::string& text) {
    // Takes unsigned char because std::isspace is undefined for negative values. An empty text
    // counts as blank.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// The names of an array whose elements are all texts, or none.
std::optional<std::vector<std::string>> NamesOf(const nlohmann::ordered_json& array) {
    if (!array.is_array()) return std::nullopt;
    std::vector<std::string> names;
    for (const auto& element : array) {
        // One element that is not a text rejects the whole array: ["ftue_init_01", 3] gives none,
        // whereas [] gives an empty list.
        if (!element.is_string()) return std::nullopt;
        names.push_back(element.get<std::string>());
    }
    return names;
}

}  // namespace

std::string_view StepName(FtueStepId step) {
    const int index = static_cast<int>(step);
    // An enum can hold any int through a cast, so -1 and 30 both give an empty name here.
    if (index < 0 || index >= static_cast<int>(kStepNames.size())) return {};
    return kStepNames[static_cast<size_t>(index)];
}

std::optional<FtueStepId> StepNamed(std::string_view name) {
    for (size_t i = 0; i < kStepNames.size(); ++i) {
        if (kStepNames[i] == name) return static_cast<FtueStepId>(i);
    }
    return std::nullopt;
}

TutorialStepList TutorialStepList::FromText(const std::string& text) {
    if (IsBlank(text)) return {};
    // The authored text is an array; wrapped in an object it reads like any record's list.
    const auto wrapped = nlohmann::ordered_json::parse("{\"array\": " + text + "}", nullptr, false);
    // The parse runs with exceptions turned off, so malformed text arrives as a discarded value
    // and falls through to the log line.
    if (!wrapped.is_discarded()) {
        if (auto names = NamesOf(wrapped["array"])) return TutorialStepList(std::move(*names));
    }
    engine::Log::Error(std::string(kNotAnArray) + text);
    return {};
}

TutorialStepList TutorialStepList::FromJson(const nlohmann::ordered_json& value) {
    if (value.is_null()) return {};
    if (value.is_string()) return FromText(value.get<std::string>());
    if (auto names = NamesOf(value)) return TutorialStepList(std::move(*names));
    engine::Log::Error(std::string(kNotAnArray) + value.dump());
    return {};
}

std::string TutorialStepList::ToText() const { return nlohmann::ordered_json(names_).dump(); }

bool TutorialStepList::Contains(std::string_view name) const {
    return std::find(names_.begin(), names_.end(), name) != names_.end();
}

void to_json(nlohmann::json& j, const TutorialStepList& list) { j = list.ToText(); }

void from_json(const nlohmann::json& j, TutorialStepList& list) {
    // Goes through text because FromJson takes the ordered JSON type and j is the unordered one.
    list = TutorialStepList::FromJson(nlohmann::ordered_json::parse(j.dump()));
}

storyboard::IAnimatorVendor* FTUEConfiguration::TransitioningAnimatorVendor() const {
    // The animator is looked up only on the first call and then kept, even if none was found;
    // changing transitionAnimator afterwards has no effect on the vendor.
    if (vendor_ == nullptr) {
        std::shared_ptr<storyboard::ITransitionAnimator> animator;
        if (auto* navigator = storyboard::Navigator::Current(); navigator != nullptr && !transitionAnimator.empty())
            animator = navigator->FindAnimator(transitionAnimator);
        vendor_ = std::make_shared<FTUETransitioningAnimatorVendor>(std::move(animator));
    }
    // The pointer is owned by vendor_, so callers must not delete it or use it after the
    // configuration and its copies are gone.
    return vendor_.get();
}

}  // namespace qb::ui::popups
