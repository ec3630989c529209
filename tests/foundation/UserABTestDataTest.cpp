/*
 * Checks which A/B test entries change a configuration object, and in what order. The fixture
 * registers a base and a derived configuration class by name, and Data turns pairs of class name
 * and JSON into UserABTestData. ApplyToConfig then has to match those names against both the
 * requested type and the object's run-time class.
 */
#include <gtest/gtest.h>

#include "foundation/backend/UserABTestData.hpp"
#include "foundation/configuration/ConfigurationRegistration.hpp"
#include "platform/engine/Log.hpp"
#include "tests/support/ABTestEntries.hpp"

namespace ab_test_config {

struct BaseTuning : kq::lib::configuration::IConfiguration {
    int speed = 1;
    int size = 1;
};
QB_JSON_RECORD(BaseTuning, speed, size)

struct DerivedTuning : BaseTuning {
    int extra = 0;
};
// The inherited fields are listed again, so an entry for the derived class can set them as well.
QB_JSON_RECORD(DerivedTuning, speed, size, extra)

}  // namespace ab_test_config

namespace {
using namespace ab_test_config;
using kq::lib::backend::UserABTestData;
using kq::lib::registry::TypeIdOf;

class UserABTestDataTest : public ::testing::Test {
protected:
    UserABTestDataTest() {
        // These names are what the entries refer to, so the two must match exactly.
        kq::lib::configuration::RegisterConfiguration<BaseTuning>(registry, "KQ.Test.BaseTuning");
        kq::lib::configuration::RegisterConfiguration<DerivedTuning>(registry, "KQ.Test.DerivedTuning");
    }
    UserABTestData Data(const std::vector<std::pair<std::string, std::string>>& entries) {
        return testsupport::ABTestEntries(entries, registry);
    }

    engine::CaptureLogSink log;
    kq::lib::registry::ClassRegistry registry;
};

TEST_F(UserABTestDataTest, ThroughABaseClassOnlyEntriesNamingTheRunTimeClassApplyAndOnlyWhenTheBaseIsNamed) {
    DerivedTuning config;
    const auto derivedOnly = Data({{"KQ.Test.DerivedTuning", R"({"speed":5})"}});
    derivedOnly.ApplyToConfig(TypeIdOf<BaseTuning>(), config, registry);
    EXPECT_EQ(config.speed, 1) << "the base class is named by no entry";

    // The config still holds its defaults, since the first call changed nothing. Naming the base
    // now lets the call through, but only the derived entry's values are applied.
    const auto both = Data({{"KQ.Test.BaseTuning", R"({"size":9})"}, {"KQ.Test.DerivedTuning", R"({"speed":5})"}});
    both.ApplyToConfig(TypeIdOf<BaseTuning>(), config, registry);
    EXPECT_EQ(config.speed, 5) << "the entry naming the run-time class applies";
    EXPECT_EQ(config.size, 1) << "the entry naming the base class is not the object's class";

    BaseTuning base;
    both.ApplyToConfig(TypeIdOf<BaseTuning>(), base, registry);
    EXPECT_EQ(base.size, 9);
    EXPECT_EQ(base.speed, 1);
}

TEST_F(UserABTestDataTest, TwoEntriesForOneClassApplyInListOrder) {
    DerivedTuning config;
    const auto data = Data({{"KQ.Test.DerivedTuning", R"({"speed":5,"extra":2})"},
                            {"KQ.Test.DerivedTuning", R"({"speed":8})"},
                            {"KQ.Test.NoSuchClass", R"({"speed":99})"}});
    // The two entries for one class share a single element, and the unregistered name adds none.
    EXPECT_EQ(data.Classes.size(), 1u);
    // Speed goes from 1 to 5 and then 8, while extra goes from 0 to 2 and stays.
    data.ApplyToConfig(TypeIdOf<DerivedTuning>(), config, registry);
    EXPECT_EQ(config.speed, 8) << "the second entry's value wins";
    EXPECT_EQ(config.extra, 2) << "a field only the first names keeps its value";
    EXPECT_EQ(config.size, 1);
}

}  // namespace
