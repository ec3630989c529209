// The simulated player's building blocks: its task and settings records with their fallbacks, the
// scores it gives a candidate shot from the board's reports, and its physics copy of the board.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "LevelFixture.hpp"
#include "board/components/HealthComponent.hpp"
#include "board/components/RackResolutionComponent.hpp"
#include "board/components/RackComponentRegistration.hpp"
#include "board/components/tags/ColoredBubbleTag.hpp"
#include "board/components/tags/DurableBubbleTag.hpp"
#include "board/components/tags/SpawnerTag.hpp"
#include "board/systems/ColorCopySystem.hpp"
#include "board/systems/DamageSystem.hpp"
#include "board/systems/DropEntitiesSystem.hpp"
#include "board/systems/EntityCleanupSystem.hpp"
#include "board/systems/LowestRowLimitSystem.hpp"
#include "board/systems/SpikeHazardSystem.hpp"
#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "level/autoplay/AutoplayConfiguration.hpp"
#include "level/autoplay/AutoplayRackConstructor.hpp"
#include "level/autoplay/AutoplayResult.hpp"
#include "level/autoplay/AutoplayTask.hpp"
#include "level/autoplay/BaseScoreCalculator.hpp"
#include "level/autoplay/PossibleShot.hpp"
#include "level/config/LevelConfigurationRegistration.hpp"
#include "platform/engine/Log.hpp"

namespace {

namespace autoplay = kq::qb::bubbleshooter::autoplay;
namespace tags = kq::lib::rack::components::tags;
namespace systems = kq::lib::rack::systems;
using autoplay::AutoplayConfiguration;
using autoplay::AutoplaySkillLevel;
using kq::lib::registry::ClassRegistry;
using kq::lib::registry::TypeIdOf;
using kq::qb::GameModeType;
using leveltest::Bubble;
using leveltest::HexCellEntity;
using leveltest::HexCellEntityPtr;

// A kind tag derived from a listed one: exact-class scoring must not take it for its base.
class SpecialSpawnerTag : public tags::SpawnerTag {};

// Builds the registry once, on the first call, and hands the same one to every test here. Both
// registrations are needed: ReadAsset creates configuration assets from it by name, and the tag
// names inside those assets are resolved to component classes through it.
ClassRegistry& Classes() {
    static ClassRegistry classes = [] {
        ClassRegistry r;
        kq::lib::rack::components::RegisterRackComponents(r);
        kq::qb::level::RegisterLevelConfigurations(r);
        return r;
    }();
    return classes;
}

// Reads a configuration asset the way the configuration provider does: a blank one from the
// registry, the JSON read onto it through its binding.
template <class T>
std::shared_ptr<T> ReadAsset(const std::string& fullName, const std::string& json) {
    // The registry gives back the general configuration interface, so the class actually created
    // depends on the name passed in, not on T.
    auto instance = Classes().Create<kq::lib::configuration::IConfiguration>(fullName);
    EXPECT_NE(instance, nullptr) << fullName;
    // EXPECT_NE records the failure but lets the function go on, so this return keeps the
    // dereference below from touching null. Callers assert on the result themselves.
    if (!instance) return nullptr;
    std::string error;
    // A failed read marks the test as failed and prints the reader's error text, yet the partly
    // filled instance is still returned.
    EXPECT_TRUE(Classes().Read(kq::lib::serialization::Json::parse(json), *instance, error)) << error;
    // Gives null when the class registered under that name is not a T, which the caller's
    // ASSERT_NE then reports.
    return std::dynamic_pointer_cast<T>(instance);
}

// The shared fixture, whose numbers are repeated in the expectations below, so change both
// together. Skill levels 1 and 2 are Normal and Expert, game modes 1 and 4 are PopAll and
// TimeAttack. Casual and EscortMode are left out to force the fallback, while the second Expert
// entry, the second ColoredBubbleTag score and the unknown tag name exercise the handling of
// duplicates and bad names.
std::shared_ptr<AutoplayConfiguration> Configuration() {
    return ReadAsset<AutoplayConfiguration>("KQ.QB.BubbleShooter.Autoplay.AutoplayConfiguration", R"({
        "defaultAutoplaySkillLevel": 1,
        "settings": [
            {"autoplaySkillLevel": 1, "shotAngleStep": 2.5, "additionalVisibleRows": 3,
             "shotSelectionScorePercentRange": {"x": 90, "y": 100}},
            {"autoplaySkillLevel": 2, "shotAngleStep": 0.5, "additionalVisibleRows": 6,
             "shotSelectionScorePercentRange": {"x": 100, "y": 100}},
            {"autoplaySkillLevel": 2, "shotAngleStep": 9.0}
        ],
        "gameModeSettings": [
            {"gameMode": 1, "entityScoreConfig": {"damageScore": 5, "colorCopyScore": 7, "selfDestructScore": -20,
              "defaultScore": 1, "specialTagScores": [
                {"tagSerialized": "KQ.Lib.Rack.Components.Tags.ColoredBubbleTag, Assembly-CSharp", "score": 10},
                {"tagSerialized": "KQ.Lib.Rack.Components.Tags.SpawnerTag", "score": 40},
                {"tagSerialized": "KQ.Lib.Rack.Components.Tags.ColoredBubbleTag", "score": 99},
                {"tagSerialized": "System.IO.File", "score": 1000}]}},
            {"gameMode": 4, "entityScoreConfig": {"defaultScore": 3}}
        ]})");
}

// Makes an entity whose one explicitly added component is the given tag, so a score can be traced
// to that tag alone.
HexCellEntityPtr Tagged(std::shared_ptr<kq::lib::rack::components::IComponent> tag) {
    auto entity = std::make_shared<HexCellEntity>();
    entity->AddComponent(std::move(tag));
    return entity;
}

TEST(AutoplayConfiguration, GetBySkillLevelAndGameModeFallsBackToTheFirstEntryWithAWarning) {
    const auto config = Configuration();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->DefaultAutoplaySkillLevel(), AutoplaySkillLevel::Normal);
    struct SkillCase {
        AutoplaySkillLevel level;
        float expectedStep;
        const char* warning;  // null: none
    };
    // Expert is the second kind of entry in the list, so 0.5 shows a real lookup. Normal and
    // Casual both end at 2.5, and just the warning tells a match from a fallback.
    const SkillCase skills[] = {
        {AutoplaySkillLevel::Expert, 0.5f, nullptr},  // the first of two Expert entries
        {AutoplaySkillLevel::Normal, 2.5f, nullptr},
        {AutoplaySkillLevel::Casual, 2.5f, "No autoplay settings for Casual skill level found."},
    };
    for (const SkillCase& c : skills) {
        // A new sink for each case, so a warning logged for one level cannot satisfy or spoil the
        // check for the next.
        engine::CaptureLogSink log;
        const autoplay::AutoplaySettings* settings = config->Get(c.level);
        ASSERT_NE(settings, nullptr);
        // Exact comparison works here because 2.5 and 0.5 have exact float representations.
        EXPECT_EQ(settings->ShotAngleStep(), c.expectedStep);
        // One check covers both directions: with a warning given, that text must be in the log;
        // with null, the opening words shared by the fallback messages must be absent.
        EXPECT_EQ(log.Contains(c.warning ? c.warning : "No autoplay settings", engine::LogLevel::Warning),
                  c.warning != nullptr);
    }
    const auto& expert = *config->Get(AutoplaySkillLevel::Expert);
    EXPECT_EQ(expert.AdditionalVisibleRows(), 6);
    EXPECT_EQ(expert.ShotSelectionScorePercentRange(), (engine::Vector2{100.0f, 100.0f}));

    struct ModeCase {
        GameModeType mode;
        int expectedDefault;
        const char* warning;
    };
    // TimeAttack is listed second and has default score 3, so it cannot be confused with the
    // fallback. PopAll is the first entry, so it and EscortMode both give 1 and differ in the
    // warning.
    const ModeCase modes[] = {
        {GameModeType::TimeAttack, 3, nullptr},
        {GameModeType::PopAll, 1, nullptr},
        {GameModeType::EscortMode, 1, "No autoplay settings for EscortMode game mode found."},
    };
    for (const ModeCase& c : modes) {
        engine::CaptureLogSink log;
        // The enum type of the argument picks the overload: a GameModeType searches the game mode
        // list, an AutoplaySkillLevel the skill list.
        const autoplay::AutoplayGameModeSettings* settings = config->Get(c.mode);
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->EntityScoreConfig().DefaultScore(), c.expectedDefault);
        EXPECT_EQ(log.Contains(c.warning ? c.warning : "No autoplay settings", engine::LogLevel::Warning),
                  c.warning != nullptr);
    }
}

// An asset with no entries at all gives nothing after the warning, so a job can fail with a clear
// message instead of reading an entry that does not exist.
TEST(AutoplayConfiguration, EmptyListsGiveNothingAfterTheWarning) {
    // Built directly instead of read from JSON, so both lists stay empty and there is no first
    // entry to fall back to.
    const AutoplayConfiguration empty;
    engine::CaptureLogSink log;
    EXPECT_EQ(empty.Get(AutoplaySkillLevel::Normal), nullptr);
    EXPECT_TRUE(log.Contains("No autoplay settings for Normal skill level found.", engine::LogLevel::Warning));
    EXPECT_EQ(empty.Get(GameModeType::CritterRescue), nullptr);
    EXPECT_TRUE(log.Contains("No autoplay settings for CritterRescue game mode found.", engine::LogLevel::Warning));
}

// Tags resolve only through the closed registry, by exact class; a repeated tag keeps its first
// score and a name the registry does not know is left out with a warning.
TEST(AutoplayEntityScoreConfiguration, ScoresByTheExactTagClassElseTheDefault) {
    // The sink must exist before Configuration() runs, because the warning for the unknown tag
    // name is logged while the asset is being read.
    engine::CaptureLogSink log;
    const auto config = Configuration();
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(log.Contains("System.IO.File", engine::LogLevel::Warning));
    const autoplay::AutoplayEntityScoreConfiguration& scores = config->Get(GameModeType::PopAll)->EntityScoreConfig();
    // Four entries are listed; the repeated ColoredBubbleTag and the unknown name drop out, which
    // leaves 4 - 1 - 1 = 2.
    EXPECT_EQ(scores.specialTagScoresDict.size(), 2u);

    struct Case {
        const char* what;
        HexCellEntityPtr entity;
        int expected;
    };
    // PopAll's scores apply: 10 rather than 99 shows that the first duplicate wins, and the
    // derived tag gets the default 1 rather than its base's 40.
    const Case cases[] = {
        {"no tag", std::make_shared<HexCellEntity>(), 1},
        {"listed tag (assembly suffix ignored, first entry kept)", Bubble(), 10},
        {"second listed tag", Tagged(std::make_shared<tags::SpawnerTag>()), 40},
        {"unlisted tag", Tagged(std::make_shared<tags::DurableBubbleTag>()), 1},
        {"subclass of a listed tag", Tagged(std::make_shared<SpecialSpawnerTag>()), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(scores.GetScore(*c.entity), c.expected) << c.what;

    // Writing names each resolved entry by its registered name again.
    autoplay::AutoplayEntityScoreConfiguration written;
    // The entry is identified by its type id, and OnBeforeSerialize looks up the registered name
    // for it. The name comes out without an assembly suffix.
    written.specialTagScores.push_back({TypeIdOf<tags::SpawnerTag>(), "", 5});
    written.OnBeforeSerialize(Classes());
    EXPECT_EQ(written.specialTagScores[0].tagSerialized, "KQ.Lib.Rack.Components.Tags.SpawnerTag");
}

// The same class that sits inside a game mode entry above is read here as a root asset, so it
// needs its own registered name and binding.
TEST(AutoplayEntityScoreConfiguration, IsAnAssetOfItsOwnUnderItsFullName) {
    const auto scores = ReadAsset<autoplay::AutoplayEntityScoreConfiguration>(
        "KQ.QB.BubbleShooter.Autoplay.AutoplayEntityScoreConfiguration",
        R"({"defaultScore": 2, "specialTagScores": [{"tagSerialized": "KQ.Lib.Rack.Components.Tags.SpawnerTag", "score": 8}]})");
    ASSERT_NE(scores, nullptr);
    EXPECT_EQ(scores->GetScore(*Tagged(std::make_shared<tags::SpawnerTag>())), 8);
    // The spawner tag is the one listed here, so a coloured bubble falls to this asset's default
    // of 2.
    EXPECT_EQ(scores->GetScore(*Bubble()), 2);
}

// The cleanup report scores each removed entity by kind; damage, colour copies and self-destruction
// score per reported entity; other rules add nothing.
TEST(BaseScoreCalculator, ScoresEachReportByItsRule) {
    const auto config = Configuration();
    ASSERT_NE(config, nullptr);
    const auto spawner = Tagged(std::make_shared<tags::SpawnerTag>());
    const auto plain = std::make_shared<HexCellEntity>();
    struct Case {
        const char* what;
        kq::lib::registry::TypeId system;
        std::vector<HexCellEntityPtr> entities;
        int expected;
    };
    // Each expected value is spelled out from PopAll's settings: cleanup looks up each entity's
    // own score, while the other scoring rules multiply a fixed score by the number of entities,
    // as in 2 * -20 = -40 for the row limit.
    const std::vector<Case> cases = {
        {"cleanup by kind", TypeIdOf<systems::EntityCleanupSystem>(), {Bubble(), spawner, plain}, 10 + 40 + 1},
        {"damage per entity", TypeIdOf<systems::DamageSystem>(), {spawner, plain}, 2 * 5},
        {"colour copy per entity", TypeIdOf<systems::ColorCopySystem>(), {Bubble(), Bubble(), Bubble()}, 3 * 7},
        {"spikes", TypeIdOf<systems::SpikeHazardSystem>(), {Bubble()}, -20},
        {"row limit", TypeIdOf<systems::LowestRowLimitSystem>(), {Bubble(), Bubble()}, -40},
        {"another rule", TypeIdOf<systems::DropEntitiesSystem>(), {Bubble(), spawner}, 0},
        {"an empty cleanup", TypeIdOf<systems::EntityCleanupSystem>(), {}, 0},
    };
    autoplay::BaseScoreCalculator calculator(*config->Get(GameModeType::PopAll));
    int total = 0;
    for (const Case& c : cases) {
        // Scores accumulate across reports, so without this reset a case would also include those
        // before it.
        calculator.ResetScore();
        calculator.SystemResolved(c.system, c.entities);
        EXPECT_EQ(calculator.Score(), c.expected) << c.what;
        total += c.expected;
    }
    // Here the reset happens once, before the loop, so the same reports must sum to 51 + 10 + 21 -
    // 20 - 40 + 0 + 0 = 22.
    calculator.ResetScore();
    for (const Case& c : cases) calculator.SystemResolved(c.system, c.entities);
    EXPECT_EQ(calculator.Score(), total) << "reports add up";
    calculator.Add(4);
    EXPECT_EQ(calculator.Score(), total + 4);
}

// The damage rule reports every hit; the calculator counts a hit the entity survives as much as one
// that destroys it.
TEST(BaseScoreCalculator, DamageCountsWhetherOrNotTheEntityWasDestroyed) {
    const auto config = Configuration();
    ASSERT_NE(config, nullptr);
    autoplay::BaseScoreCalculator calculator(*config->Get(GameModeType::PopAll));
    systems::DamageSystem damage;
    // Connects the calculator to the event, so the score below comes from a report the damage rule
    // raises itself. The subscription holds the calculator's address, so the calculator has to
    // outlive it.
    damage.SystemResolved().Subscribe(&calculator, &autoplay::BaseScoreCalculator::SystemResolved);
    struct Case {
        const char* what;
        int health;
        bool destroyed;
    };
    const Case cases[] = {{"survives with 1 left", 2, false}, {"destroyed", 1, true}};
    for (const Case& c : cases) {
        calculator.ResetScore();
        // A new entity for each case, so health and resolution state do not carry over from the
        // previous hit.
        const auto durable = Tagged(std::make_shared<tags::DurableBubbleTag>());
        durable->AddComponent<kq::lib::rack::components::HealthComponent>()->Current = c.health;
        damage.Trigger(durable, Bubble());
        // The resolution component is the sign that the hit destroyed the entity: starting from 2
        // health it must be absent, starting from 1 it must be present.
        EXPECT_EQ(durable->HasComponent<kq::lib::rack::components::RackResolutionComponent>(), c.destroyed) << c.what;
        // 5 is one damageScore for the entity that was hit. The bubble passed as the second
        // argument adds nothing, or the score would be 10.
        EXPECT_EQ(calculator.Score(), 5) << c.what;
    }
    damage.SystemResolved().Unsubscribe(&calculator, &autoplay::BaseScoreCalculator::SystemResolved);
}

TEST(AutoplayTask, ReadsLevelsAndJobsAndFindsALevelById) {
    // Id "a" appears twice with different row counts, so the lookup below can show which one is
    // returned.
    const auto task = autoplay::AutoplayTask::FromJson(R"({
        "LevelModels": [{"Id": "a", "RowCount": 4}, {"Id": "b", "RowCount": 7}, {"Id": "a", "RowCount": 9}],
        "Jobs": [{"LevelId": "b", "AutoplaySkillLevel": 2, "LevelDifficulty": 1, "Seed": 77, "TimesToPlay": 3,
                  "GrulkPowerColor": 2, "GrulkPowerType": 1, "GrulkPowerBubblesToCharge": 12}]})");
    ASSERT_TRUE(task.has_value());
    ASSERT_NE(task->GetLevelModel("a"), nullptr);
    EXPECT_EQ(task->GetLevelModel("a")->RowCount, 4) << "the first of that id";
    EXPECT_EQ(task->GetLevelModel("b")->RowCount, 7);
    // An unknown id gives null, with no fallback to the first level, unlike the configuration
    // lookups above.
    EXPECT_EQ(task->GetLevelModel("c"), nullptr);
    ASSERT_EQ(task->Jobs.size(), 1u);
    const autoplay::AutoplayLevelConfig& job = task->Jobs[0];
    EXPECT_EQ(job.AutoplaySkillLevel, AutoplaySkillLevel::Expert);
    EXPECT_EQ(job.LevelDifficulty, kq::qb::level::LevelDifficulty::Medium);
    EXPECT_EQ(job.Seed, 77);
    EXPECT_EQ(job.TimesToPlay, 3);
    EXPECT_EQ(job.GrulkPowerColor, kq::lib::rack::BubbleColor::Color2);
    EXPECT_EQ(static_cast<int>(job.GrulkPowerType), 1);
    EXPECT_EQ(job.GrulkPowerBubblesToCharge, 12);
    // The eight job fields are written in their declared order.
    const std::string json = kq::lib::serialization::JsonRecord::ToJson(job);
    const char* order[] = {"LevelId", "AutoplaySkillLevel", "LevelDifficulty", "Seed", "TimesToPlay",
                           "GrulkPowerColor", "GrulkPowerType", "GrulkPowerBubblesToCharge"};
    std::size_t at = 0;
    for (const char* field : order) {
        // Each search starts where the previous field was found, so a field written ahead of its
        // turn is missed and the assertion names it. The quotes make the whole key match, not a
        // part of a longer one.
        const std::size_t found = json.find(std::string("\"") + field + "\"", at);
        ASSERT_NE(found, std::string::npos) << field;
        at = found;
    }
    // Malformed text gives an empty optional, so a caller has to test the result before using it.
    EXPECT_FALSE(autoplay::AutoplayTask::FromJson("{not json").has_value());
    const autoplay::AutoplayResult result;
    EXPECT_EQ(result.UsedBubbles + result.GrulkPowerDischarges, 0);
    // The highlight count comes from the constructor, while the score starts at 0.
    const autoplay::PossibleShot shot({}, 4);
    EXPECT_EQ(shot.HighlightCount, 4);
    EXPECT_EQ(shot.Score, 0);
}

// The cells that have a circle in the copy, and where the circles stand.
std::set<std::pair<int, int>> CopyCells(const autoplay::AutoplayRackConstructor& copy, const leveltest::Board& board,
                                        bool& shifted) {
    std::set<std::pair<int, int>> cells;
    // Starts true and turns false at the first circle out of place. It also stays true when no
    // circle is found, so it means something just together with the returned cells.
    shifted = true;
    const auto& world = copy.Rack().World();
    // Goes one column past the grid on each side, so a circle built outside the columns shows up
    // as an unexpected cell.
    for (int column = -1; column <= board.grid.Columns(); ++column) {
        for (int row = 0; row < board.grid.Rows(); ++row) {
            const engine::Vector3 at = board.grid.ConvertOffsetToWorldCoordinates({column, row}) + copy.RackConstructionPosition();
            // A small probe at the shifted cell centre, limited to the entities layer so that
            // colliders on other layers do not answer.
            const auto hit = world.OverlapCircle({at.x, at.y}, 0.1f, physics2d::LayerBit(leveltest::kEntitiesLayer));
            if (!hit) continue;
            const auto info = copy.Rack().Describe(*hit);
            if (!info || !info->Cell) continue;
            // Stores the cell the copy reports, not the one probed, so a circle labelled with the
            // wrong cell makes the comparison fail.
            cells.insert({info->Cell->x, info->Cell->y});
            shifted = shifted && info->Position.x == at.x && info->Position.y == at.y;
        }
    }
    return cells;
}

TEST(AutoplayRackConstructor, BuildsTheVisibleRowsFortyUnitsToTheRight) {
    leveltest::Board board;
    // Places one bubble per row: (0,0), (1,1), (2,2), (3,3), (0,4) and (1,5).
    for (int row = 0; row < 6; ++row) board.Put({row % 4, row});
    board.Put({3, 5});  // row 5 is odd: columns 0-3
    const auto& model = *board.grid.GetHexGridModel();
    // Row numbers grow downwards, and the cases below count up from this row, so a different value
    // would make all their expectations meaningless.
    ASSERT_EQ(model.CurrentLowestRow(), 5);
    autoplay::AutoplayRackConstructor copy(board.configuration, board.grid);
    EXPECT_EQ(copy.RackConstructionPosition(), (engine::Vector3{40.0f, 0.0f, 0.0f}));

    using Cells = std::set<std::pair<int, int>>;
    struct Case {
        const char* what;
        int rowsToCreate;
        Cells expected;
    };
    // The copied rows run from max(0, 5 - rowsToCreate) to 5: 2 gives rows 3 to 5, 0 gives row 5
    // alone, and 10 would give -5 and is held at 0.
    const Case cases[] = {
        {"two rows above the lowest", 2, {{3, 3}, {0, 4}, {1, 5}, {3, 5}}},
        {"none above the lowest", 0, {{1, 5}, {3, 5}}},
        {"more rows than the board: from row 0", 10, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {0, 4}, {1, 5}, {3, 5}}},
        {"rebuilt smaller again", 1, {{0, 4}, {1, 5}, {3, 5}}},
    };
    // All cases build on the same copy and their order matters: the last one follows the full
    // build, so circles left over from the larger rack would be found.
    for (const Case& c : cases) {
        copy.ConstructRack(model, c.rowsToCreate);
        bool shifted = false;
        EXPECT_EQ(CopyCells(copy, board, shifted), c.expected) << c.what;
        EXPECT_TRUE(shifted) << c.what;
        // The three borders stay while the circles follow the build: 3 + 7 = 10 bodies for the
        // full rack, then 3 + 3 = 6 after the smaller rebuild.
        EXPECT_EQ(copy.Rack().World().Count(), 3u + c.expected.size()) << c.what << ": borders and reused circles";
    }

    // The borders stand where the real board's do, shifted by the construction position.
    board.colliders.Synchronise();
    for (const char* name : {"ColliderTop", "ColliderLeft", "ColliderRight"}) {
        // std::get also requires each border to be a box, as it throws for another shape.
        const auto real = std::get<physics2d::Box>(*board.colliders.World().GetShape(*board.colliders.Border(name)));
        const auto copied = std::get<physics2d::Box>(*copy.Rack().World().GetShape(*copy.Rack().Border(name)));
        // The shift is along x alone, and the size has to stay the same, so the copied walls
        // enclose the copied cells just as the real ones do.
        EXPECT_EQ(copied.center, (real.center + engine::Vector2{40.0f, 0.0f})) << name;
        EXPECT_EQ(copied.size, real.size) << name;
    }

    // The copy is a snapshot: a change to the board reaches it only with the next ConstructRack,
    // also when a cast first brings the set up to date.
    board.Put({2, 5});
    // Synchronising the copy must not pull the new bubble in from the real board, so (2, 5) is
    // still missing afterwards.
    copy.Rack().Synchronise();
    bool shifted = false;
    EXPECT_EQ(CopyCells(copy, board, shifted).count({2, 5}), 0u);
    copy.ConstructRack(model, 0);
    EXPECT_EQ(CopyCells(copy, board, shifted), (Cells{{1, 5}, {2, 5}, {3, 5}}));
}

}  // namespace
