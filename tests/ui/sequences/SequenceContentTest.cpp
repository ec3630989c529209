// The shipped sequence configurations: every listed class is a sequence state allowed on that
// panel, listed once, the chain starts with the entry state and ends with the reset or exit state,
// and the states that depend on each other come in order.
#include "tests/ui/sequences/SequenceFixture.hpp"

#include <set>

#include "ui/sequences/SequenceStateClasses.hpp"

namespace {

using namespace seqtest;

// Besides fixing the order, a pair in before also requires both of its classes to be present in
// the file; a class that may be absent must not be named here.
struct Content {
    const char* file;
    SequencePanel panel;
    // Each pair: the first class must come before the second.
    std::vector<std::pair<std::string, std::string>> before;
};

TEST(SequenceContentTest, ShippedConfigurationsFormAValidChainForTheirPanel) {
    kq::lib::registry::ClassRegistry classes;
    // Runs before any file is read, since ReadSequenceElements is handed this registry along with
    // the JSON.
    RegisterSequenceClasses(classes);
    const std::vector<Content> contents = {
        {"VillageFSMSequenceConfiguration", VillagePanel,
         {{"LevelChestUpdateState", "LevelChestUnlockedState"},
          {"LevelChestUnlockedState", "LevelChestRewardsDooberingState"},
          {"ChapterUnlockHideUI", "ChapterUnlockOverviewUpdateState"},
          {"ChapterUnlockOverviewUpdateState", "ChapterUnlockShowUI"},
          {"ChapterUnlockGrulkIntroState", "ChapterUnlockShowUI"},
          {"ChapterUnlockEnvironmentUpdateState", "ChapterUnlockShowUI"},
          {"ChapterUnlockGrulkOutroState", "ChapterUnlockShowUI"},
          {"ChapterUnlockProgressUpdateState", "ChapterUnlockShowUI"},
          {"ResetLevelResultState", "ReturnSequenceExitState"}}},
        {"ChallengeFSMSequenceConfiguration", ChallengesPanel,
         {{"EventUpdateRewardProgressState", "EventCollectRewardState"},
          {"EventCollectRewardState", "ReturnSequenceExitState"},
          {"ResetLevelResultState", "ReturnSequenceExitState"}}},
    };
    for (const Content& content : contents) {
        SCOPED_TRACE(content.file);
        const std::string text = ReadContent(std::string("content/commons_config/") + content.file + ".json");
        // ReadContent returns an empty string for a file it cannot open, so a wrong name stops
        // here and not in the parser. An ASSERT leaves the whole test, so the later files are then
        // not checked.
        ASSERT_FALSE(text.empty());
        const auto json = kq::lib::serialization::Json::parse(text);
        std::vector<VillageFSMSequenceElement> elements;
        ReadSequenceElements(json, elements, classes);
        // Guards order.front() and order.back() below, and leaves room for an entry state and a
        // separate final state.
        ASSERT_GE(elements.size(), 2u);
        std::vector<std::string> order;
        for (const auto& element : elements) {
            SCOPED_TRACE(element.serializedStateType);
            // Must be fatal, because the next line dereferences the optional.
            ASSERT_TRUE(element.StateType().has_value()) << "does not resolve";
            const SequenceStateClass* state = FindSequenceStateClass(*element.StateType());
            ASSERT_NE(state, nullptr);
            EXPECT_TRUE(state->IsChildOf(content.panel)) << "not allowed on this panel";
            // Keeps what follows the last dot: "KQ.QB.UI.Sequences.EventCollectRewardState"
            // becomes "EventCollectRewardState", the form used in the pairs. Without a dot, npos +
            // 1 wraps to 0 and the whole name stays.
            const std::string name = state->FullName.substr(state->FullName.rfind('.') + 1);
            // Counted before the push, so an element does not find itself.
            EXPECT_EQ(std::count(order.begin(), order.end(), name), 0) << "listed twice";
            order.push_back(name);
            EXPECT_GE(element.PreDelay(), 0.0f);
            EXPECT_LE(element.PreDelay(), 1.0f);
            EXPECT_GE(element.PostDelay(), 0.0f);
            EXPECT_LE(element.PostDelay(), 1.0f);
        }
        EXPECT_EQ(order.front(), "ReturnSequenceEntryState");
        EXPECT_TRUE(order.back() == "ReturnSequenceExitState" || order.back() == "ResetLevelResultState") << order.back();
        for (const auto& [first, second] : content.before) {
            const auto a = std::find(order.begin(), order.end(), first);
            const auto b = std::find(order.begin(), order.end(), second);
            // A missing class gives end(), which lies after each real position; without these two
            // checks a missing second class would pass the comparison below.
            ASSERT_NE(a, order.end()) << first;
            ASSERT_NE(b, order.end()) << second;
            EXPECT_LT(a, b) << first << " before " << second;
        }
    }
}

// Covers the class table itself, so a state that no shipped configuration lists is checked too.
// The insert calls return false in .second for a value already in the set, which is how duplicates
// show up.
TEST(SequenceContentTest, EveryStateClassHasOneFullNameAndAPanel) {
    std::set<std::string> names;
    std::set<TypeId> types;
    for (const auto& state : SequenceStateClasses()) {
        SCOPED_TRACE(state.FullName);
        EXPECT_TRUE(names.insert(state.FullName).second);
        EXPECT_TRUE(types.insert(state.Type).second);
        EXPECT_NE(state.CanvasStateParent, 0u);
        // With a start position of 0, rfind can match only at the beginning, so this is a prefix
        // test.
        EXPECT_EQ(state.FullName.rfind("KQ.QB.UI.Sequences.", 0), 0u);
    }
    EXPECT_TRUE(FindSequenceStateClass(kq::lib::registry::TypeIdOf<EventCollectRewardState>())->IsChildOf(ChallengesPanel));
    EXPECT_FALSE(FindSequenceStateClass(kq::lib::registry::TypeIdOf<EventCollectRewardState>())->IsChildOf(VillagePanel));
    // A type that is no sequence state gives a null pointer, so callers have to check before they
    // dereference.
    EXPECT_EQ(FindSequenceStateClass(kq::lib::registry::TypeIdOf<int>()), nullptr);
}

}  // namespace
