/*
 * Turns comma-separated item texts into lists and picks the item for each further continue of a
 * level. FromJson reads the record and then runs OnAfterDeserialize, which builds the lists
 * GetItemId chooses from; until then GetItemId finds them unset and returns nothing.
 */
#include "level/config/DesperateBuyConfiguration.hpp"

#include <algorithm>
#include <cctype>

#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter {
namespace {

// True for empty text as well. The unsigned char parameter matters because isspace is undefined
// for negative char values.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Gives one item more than there are commas, empty ones included: "a, b," becomes "a", " b" and
// "".
std::optional<std::vector<std::string>> SplitItems(const std::string& text) {
    if (IsBlank(text)) return std::nullopt;
    std::vector<std::string> items;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        items.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return items;
        start = comma + 1;
    }
}

}  // namespace

void DesperateBuyConfiguration::OnAfterDeserialize() {
    // Blank text leaves the list as it was instead of clearing it.
    if (auto items = SplitItems(extraBubblesItems)) extraBubblesItemsList = std::move(items);
    if (auto items = SplitItems(timeExtenderItems)) timeExtenderItemsList = std::move(items);
}

std::optional<std::string> DesperateBuyConfiguration::GetItemId(DesperateBuyType type,
                                                                 int desperateBuyUsedOnLevel) const {
    const std::optional<std::vector<std::string>>* list = nullptr;
    if (type == DesperateBuyType::ExtraBubbles) list = &extraBubblesItemsList;
    if (type == DesperateBuyType::TimeExtender) list = &timeExtenderItemsList;
    const std::string typeName(engine::EnumNames<DesperateBuyType>::Name(type));
    if (list == nullptr) {
        engine::Log::Warning("No desperate buy configuration for " + typeName + " desperate buy type.");
        return std::nullopt;
    }
    // Must come before the clamp, which needs an upper bound of at least 0.
    if (!list->has_value() || (*list)->empty()) {
        engine::Log::Warning("List of items for " + typeName + " desperate buy type is empty.");
        return std::nullopt;
    }
    const int last = static_cast<int>((*list)->size()) - 1;
    // With three items, 0, 1 and 5 earlier continues pick indexes 0, 1 and 2; a negative count
    // picks the first.
    return (**list)[static_cast<size_t>(std::clamp(desperateBuyUsedOnLevel, 0, last))];
}

std::optional<DesperateBuyConfiguration> DesperateBuyConfiguration::FromJson(std::string_view text) {
    auto configuration = lib::serialization::JsonRecord::FromJson<DesperateBuyConfiguration>(text);
    if (configuration) configuration->OnAfterDeserialize();
    return configuration;
}

}  // namespace kq::qb::bubbleshooter
