#pragma once
#include "foundation/registry/ClassRegistry.hpp"

namespace kq::lib::schedulables {

// Registers the three schedule configuration classes and the three scheduled feature classes.
void RegisterScheduleClasses(registry::ClassRegistry& registry);

// The full names they are registered under.
struct ScheduleClassNames {
    static constexpr const char* ChallengesConfiguration = "KQ.QB.BubbleShooter.Challenges.ChallengesConfiguration";
    static constexpr const char* CollectionEventsSchedule = "KQ.QB.Events.CollectionEventsSchedule";
    static constexpr const char* ScheduledShopOffersSchedule = "KQ.Lib.Shop.Schedulables.ScheduledShopOffersSchedule";
    static constexpr const char* GlitterFeverChallenge = "KQ.QB.BubbleShooter.Challenges.GlitterFeverChallenge";
    static constexpr const char* CollectionEvent = "KQ.QB.Events.CollectionEvent";
    static constexpr const char* SchedulableOffer = "KQ.Lib.Shop.Schedulables.SchedulableOffer";
};

}  // namespace kq::lib::schedulables
