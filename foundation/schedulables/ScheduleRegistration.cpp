/*
 * Binds the schedule configuration classes and two scheduled feature classes to their full names
 * in the class registry. The configuration classes share one template, so they are read and
 * written the same way: the JSON list first becomes plain Schedulable entries, then a second pass
 * lets each entry resolve its texts with the registry, and only a complete list reaches the
 * instance. Writing runs the other way on a copy. A value that cannot be read comes back as false
 * with a text that names its place in the list.
 */
#include "foundation/schedulables/ScheduleRegistration.hpp"

#include "foundation/schedulables/SchedulableClasses.hpp"
#include "foundation/schedulables/SchedulablesConfiguration.hpp"
#include "foundation/schedulables/standins/CollectionEvent.hpp"
#include "foundation/schedulables/standins/GlitterFeverChallenge.hpp"

namespace kq::lib::schedulables {

namespace {

// The binding of a schedule class: `schedule` read entry by entry, each entry's dates and class
// parsed; one off-pattern date makes the whole configuration unreadable.
template <class T>
registry::ClassBinding<configuration::IConfiguration> ScheduleBinding() {
    registry::ClassBinding<configuration::IConfiguration> binding;
    // Read and Write cast the instance to T without a check, so a binding must only be used with
    // objects of the T that Create makes.
    binding.Create = [] { return std::make_shared<T>(); };
    binding.Read = [](const serialization::Json& data, configuration::IConfiguration& instance,
                      const registry::ClassRegistry& classes, std::string& error) {
        if (!data.is_object()) {
            error = std::string("expected an object, found ") + data.type_name();
            return false;
        }
        auto& target = static_cast<T&>(instance);
        const auto it = data.find("schedule");
        if (it == data.end()) return true;  // a missing member keeps the field
        // Filled aside and moved into the target at the very end, so a failure in any entry leaves
        // the instance's old schedule in place.
        std::vector<Schedulable> schedule;
        try {
            serialization::JsonCodec<std::vector<Schedulable>>::Read(*it, schedule);
        } catch (const serialization::JsonReadError& e) {
            // The path starts with the index, as in "schedule[2].name: ...", and is empty when the
            // value itself is not a list, which gives "schedule: expected a list, ...".
            error = "schedule" + e.Path() + ": " + e.what();
            return false;
        }
        for (std::size_t i = 0; i < schedule.size(); ++i) {
            std::string entryError;
            if (!schedule[i].AfterRead(classes, entryError)) {
                error = "schedule[" + std::to_string(i) + "]." + entryError;
                return false;
            }
        }
        target.schedule = std::move(schedule);
        return true;
    };
    binding.Write = [](const configuration::IConfiguration& instance, serialization::Json& data,
                       const registry::ClassRegistry& classes) {
        // BeforeWrite works on the entries themselves and the instance is const, so the list is
        // copied first.
        std::vector<Schedulable> schedule = static_cast<const T&>(instance).schedule;
        for (auto& entry : schedule) entry.BeforeWrite(classes);
        serialization::JsonCodec<std::vector<Schedulable>>::Write(data["schedule"], schedule);
    };
    return binding;
}

}  // namespace

void RegisterScheduleClasses(registry::ClassRegistry& registry) {
    using Names = ScheduleClassNames;
    using configuration::IConfiguration;
    registry.Register<ChallengesConfiguration, IConfiguration>(Names::ChallengesConfiguration,
                                                              ScheduleBinding<ChallengesConfiguration>());
    registry.Register<CollectionEventsSchedule, IConfiguration>(Names::CollectionEventsSchedule,
                                                               ScheduleBinding<CollectionEventsSchedule>());
    registry.Register<ScheduledShopOffersSchedule, IConfiguration>(Names::ScheduledShopOffersSchedule,
                                                                  ScheduleBinding<ScheduledShopOffersSchedule>());
    SchedulableClasses::Register<qb::bubbleshooter::challenges::GlitterFeverChallenge>(registry,
                                                                                      Names::GlitterFeverChallenge);
    SchedulableClasses::Register<qb::events::CollectionEvent>(registry, Names::CollectionEvent);
    // The shop's offer class lives with the shop, which registers it under Names::SchedulableOffer.
}

}  // namespace kq::lib::schedulables
