// Reading level files: defaults of missing members and records, difficulty fallback, component data.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "board/components/BubbleColorComponent.hpp"
#include "board/components/RackComponentRegistration.hpp"
#include "board/components/tags/ColoredBubbleTag.hpp"
#include "board/levelfile/LevelModel.hpp"
#include "platform/engine/Log.hpp"

using kq::lib::rack::BubbleColor;
using kq::qb::level::EntityComponentModel;
using kq::qb::level::LevelDifficulty;
using kq::qb::level::LevelModel;

namespace {

// A small level: two entities, colours, seeds, no launcher, time or difficulty records.
const char* const kSmallLevel = R"({
  "Id": "level_001", "Name": "First", "Difficulty": 1, "RowCount": 4,
  "AvailableColors": [1, 3, 5],
  "GameModeModel": {"GameModeType": 2},
  "RackEntities": [
    {"ComponentModels": [
       {"ComponentType": "KQ.Lib.Rack.Components.BubbleColorComponent", "ComponentData": "{\"color\":-1}"},
       {"ComponentType": "KQ.Lib.Rack.Components.Tags.ColoredBubbleTag", "ComponentData": "{}"}],
     "Coordinates": {"x": 2, "y": 0}},
    {"ComponentModels": []}
  ],
  "SeedModel": {"seeds": [11, 22]},
  "unknownMember": true
})";

}  // namespace

// The small level leaves out several records and one entity's coordinates and carries an unknown
// member; the read succeeds all the same, and what is absent takes the model's defaults.
TEST(LevelModel, MissingMembersAndRecordsKeepTheirDefaults) {
    const auto level = LevelModel::FromJson(kSmallLevel);
    ASSERT_TRUE(level.has_value());
    EXPECT_EQ(level->Id, "level_001");
    EXPECT_EQ(level->RowCount, 4);
    // Colours are stored as plain numbers, so 1, 3 and 5 in the file become Color1, Color3 and
    // Color5.
    EXPECT_EQ(level->AvailableColors, (std::vector<BubbleColor>{BubbleColor::Color1, BubbleColor::Color3, BubbleColor::Color5}));
    EXPECT_EQ(level->GameModeModel.GameModeType, kq::qb::GameModeType::CritterRescue);
    ASSERT_EQ(level->RackEntities.size(), 2u);
    EXPECT_EQ(level->RackEntities[0].Coordinates, (engine::Vector2Int{2, 0}));
    // (-1, -1) stands for missing coordinates and can't be mistaken for the real cell (0, 0).
    EXPECT_EQ(level->RackEntities[1].Coordinates, (engine::Vector2Int{-1, -1}));
    // No launcher record: unlimited; no time record: no limit.
    EXPECT_EQ(level->HopperModel.TotalEntityCount, -1);
    EXPECT_TRUE(level->HopperModel.EntityOrder.empty());
    // isinf also accepts negative infinity, hence the separate sign check.
    EXPECT_TRUE(std::isinf(level->TimeModel.Time) && level->TimeModel.Time > 0);
    EXPECT_EQ(level->SeedModel.seeds, (std::vector<int>{11, 22}));

    // An empty object is a valid level made of defaults, unlike unreadable text, which yields no
    // level. RowCount -1 keeps a missing count apart from a real 0.
    const auto empty = LevelModel::FromJson("{}");
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->RowCount, -1);
    EXPECT_EQ(empty->Background, 0);
    EXPECT_EQ(empty->GameModeModel.GameModeType, kq::qb::GameModeType::None);
}

TEST(LevelModel, NamesAreCaseSensitiveAndWrongTypesFailTheRead) {
    engine::CaptureLogSink log;
    // Both names differ from the expected ones only in case and count as unknown members, so the
    // read succeeds with defaults. The spelling is not uniform across records: SeedModel reads
    // seeds, while a difficulty model reads Seeds.
    const auto upper = LevelModel::FromJson(R"({"rowcount": 9, "SeedModel": {"Seeds": [4]}})");
    ASSERT_TRUE(upper.has_value());
    EXPECT_EQ(upper->RowCount, -1);
    EXPECT_TRUE(upper->SeedModel.seeds.empty());
    EXPECT_FALSE(LevelModel::FromJson(R"({"RowCount": "four"})").has_value());
    // A wrong type deep inside one entity rejects the whole level, not just that entity; here an
    // array stands where an object with x and y belongs.
    EXPECT_FALSE(LevelModel::FromJson(R"({"RackEntities": [{"Coordinates": [1, 2]}]})").has_value());
    EXPECT_FALSE(LevelModel::FromJson("not json").has_value());
}

TEST(LevelModel, DifficultyModelFallsBackToTheFirstThenToDefaults) {
    const auto withModels = LevelModel::FromJson(R"({"DifficultyModels": [
        {"LevelDifficulty": 1, "ClusterSizeMin": 4, "ClusterSizeMax": 8, "Seeds": [5]},
        {"LevelDifficulty": 0, "ClusterSizeMin": 9, "ClusterSizeMax": 10}]})");
    ASSERT_TRUE(withModels.has_value());
    // Models are looked up by their LevelDifficulty and not by position: Easy is 0, the second
    // entry, and gives 9.
    EXPECT_EQ(withModels->GetDifficultyModel(LevelDifficulty::Easy).ClusterSizeMin, 9);
    // Hard is not listed: the first model, not the defaults.
    const auto hard = withModels->GetDifficultyModel(LevelDifficulty::Hard);
    // The fallback keeps its own label, so a caller asking for Hard gets a model that says Medium
    // and can't rely on the label matching the request.
    EXPECT_EQ(hard.LevelDifficulty, LevelDifficulty::Medium);
    EXPECT_EQ(hard.ClusterSizeMin, 4);
    EXPECT_EQ(hard.Seeds, (std::vector<int>{5}));

    const auto bare = LevelModel::FromJson(kSmallLevel);
    ASSERT_TRUE(bare.has_value());
    struct Case { LevelDifficulty difficulty; int min; int max; };
    // These cluster ranges apply when the level lists no difficulty models; the label is then the
    // requested one.
    for (const Case& c : {Case{LevelDifficulty::Easy, 7, 12}, Case{LevelDifficulty::Medium, 3, 6},
                          Case{LevelDifficulty::Hard, 2, 5}}) {
        const auto model = bare->GetDifficultyModel(c.difficulty);
        EXPECT_EQ(model.LevelDifficulty, c.difficulty);
        EXPECT_EQ(model.ClusterSizeMin, c.min);
        EXPECT_EQ(model.ClusterSizeMax, c.max);
        // The defaults borrow the level's own SeedModel seeds, whereas a listed model brings its
        // own, like the 5 above.
        EXPECT_EQ(model.Seeds, (std::vector<int>{11, 22}));
    }
    EXPECT_TRUE(bare->DifficultyModels.empty());  // the default is not stored
}

TEST(LevelModel, TextFormsForLogs) {
    const auto level = LevelModel::FromJson(R"({"Id": "L", "Name": "N", "RowCount": 3, "AvailableColors": [2],
        "HopperModel": {"TotalEntityCount": 30}, "TimeModel": {"Time": 12.5},
        "DifficultyModels": [{"LevelDifficulty": 2, "ClusterSizeMin": 2, "ClusterSizeMax": 5, "Seeds": [1, 2]}]})");
    ASSERT_TRUE(level.has_value());
    // The comparison is exact, so member order, spacing and the text of unset values are fixed:
    // Difficulty is not in the JSON and prints as Normal, while LevelDifficulty 2 prints as Hard.
    EXPECT_EQ(level->ToString(),
              "{Id = L, Name=N, RowCount=3, Difficulty=Normal, AvailableColors=[2], Background=0, "
              "GameModeModel = {GameModeType = None}, RackEntities = [], HopperModel = {TotalEntityCount = 30, "
              "EntityOrder = []}, TimeModel = Time: 12.5s, DifficultyModels = [{LevelDifficulty = Hard, "
              "ClusterSize = [2-5], Seeds = [1, 2]}]}");
    kq::qb::level::RackEntityModel entity;
    entity.ComponentModels.push_back({"A.B", "{}"});
    EXPECT_EQ(entity.ToString(), "ComponentModels = [{ComponentType = A.B, ComponentData = {}}], Coordinates = (-1, -1)}");
}

TEST(EntityComponentModel, DeserializeThroughTheClosedRegistry) {
    kq::lib::registry::ClassRegistry registry;
    // Component names are resolved through this registry, so registration has to come before the
    // first Deserialize call.
    kq::lib::rack::components::RegisterRackComponents(registry);
    using kq::lib::rack::components::BubbleColorComponent;

    const EntityComponentModel colour{"KQ.Lib.Rack.Components.BubbleColorComponent", R"({"color":3,"other":1})"};
    // The cast yields null both for a failed read and for a component of another class, so the one
    // assertion below covers both.
    auto component = std::dynamic_pointer_cast<BubbleColorComponent>(colour.Deserialize(registry));
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->Color, BubbleColor::Color3);
    // Missing keys keep the defaults; text after a comma names a library and is ignored.
    const EntityComponentModel qualified{"KQ.Lib.Rack.Components.BubbleColorComponent, SomeLibrary", "{}"};
    auto plain = std::dynamic_pointer_cast<BubbleColorComponent>(qualified.Deserialize(registry));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Color, BubbleColor::None);

    engine::CaptureLogSink log;
    // Bad names and bad data alike come back as null. The first two entries carry the data {} that
    // worked with the full name above, so only the name can make them fail.
    const EntityComponentModel failures[] = {
        {"BubbleColorComponent", "{}"},                                        // not the full name
        {"KQ.Lib.Rack.Components.NoSuchComponent", "{}"},                      // unknown class
        {"KQ.Lib.Rack.Components.BubbleColorComponent", "[3]"},                // not an object
        {"KQ.Lib.Rack.Components.BubbleColorComponent", "{\"color\":"},        // not JSON
        {"KQ.Lib.Rack.Components.BubbleColorComponent", ""},                   // no text
        {"KQ.Lib.Rack.Components.BubbleColorComponent", "{\"color\":\"red\"}"},  // wrong member type
    };
    for (const EntityComponentModel& model : failures) {
        EXPECT_EQ(model.Deserialize(registry), nullptr) << model.ToString();
    }
}
