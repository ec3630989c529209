#pragma once
// One entry of a schedule as remote configuration carries it: the texts of the record, and the
// values parsed from them once the entry is read (dates in "dd.MM.yyyy HH:mm:ss" UTC, the class
// named by `type`).
#include <optional>
#include <string>

#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "foundation/timeprovider/UtcTime.hpp"

namespace kq::lib::schedulables {

class Schedulable {
public:
    std::string id;
    std::string startDateUtc;
    std::string endDateUtc;
    std::string teaserStartDateUtc;  // read only for teaser classes
    std::string teaserEndDateUtc;    // read only for teaser classes
    std::string type;                // full name of the feature class
    std::string data;                // the feature's own settings, handed over unchanged

    timeprovider::UtcTime StartDateUtc{};
    timeprovider::UtcTime EndDateUtc{};
    timeprovider::UtcTime TeaserStartDateUtc{};
    timeprovider::UtcTime TeaserEndDateUtc{};
    std::optional<registry::TypeId> Type;  // none when `type` names no registered class

    const std::string& Id() const { return id; }
    const std::string& Data() const { return data; }

    // Parses the texts read from JSON. An off-pattern date gives false and a message.
    bool AfterRead(const registry::ClassRegistry& registry, std::string& error);
    // Writes the parsed values back into the texts (teaser dates only for teaser classes).
    void BeforeWrite(const registry::ClassRegistry& registry);
};

QB_JSON_RECORD(Schedulable, id, startDateUtc, endDateUtc, teaserStartDateUtc, teaserEndDateUtc, type, data)

}  // namespace kq::lib::schedulables
