/*
 * Checks how a configuration is put together from an authored asset, title data and A/B values,
 * and which of these the caller sees. Both kinds of remote data arrive as signals on the bus, and
 * the provider resolves the class names in them through the registry. Title data is applied to a
 * copy that later requests receive, while A/B values are applied anew on each typed request. Asset
 * configurations fall back to the asset bundles; plain ones exist only once title data has brought
 * them.
 */
#include "foundation/configuration/ConfigsProvider.hpp"

#include <gtest/gtest.h>

#include <map>

#include "foundation/assetentities/AssetEntityCollection.hpp"
#include "foundation/backend/TitleDataReceivedSignal.hpp"
#include "foundation/backend/UserABTestDataReceivedSignal.hpp"
#include "foundation/configuration/ABTestConfigsProvider.hpp"
#include "foundation/configuration/ConfigurationClasses.hpp"
#include "foundation/configuration/ConfigurationRegistration.hpp"
#include "foundation/schedulables/ScheduleRegistration.hpp"
#include "foundation/schedulables/SchedulablesConfiguration.hpp"
#include "platform/engine/Log.hpp"
#include "tests/support/ABTestEntries.hpp"

namespace test_config {

using kq::lib::configuration::IAssetConfiguration;
using kq::lib::configuration::IConfiguration;

// The defaults differ from the authored values set in the fixture, so a test can tell whether an
// override started from the asset or from a blank object.
struct TuningConfiguration : IAssetConfiguration {
    int speed = 1;
    std::string label = "default";
    float ratio = 0.5f;
};
QB_JSON_RECORD(TuningConfiguration, speed, label, ratio)

struct OtherConfiguration : IAssetConfiguration {
    int value = 0;
};
QB_JSON_RECORD(OtherConfiguration, value)

struct ScoringConfiguration : IConfiguration {
    // This class derives from IConfiguration directly, which makes it a plain configuration that
    // is never looked up among the assets.
    int points = 0;
};
QB_JSON_RECORD(ScoringConfiguration, points)

struct SomeRule {};

}  // namespace test_config

namespace {

using namespace test_config;
using kq::lib::backend::ABTestConfiguration;
using kq::lib::backend::TitleDataReceivedSignal;
using kq::lib::backend::UserABTestData;
using kq::lib::backend::UserABTestDataReceivedSignal;
using kq::lib::configuration::ABTestConfigsProvider;
using kq::lib::configuration::IAssetSource;

// Full names as they appear in title data and A/B data. They are plain text given at registration
// and need not follow the C++ namespaces.
const char* kTuning = "KQ.Test.Config.TuningConfiguration";
const char* kOther = "KQ.Test.Config.OtherConfiguration";
const char* kScoring = "KQ.QB.BubbleShooter.Score.ScoringConfiguration";

// The asset bundles: authored assets by name; counts the lookups.
struct FakeAssets final : IAssetSource {
    std::map<std::string, std::shared_ptr<IConfiguration>> assets;
    // Lets tests tell a cached answer from a new load.
    int lookups = 0;
    std::shared_ptr<IConfiguration> GetAsset(const std::string& name) override {
        ++lookups;
        const auto it = assets.find(name);
        return it == assets.end() ? nullptr : it->second;
    }
};

// Each test starts with an authored TuningConfiguration of speed 7, no OtherConfiguration asset,
// and no remote data received.
class ConfigsProviderTest : public ::testing::Test {
protected:
    // Classes are registered and signals declared before the provider is built, so both are in
    // place when it starts to use the registry and the bus.
    ConfigsProviderTest() {
        kq::lib::configuration::RegisterConfiguration<TuningConfiguration>(registry, kTuning);
        kq::lib::configuration::RegisterConfiguration<OtherConfiguration>(registry, kOther);
        kq::lib::configuration::RegisterConfiguration<ScoringConfiguration>(registry, kScoring);
        kq::lib::configuration::RegisterFoundationConfigurations(registry);
        registry.RegisterName<SomeRule>("KQ.Test.Rules.SomeRule");
        bus.DeclareSignal<TitleDataReceivedSignal>();
        bus.DeclareSignal<UserABTestDataReceivedSignal>();
        // Ratio is left at its default of 0.5, so it shows whether fields missing from an override
        // keep their value.
        authored->speed = 7;
        authored->label = "authored";
        // Assets are keyed by the short class name, while title data uses the full registered
        // name.
        assets.assets["TuningConfiguration"] = authored;
        provider = std::make_unique<ABTestConfigsProvider>(assets, bus, registry);
    }

    // The tests read the result straight after this call, so they rely on the provider handling
    // the signal before Fire returns.
    void Login(std::initializer_list<std::pair<const std::string, std::string>> titleData) {
        bus.Fire<TitleDataReceivedSignal>(kq::lib::OrderedMap<std::string, std::string>(titleData));
    }
    // Takes a list and not a map, because order and repeated classes matter for A/B entries.
    void ABData(std::vector<std::pair<std::string, std::string>> entries) {
        bus.Fire<UserABTestDataReceivedSignal>(testsupport::ABTestEntries(entries, registry));
    }

    engine::CaptureLogSink log;
    kq::lib::registry::ClassRegistry registry;
    di::SignalBus bus;
    FakeAssets assets;
    std::shared_ptr<TuningConfiguration> authored = std::make_shared<TuningConfiguration>();
    // Declared last so that it is destroyed before the assets, bus and registry it was given.
    std::unique_ptr<ABTestConfigsProvider> provider;
};

// Applies the same override once before and once after the first request. Both must give speed 9
// from the override, label "authored" from the asset and ratio 0.5.
TEST_F(ConfigsProviderTest, AnOverrideGivesTheSameValuesBeforeAndAfterTheFirstRequest) {
    // Arriving before anybody asked: the asset is loaded first and copied.
    Login({{kTuning, R"({"speed":9})"}});
    const auto early = provider->Get<TuningConfiguration>();
    ASSERT_NE(early, nullptr);

    // A new provider has not seen the override, so the asset can be requested before the signal
    // arrives.
    ConfigsProviderTest::provider = std::make_unique<ABTestConfigsProvider>(assets, bus, registry);
    const auto handedOut = provider->Get<TuningConfiguration>();
    // Comparing pointers shows that without overrides the loaded asset itself is handed out, not a
    // copy. Callers therefore share it.
    ASSERT_EQ(handedOut, authored);
    Login({{kTuning, R"({"speed":9})"}});
    const auto late = provider->Get<TuningConfiguration>();

    for (const auto& config : {early, late}) {
        EXPECT_EQ(config->speed, 9);
        EXPECT_EQ(config->label, "authored");
        EXPECT_FLOAT_EQ(config->ratio, 0.5f);
    }
    EXPECT_EQ(authored->speed, 7) << "the cached asset never changes";
    // An override replaces the stored object instead of changing it in place, so a caller must ask
    // again to see the new values.
    EXPECT_EQ(handedOut->speed, 7) << "objects handed out before keep their values";

    // No asset at all: the override starts from a blank object.
    assets.assets.clear();
    // The provider is rebuilt after the assets are emptied, since the old one could still answer
    // from what it has loaded.
    provider = std::make_unique<ABTestConfigsProvider>(assets, bus, registry);
    Login({{kTuning, R"({"speed":9})"}});
    EXPECT_EQ(provider->Get<TuningConfiguration>()->label, "default");
}

// A miss is not cached, so a request made too early does no harm: the same call succeeds once
// title data has arrived.
TEST_F(ConfigsProviderTest, APlainConfigurationIsAbsentUntilTitleDataArrives) {
    EXPECT_EQ(provider->Get<ScoringConfiguration>(), nullptr);
    EXPECT_EQ(provider->Get<ScoringConfiguration>(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u) << "nothing is remembered: each request logs";
    EXPECT_TRUE(log.Contains("Configuration ScoringConfiguration not found.", engine::LogLevel::Error));
    EXPECT_EQ(assets.lookups, 0) << "a plain class is never looked for among the assets";

    Login({{kScoring, R"({"points":250})"}});
    const auto scoring = provider->Get<ScoringConfiguration>();
    ASSERT_NE(scoring, nullptr);
    EXPECT_EQ(scoring->points, 250);
}

// Title data is shared with other uses, so an unknown name, a registered class that is no
// configuration and free text are passed over without a log line. Bad values for a real
// configuration are logged as errors. In no case does one entry stop the others.
TEST_F(ConfigsProviderTest, EntriesThatAreNoConfigurationOrInvalidAreSkippedAndTheRestApply) {
    Login({{"KQ.Nope.MissingConfiguration", R"({"points":1})"},
           {"KQ.Test.Rules.SomeRule", "{}"},
           {"MessageOfTheDay", "Hello"},
           {kTuning, R"({"speed":"fast"})"},
           {kOther, "{not json"},
           {kScoring, R"({"points":3})"}});
    EXPECT_EQ(provider->Get<ScoringConfiguration>()->points, 3);
    // Getting the authored object back shows that a failed read discards the whole copy and does
    // not keep a half-applied one.
    EXPECT_EQ(provider->Get<TuningConfiguration>(), authored) << "the invalid override was not stored";
    // The message names the field that failed, here speed, which was given as text.
    EXPECT_TRUE(log.Contains(std::string("Title data ") + kTuning + " skipped: speed", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains(std::string("Title data ") + kOther + " skipped", engine::LogLevel::Error));
    EXPECT_FALSE(log.Contains("MissingConfiguration"));
    EXPECT_FALSE(log.Contains("SomeRule"));
    EXPECT_FALSE(log.Contains("MessageOfTheDay"));
}

// A/B values are laid over a new copy on each typed request, so the cached object keeps its
// authored values.
TEST_F(ConfigsProviderTest, ABValuesGiveAFreshCopyOfAssetConfigurationsOnTypedRequestsOnly) {
    const auto first = provider->Get<TuningConfiguration>();
    EXPECT_EQ(provider->Get<TuningConfiguration>(), first) << "without A/B data: the cached object";

    Login({{kScoring, R"({"points":3})"}});
    // TuningConfiguration is listed twice. The first entry sets speed 3 and label "b", the second
    // only speed 4, so the result is speed 4 with label "b": entries are merged and do not replace
    // one another.
    ABData({{kTuning, R"({"speed":3,"label":"b"})"}, {kOther, R"({"value":8})"}, {kTuning, R"({"speed":4})"},
            {"KQ.Nope.Gone", "{}"}, {kScoring, R"({"points":99})"}});
    const auto a = provider->Get<TuningConfiguration>();
    const auto b = provider->Get<TuningConfiguration>();
    ASSERT_NE(a, nullptr);
    // Two requests give two objects, so with A/B data present callers must not rely on pointer
    // identity or on sharing changes.
    EXPECT_NE(a, b);
    EXPECT_NE(a, authored);
    for (const auto& copy : {a, b}) {
        EXPECT_EQ(copy->speed, 4) << "entries apply in list order";
        EXPECT_EQ(copy->label, "b");
    }
    EXPECT_EQ(authored->speed, 7);
    // The text is the same asset name the typed request uses, so only the choice of overload turns
    // the A/B values off.
    EXPECT_EQ(provider->Get<TuningConfiguration>("TuningConfiguration"), authored) << "by name: no A/B values";
    // The value 3 comes from title data; the 99 in the A/B data is ignored.
    EXPECT_EQ(provider->Get<ScoringConfiguration>()->points, 3) << "plain classes get no A/B values";
    // Five entries name three known classes: the repeated TuningConfiguration counts once and the
    // unknown name is dropped.
    EXPECT_EQ(provider->UserABTestData()->Classes.size(), 3u) << "the unknown class is left out";

    // Entries for another class change nothing.
    assets.assets["OtherConfiguration"] = std::make_shared<OtherConfiguration>();
    ABData({{kTuning, R"({"speed":5})"}});
    // The earlier A/B data held value 8 for this class. Reading 0 shows that new data replaces the
    // whole set and is not merged into it.
    EXPECT_EQ(provider->Get<OtherConfiguration>()->value, 0);
    EXPECT_EQ(provider->Get<TuningConfiguration>()->speed, 5) << "new A/B data replaces the old";
}

// After Reset, title data has to arrive again before its values count, while A/B values keep
// applying to whatever is loaded next.
TEST_F(ConfigsProviderTest, ResetForgetsAssetsAndOverridesButKeepsABData) {
    ABData({{kTuning, R"({"ratio":2.0})"}});
    Login({{kScoring, R"({"points":3})"}, {kTuning, R"({"speed":9})"}});
    EXPECT_EQ(provider->Get<TuningConfiguration>()->speed, 9);
    // The count is noted before Reset so that exactly one further lookup can be shown.
    const int lookups = assets.lookups;

    provider->Reset();
    const auto reloaded = provider->Get<TuningConfiguration>();
    EXPECT_EQ(assets.lookups, lookups + 1) << "loaded again from the asset bundles";
    // Speed falls back from the override's 9 to the authored 7.
    EXPECT_EQ(reloaded->speed, 7);
    EXPECT_FLOAT_EQ(reloaded->ratio, 2.0f) << "A/B data survives";
    // With its title data forgotten, a plain configuration has nothing to be reloaded from.
    EXPECT_EQ(provider->Get<ScoringConfiguration>(), nullptr);
}

// The two mismatches are treated differently: a wrongly typed asset found while loading counts as
// missing and gives null, but asking for an already stored object as another class throws.
TEST_F(ConfigsProviderTest, ClassesAreCheckedOnLoadAndOnUse) {
    // An asset of another class under the requested name is not found.
    assets.assets["OtherConfiguration"] = std::make_shared<TuningConfiguration>();
    EXPECT_EQ(provider->Get<OtherConfiguration>(), nullptr);
    EXPECT_TRUE(log.Contains("Configuration OtherConfiguration not found.", engine::LogLevel::Error));
    // A stored object of another class is a programming error.
    ASSERT_NE(provider->Get<TuningConfiguration>(), nullptr);
    // Depends on the request just above, which stored a TuningConfiguration under this name.
    EXPECT_THROW(provider->Get<OtherConfiguration>("TuningConfiguration"), std::logic_error);
}

TEST_F(ConfigsProviderTest, TheFoundationClassesComeByTheirNames) {
    using kq::lib::assetentities::AssetEntityCollection;
    using kq::lib::schedulables::ChallengesConfiguration;
    using kq::lib::schedulables::ScheduleClassNames;
    // Requested by an explicit asset name that differs from its class name, so the typed request
    // would not find it.
    auto items = std::make_shared<AssetEntityCollection>();
    items->SetEntitiesList({kq::lib::assetentities::AssetEntity("coins_1")});
    assets.assets["PlayfabItemsAssetEntityCollection"] = items;
    EXPECT_EQ(provider->Get<AssetEntityCollection>("PlayfabItemsAssetEntityCollection"), items);

    // The two schedules differ in the form of their start date: "01.02.2024 10:00:00" is accepted,
    // "2024-02-01" is not.
    Login({{ScheduleClassNames::ChallengesConfiguration,
            R"({"schedule":[{"id":"c1","type":"KQ.QB.BubbleShooter.Challenges.GlitterFeverChallenge",)"
            R"("startDateUtc":"01.02.2024 10:00:00","endDateUtc":"08.02.2024 10:00:00","data":""}]})"},
           {ScheduleClassNames::CollectionEventsSchedule,
            R"({"schedule":[{"id":"e1","startDateUtc":"2024-02-01","endDateUtc":"08.02.2024 10:00:00"}]})"}});
    const auto challenges = provider->Get<ChallengesConfiguration>();
    ASSERT_NE(challenges, nullptr);
    ASSERT_EQ(challenges->Schedule().size(), 1u);
    EXPECT_EQ(challenges->Schedule()[0].Id(), "c1");
    EXPECT_TRUE(challenges->Schedule()[0].Type.has_value());
    // One bad date rejects the whole schedule, not just the entry it stands in.
    EXPECT_EQ(provider->Get<kq::lib::schedulables::CollectionEventsSchedule>(), nullptr) << "an off-pattern date";
    // The log gives both the field and the refused text, so the faulty entry can be found in the
    // title data.
    EXPECT_TRUE(log.Contains("startDateUtc: '2024-02-01'", engine::LogLevel::Error));
}

}  // namespace
