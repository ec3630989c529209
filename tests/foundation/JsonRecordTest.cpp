// The JSON record layer: field order, enumerations as integers, overwrite-only-named, errors.
#include <gtest/gtest.h>

#include "foundation/files/JsonUtilityHelper.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "platform/engine/Log.hpp"

namespace recordtest {

// The values have gaps, so the integer written can be told from the position in the list: Blue
// must be stored as 7, not 2.
enum class Tint { None = 0, Red = 3, Blue = 7 };

struct Reward {
    std::string id;
    int amount = 0;
};
// C++ cannot list the members of a struct by itself, so the fields the record layer handles are
// named here. A new field has to be added to this list as well.
QB_JSON_RECORD(Reward, id, amount)

struct Chest {
    int zeta = 1;  // declared first: written first, whatever the alphabet says
    std::string name = "chest";
    Tint tint = Tint::None;
    float weight = 0.0f;
    bool locked = false;
    engine::Vector3 position;
    Reward main;
    std::vector<Reward> extras;
    // An empty optional is still written, as null.
    std::optional<int> limit;
};
QB_JSON_RECORD(Chest, zeta, name, tint, weight, locked, position, main, extras, limit)

// Enumerations whose values the record layer checks: by their names, by a declared range, and
// one with an "Unknown" name that keeps whatever a stored file holds.
enum class Shade { Light = 1, Dark = 4 };
// Only the listed values pass, so the gap between 1 and 4 is refused on reading.
QB_ENUM_NAMES(Shade, Light, Dark)
enum class Step : std::int32_t { First = -1, Middle = 0, Last = 2 };
// Checks the bounds only. The value 1 has no name but lies between -1 and 2, so it is accepted.
QB_ENUM_RANGE(Step, First, Last)
enum class Mood { Unknown = 0, Calm = 1 };
QB_ENUM_NAMES(Mood, Unknown, Calm)

struct Swatch {
    Shade shade = Shade::Light;
    std::vector<Step> steps;
    Mood mood = Mood::Calm;
    Reward reward;
};
QB_JSON_RECORD(Swatch, shade, steps, mood, reward)

}  // namespace recordtest

namespace {

using kq::lib::serialization::JsonRecord;
using recordtest::Chest;
using recordtest::Tint;

// Blue appears as 7, the float 0.1f in its short form and -2.0 with its decimal part. Field order
// is part of the expected text, so reordering the record changes what is stored.
TEST(JsonRecord, WritesFieldsInDeclarationOrderWithEnumsAsIntegers) {
    Chest chest;
    chest.tint = Tint::Blue;
    chest.weight = 0.1f;
    chest.position = {1.5f, -2.0f, 0.25f};
    chest.main = {"coins", 50};
    chest.extras = {{"gem", 1}};
    EXPECT_EQ(JsonRecord::ToJson(chest),
              R"({"zeta":1,"name":"chest","tint":7,"weight":0.1,"locked":false,"position":{"x":1.5,"y":-2.0,"z":0.25},)"
              R"("main":{"id":"coins","amount":50},"extras":[{"id":"gem","amount":1}],"limit":null})");
    const auto back = JsonRecord::FromJson<Chest>(JsonRecord::ToJson(chest));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->tint, Tint::Blue);
    // Exact equality is intended: the short text must read back to the very same float.
    EXPECT_EQ(back->weight, 0.1f);
    EXPECT_EQ(back->extras.size(), 1u);
    EXPECT_EQ(back->main.amount, 50);
}

TEST(JsonRecord, ReadingOntoAnObjectOverwritesOnlyTheNamedFields) {
    Chest chest;
    chest.name = "kept";
    chest.tint = Tint::Red;
    chest.main = {"coins", 50};
    chest.extras = {{"a", 1}, {"b", 2}};
    // The input mixes a plain field, a nested record, an unknown key and a list. The unknown key
    // is skipped without failing the read.
    ASSERT_TRUE(JsonRecord::FromJsonOverwrite(R"({"zeta":9,"main":{"amount":75},"unknown":[1,2,3],"extras":[{"id":"c"}]})", chest));
    EXPECT_EQ(chest.zeta, 9);
    EXPECT_EQ(chest.name, "kept");
    EXPECT_EQ(chest.tint, Tint::Red);
    EXPECT_EQ(chest.main.id, "coins");  // the nested record keeps its unnamed field too
    EXPECT_EQ(chest.main.amount, 75);
    ASSERT_EQ(chest.extras.size(), 1u);  // a list is replaced as a whole
    EXPECT_EQ(chest.extras[0].id, "c");
    // The new list element starts from defaults, so its missing amount is 0 and not the 1 of the
    // element it replaces.
    EXPECT_EQ(chest.extras[0].amount, 0);
    // A null nested record or list reads as a default one.
    ASSERT_TRUE(JsonRecord::FromJsonOverwrite(R"({"main":null,"extras":null,"name":null})", chest));
    EXPECT_EQ(chest.main.id, "");
    EXPECT_TRUE(chest.extras.empty());
    EXPECT_EQ(chest.name, "");
}

TEST(JsonRecord, BadInputGivesNoObjectAndALoggedErrorNamingTheField) {
    struct Case { const char* json; const char* logged; };
    // Paths in the messages use dots for nested records and indices in brackets for lists. The
    // value 4294967296 is 2 to the power of 32 and does not fit a 32-bit int, while 1.5 is refused
    // instead of being truncated.
    const Case cases[] = {
        {R"({"zeta":"one"})", "zeta: expected an integer"},
        {R"({"zeta":1.5})", "zeta: expected an integer"},
        {R"({"zeta":4294967296})", "zeta: integer out of range"},
        {R"({"locked":1})", "locked: expected a bool"},
        {R"({"main":{"amount":[]}})", "main.amount: expected an integer"},
        {R"({"extras":[{"id":"a"},{"id":5}]})", "extras[1].id: expected a text"},
        {R"({"position":{"x":"far"}})", "position.x: expected a number"},
        {R"([1,2])", "expected an object"},
        {R"({"zeta":)", "not valid JSON"},
    };
    for (const auto& c : cases) {
        // A new sink for each case, so a message from an earlier one cannot satisfy the check.
        engine::CaptureLogSink log;
        Chest target;
        target.name = "untouched";
        EXPECT_FALSE(JsonRecord::FromJson<Chest>(c.json).has_value()) << c.json;
        EXPECT_FALSE(JsonRecord::FromJsonOverwrite(c.json, target)) << c.json;
        EXPECT_EQ(target.name, "untouched");
        EXPECT_TRUE(log.Contains(c.logged, engine::LogLevel::Error)) << c.json;
        // The second part of the message names the record type being read.
        EXPECT_TRUE(log.Contains("Cannot read Chest")) << c.json;
    }
}

TEST(JsonRecord, AnEnumerationValueOutsideItsNamesOrRangeIsRefusedWithTheFieldPath) {
    using recordtest::Swatch;
    struct Case { const char* json; const char* logged; };
    // Shade refuses what it does not name, Step what lies outside -1 to 2. List elements are
    // checked one by one, and the path gives the index of the offending one.
    const Case refused[] = {
        {R"({"shade":2})", "shade: unknown enumeration value 2"},
        {R"({"shade":-7})", "shade: unknown enumeration value -7"},
        {R"({"steps":[0,3]})", "steps[1]: unknown enumeration value 3"},
        {R"({"steps":[-2]})", "steps[0]: unknown enumeration value -2"},
    };
    for (const auto& c : refused) {
        engine::CaptureLogSink log;
        EXPECT_FALSE(JsonRecord::FromJson<Swatch>(c.json).has_value()) << c.json;
        EXPECT_TRUE(log.Contains(c.logged, engine::LogLevel::Error)) << c.json;
    }
    // All accepted kinds in one text: 4 by its name, 1 by the range although it has no name, and
    // 99 because Mood has an Unknown name.
    const auto read = JsonRecord::FromJson<Swatch>(R"({"shade":4,"steps":[-1,0,1,2],"mood":99})");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->shade, recordtest::Shade::Dark);
    EXPECT_EQ(read->steps, (std::vector<recordtest::Step>{recordtest::Step::First, recordtest::Step::Middle,
                                                          static_cast<recordtest::Step>(1), recordtest::Step::Last}));
    EXPECT_EQ(static_cast<int>(read->mood), 99) << "an enumeration with an Unknown name keeps values it does not name";
}

// Null at the top is treated as an error, unlike a null member, because there is no enclosing
// record to supply defaults.
TEST(JsonRecord, ARecordReadFromTheTopOfATextMustBeAnObject) {
    using recordtest::Swatch;
    for (const char* json : {"null", "3", R"("text")", "true"}) {
        engine::CaptureLogSink log;
        Swatch target;
        // Dark differs from the default Light, so a target reset by the failed read would be
        // noticed.
        target.shade = recordtest::Shade::Dark;
        EXPECT_FALSE(JsonRecord::FromJson<Swatch>(json).has_value()) << json;
        EXPECT_FALSE(JsonRecord::FromJsonOverwrite(json, target)) << json;
        EXPECT_EQ(target.shade, recordtest::Shade::Dark);
        EXPECT_TRUE(log.Contains("Cannot read Swatch: expected an object", engine::LogLevel::Error)) << json;
    }
    // Inside a record a null member still reads as the member's defaults.
    const auto nested = JsonRecord::FromJson<Swatch>(R"({"reward":null})");
    ASSERT_TRUE(nested.has_value());
    EXPECT_EQ(nested->reward.amount, 0);
}

TEST(JsonRecord, DeepCopyIsIndependent) {
    Chest chest;
    chest.extras = {{"a", 1}};
    Chest copy = JsonRecord::DeepCopy(chest);
    // Changing a list element would show through in the original if the two shared storage.
    copy.extras[0].amount = 99;
    EXPECT_EQ(chest.extras[0].amount, 1);
    // Comparing the texts covers all listed fields at once without needing a comparison operator
    // for Chest.
    EXPECT_EQ(JsonRecord::ToJson(JsonRecord::DeepCopy(chest)), JsonRecord::ToJson(chest));
}

TEST(JsonUtilityHelper, ArraysThroughTheWrapper) {
    // A bare list is not a record, so it is stored as the single member "array" of an object.
    EXPECT_EQ(kq::lib::JsonUtilityHelper::ArrayToJson(std::vector<int>{1, 2}), R"({"array":[1,2]})");
    EXPECT_EQ(kq::lib::JsonUtilityHelper::ArrayFromJson<int>(R"({"array":[1,2]})"), (std::vector<int>{1, 2}));
    EXPECT_EQ(kq::lib::JsonUtilityHelper::ArrayToJson(std::vector<Tint>{Tint::Red, Tint::Blue}), R"({"array":[3,7]})");
    EXPECT_EQ(kq::lib::JsonUtilityHelper::ArrayFromJson<std::string>(R"({"array": ["a","b"]})"),
              (std::vector<std::string>{"a", "b"}));
    // An empty list is a valid result and differs from having no result.
    EXPECT_EQ(kq::lib::JsonUtilityHelper::ArrayFromJson<int>(R"({"array":[]})"), std::vector<int>{});
    // These cover a bare list, a missing or misnamed member, a member that is no list, invalid
    // JSON and a correct wrapper holding elements of the wrong type. Null is refused here,
    // although a null list inside a record reads as empty.
    const char* notWrappers[] = {"[1,2]", "{}", R"({"arr":[1]})", R"({"array":5})", R"({"array":null})", "oops",
                                 R"({"array":["x"]})"};
    for (const char* text : notWrappers) {
        engine::CaptureLogSink log;
        EXPECT_FALSE(kq::lib::JsonUtilityHelper::ArrayFromJson<int>(text).has_value()) << text;
        // Exactly one error per failure, so the wrapper must not log again on top of the record
        // layer.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << text;
    }
}

}  // namespace
