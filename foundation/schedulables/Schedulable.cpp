/*
 * Converts a schedule entry between its JSON texts and typed values. AfterRead resolves the class
 * first, because the class decides whether teaser dates are parsed, and BeforeWrite makes the same
 * choice on the way back. That choice rests on the SchedulableClasses table, so a class must be
 * registered there before its entries are read.
 */
#include "foundation/schedulables/Schedulable.hpp"

#include "foundation/schedulables/SchedulableClasses.hpp"
#include "foundation/text/Date.hpp"

namespace kq::lib::schedulables {
namespace {

// Assigns `out` only on success; a bad text leaves the earlier value and puts the field name in
// the error.
bool ParseDate(const std::string& text, const char* field, timeprovider::UtcTime& out, std::string& error) {
    const auto parsed = Date::Parse(text);
    if (!parsed) {
        error = std::string(field) + ": '" + text + "' is not a date of the form " + Date::Format;
        return false;
    }
    out = timeprovider::UtcTime(*parsed);
    return true;
}

// Fractions of a second are rounded down, so 12:00:05.9 is written as 12:00:05.
std::string DateText(timeprovider::UtcTime time) { return Date::ToString(std::chrono::floor<std::chrono::seconds>(time)); }

bool IsTeaserClass(const std::optional<registry::TypeId>& type) {
    if (!type) return false;
    const auto* info = SchedulableClasses::Find(*type);
    return info != nullptr && info->IsTeaser;
}

}  // namespace

bool Schedulable::AfterRead(const registry::ClassRegistry& registry, std::string& error) {
    Type = registry.Resolve(type);
    if (!ParseDate(startDateUtc, "startDateUtc", StartDateUtc, error)) return false;
    if (!ParseDate(endDateUtc, "endDateUtc", EndDateUtc, error)) return false;
    if (IsTeaserClass(Type)) {
        if (!ParseDate(teaserStartDateUtc, "teaserStartDateUtc", TeaserStartDateUtc, error)) return false;
        if (!ParseDate(teaserEndDateUtc, "teaserEndDateUtc", TeaserEndDateUtc, error)) return false;
    }
    return true;
}

void Schedulable::BeforeWrite(const registry::ClassRegistry& registry) {
    startDateUtc = DateText(StartDateUtc);
    endDateUtc = DateText(EndDateUtc);
    if (IsTeaserClass(Type)) {
        teaserStartDateUtc = DateText(TeaserStartDateUtc);
        teaserEndDateUtc = DateText(TeaserEndDateUtc);
    }
    const std::string* name = Type ? registry.NameOf(*Type) : nullptr;
    // With no resolved class the text stays as read, so an unknown name survives reading and
    // writing.
    if (name != nullptr) type = *name;
}

}  // namespace kq::lib::schedulables
