// Hostile level files through the real record layer and the level boot: each is refused with a
// message naming the level, the field and the value, the boot fails within a few frames and the
// restart popup is offered, and nothing of the board is built. A valid level beside them boots.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/levelfile/LevelModel.hpp"
#include "level/boot/BubbleShooterSceneManager.hpp"
#include "tests/e2e/LevelRun.hpp"

namespace {

namespace bs = kq::qb::bubbleshooter;
namespace level = kq::qb::level;

// A level text as a level file holds it, read by the record layer; no level when the layer refuses it.
e2e::OneLevel TextLevel(const std::string& text) {
    auto read = level::LevelModel::FromJson(text);
    return e2e::OneLevel(read ? std::make_shared<const level::LevelModel>(std::move(*read)) : nullptr);
}

const std::string kBubble =
    R"({"ComponentType": "KQ.Lib.Rack.Components.BubbleColorComponent", "ComponentData": "{\"color\":1}"},
       {"ComponentType": "KQ.Lib.Rack.Components.Tags.ColoredBubbleTag", "ComponentData": "{}"})";

std::string Entity(int x, int y) {
    return R"({"ComponentModels": [)" + kBubble + R"(], "Coordinates": {"x": )" + std::to_string(x) + R"(, "y": )" +
           std::to_string(y) + "}}";
}

// A small pop-all level: its board members (row count and entities), then any others.
std::string Level(const std::string& board, const std::string& others = "", const std::string& colors = "[1, 2]") {
    return R"({"Id": "hostile", "Name": "Hostile", "GameModeModel": {"GameModeType": 1}, "SeedModel": {"seeds": [5]},
               "AvailableColors": )" +
           colors + ", " + board + (others.empty() ? "" : ", " + others) + "}";
}

std::string Board(int rows) { return R"("RowCount": )" + std::to_string(rows) + R"(, "RackEntities": [)" + Entity(2, 0) + "]"; }
std::string Entities(const std::string& entities) { return R"("RowCount": 3, "RackEntities": [)" + entities + "]"; }

TEST(LevelValidationE2E, EveryHostileLevelIsRefusedWithItsFieldAndTheBootFailsWithinAFewFrames) {
    const struct {
        const char* what;
        std::string text;
        std::string reason;  // the boot's failure, shown with the restart popup
        std::string logged;  // an error line of the record layer, for levels it refuses
    } cases[] = {
        {"huge row count", Level(Board(2147483647)),
         "Level \"hostile\": RowCount 2147483647 is outside 1 to 1000 (BubbleShooterConfiguration.maxLevelRowCount)",
         ""},
        {"negative row count", Level(Board(-5)), "Level \"hostile\": RowCount -5 is outside 1 to 1000", ""},
        {"row count past the limit", Level(Board(100000000)), "Level \"hostile\": RowCount 100000000 is outside", ""},
        {"no row count", Level(R"("RackEntities": [)" + Entity(2, 0) + "]"), "Level \"hostile\": RowCount -1 is outside",
         ""},
        {"entity right of the grid", Level(Entities(Entity(5, 0))),
         "Level \"hostile\": RackEntities[0].Coordinates (5, 0) is outside the grid of 5 columns and 4 rows", ""},
        {"entity in an odd row's missing last cell", Level(Entities(Entity(2, 0) + "," + Entity(4, 1))),
         "Level \"hostile\": RackEntities[1].Coordinates (4, 1) is outside", ""},
        {"entity below the grid", Level(Entities(Entity(0, 4))),
         "Level \"hostile\": RackEntities[0].Coordinates (0, 4) is outside", ""},
        {"entity without coordinates", Level(Entities(R"({"ComponentModels": [)" + kBubble + "]}")),
         "Level \"hostile\": RackEntities[0].Coordinates (-1, -1) is outside", ""},
        {"huge launcher", Level(Board(3), R"("HopperModel": {"TotalEntityCount": 2147483647})"),
         "Level \"hostile\": HopperModel.TotalEntityCount 2147483647 is neither -1 (no limit) nor within 0 to 10000", ""},
        {"negative launcher", Level(Board(3), R"("HopperModel": {"TotalEntityCount": -2147483648})"),
         "Level \"hostile\": HopperModel.TotalEntityCount -2147483648 is neither -1", ""},
        {"negative time", Level(Board(3), R"("TimeModel": {"Time": -1})"),
         "Level \"hostile\": TimeModel.Time -1 is outside 0 to 86400 seconds", ""},
        {"huge time", Level(Board(3), R"("TimeModel": {"Time": 1e30})"), "Level \"hostile\": TimeModel.Time ", ""},
        {"cluster sizes out of order",
         Level(Board(3), R"("DifficultyModels": [{"LevelDifficulty": 1, "ClusterSizeMin": 6, "ClusterSizeMax": 2}])"),
         "Level \"hostile\": DifficultyModels[0].ClusterSizeMin 6 and ClusterSizeMax 2 are not 0 <= min <= max", ""},
        {"unknown launcher component",
         Level(Board(3), R"("HopperModel": {"TotalEntityCount": 5, "EntityOrder": [{"ComponentModels": [
                {"ComponentType": "KQ.Lib.Rack.Components.NoSuchComponent", "ComponentData": "{}"}]}]})"),
         "Level \"hostile\": HopperModel.EntityOrder[0].ComponentModels[0] component "
         "\"KQ.Lib.Rack.Components.NoSuchComponent\" cannot be made",
         ""},
        {"launcher entry without components",
         Level(Board(3), R"("HopperModel": {"TotalEntityCount": 5, "EntityOrder": [{"ComponentModels": []}]})"),
         "Level \"hostile\": HopperModel.EntityOrder[0] has no component", ""},
        {"colour 999", Level(Board(3), "", "[1, 999]"), "Invalid level model",
         "Cannot read LevelModel: AvailableColors[1]: unknown enumeration value 999"},
        {"colour -7", Level(Board(3), "", "[-7]"), "Invalid level model",
         "Cannot read LevelModel: AvailableColors[0]: unknown enumeration value -7"},
        {"difficulty 99", Level(Board(3), R"("Difficulty": 99)"), "Invalid level model",
         "Cannot read LevelModel: Difficulty: unknown enumeration value 99"},
        {"a file holding null", "null", "Invalid level model", "Cannot read LevelModel: expected an object"},
    };
    // The fixture content is packed once; each case runs in a process of its own over it.
    testing_support::TempFolder packed;
    ASSERT_EQ(e2e::PackFixtures(packed.Path(), {}), "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::CaptureLogSink log;
        e2e::GameProcess game({.packedRoot = packed.Path()});
        ASSERT_TRUE(game.bundlesReady && game.funnelsReady) << game.packError;
        e2e::OneLevel levels = TextLevel(c.text);
        game.provider.reset();
        game.project->Container().Resolve<level::LevelSelectionService>().ProgressProvider(&levels);
        game.project->Scenes().LoadScene("bubbleshooter");
        game.loop.RunFrames(5);
        ASSERT_EQ(game.restartReasons.size(), 1u) << "the boot fails within five frames";
        EXPECT_NE(game.restartReasons[0].find(c.reason), std::string::npos) << game.restartReasons[0];
        di::Container* scene = game.Level();
        ASSERT_NE(scene, nullptr);
        EXPECT_NE(scene->Resolve<bs::BubbleShooterSceneManager>().BootError(), "");
        EXPECT_EQ(scene->Resolve<kq::lib::rack::HexGridService>().GetHexGridModel(), nullptr) << "no board was built";
        if (!c.logged.empty()) {
            EXPECT_TRUE(log.Contains(c.logged, engine::LogLevel::Error));
        }
        EXPECT_TRUE(log.Contains("the level could not start: " + game.restartReasons[0], engine::LogLevel::Error));
    }
}

TEST(LevelValidationE2E, TheSameLevelWithinTheLimitsBoots) {
    e2e::GameProcess game;
    ASSERT_TRUE(game.bundlesReady && game.funnelsReady) << game.packError;
    // The last cells inside the fixture's grid of five columns: the odd row's fourth column, the
    // grid's last row (3 + 0 + 1 rows), and the largest launcher.
    e2e::OneLevel levels = TextLevel(Level(Entities(Entity(2, 0) + "," + Entity(3, 1) + "," + Entity(0, 3)),
                           R"("HopperModel": {"TotalEntityCount": 10000})"));
    ASSERT_NE(levels.CurrentLevelModel(), nullptr);
    EXPECT_NE(game.EnterLevelAndWaitForPlay(&levels), nullptr);
    EXPECT_TRUE(game.restartReasons.empty());
}

}  // namespace
