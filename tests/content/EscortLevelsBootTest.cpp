// Every escort level of the packed standard funnel booted in the real level scene: the escort
// object that the mode's set-up instantiates from its template stands in the cell the level leaves
// free for it, the escort objects carry their views, and booting logs no error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "board/grid/HexGridService.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "level/escort/EscortModeCharacterVfxManager.hpp"
#include "level/services/IRackViewManager.hpp"
#include "level/funnels/FunnelService.hpp"
#include "level/selection/LevelSelectionService.hpp"
#include "platform/engine/Log.hpp"
#include "presentation/scene/EscortCharacterView.hpp"
#include "presentation/scene/EscortObjectView.hpp"
#include "tests/e2e/LevelRun.hpp"

namespace {

namespace bs = kq::qb::bubbleshooter;
using engine::Vector2Int;
using kq::qb::GameModeType;
using kq::qb::level::LevelModel;

// The cell every escort level of the content leaves free for the escort object.
constexpr Vector2Int kEscortStartCell{5, 11};

// One level of the standard funnel, by index.
class StandardFunnelLevel final : public kq::qb::level::IFunnelProgressProvider {
public:
    explicit StandardFunnelLevel(kq::qb::level::LevelSelectionService& selection) : selection_(selection) {}
    int CurrentLevel() const override { return index; }
    std::shared_ptr<const LevelModel> CurrentLevelModel() const override { return selection_.GetLevelModel(index); }
    bool HasReachedFunnelEnd() const override { return index >= selection_.GetFunnelSize(); }
    Modifiers GetLevelModifiers(const Modifiers&) const override { return {}; }
    int index = 0;

private:
    kq::qb::level::LevelSelectionService& selection_;
};

std::string ErrorsText(const engine::CaptureLogSink& log) {
    std::string text;
    for (const auto& entry : log.Entries())
        if (entry.level == engine::LogLevel::Error) text += "\n  " + entry.message;
    return text;
}

// The game's packed content with its own scoring title data and sound, as the game starts.
e2e::ProcessOptions PackedGame() {
    std::ifstream file(std::filesystem::path(QB_SOURCE_DIR) / "content" / "server" / "title-data.json");
    const auto titleData = kq::lib::serialization::Json::parse(file, nullptr, false);
    const auto scoring = titleData.is_object() ? titleData.find("KQ.QB.BubbleShooter.Score.ScoringConfiguration") : titleData.end();
    EXPECT_TRUE(scoring != titleData.end() && scoring->is_string()) << "no scoring in the content's title data";
    e2e::ProcessOptions options{.packedRoot = QB_BINARY_DIR};
    if (scoring != titleData.end() && scoring->is_string()) options.scoring = scoring->get<std::string>();
    return options;
}

// The indices of the standard funnel's escort levels.
std::vector<int> EscortLevelIndices() {
    e2e::GameProcess game(PackedGame());
    EXPECT_TRUE(game.bundlesReady && game.funnelsReady);
    auto& selection = game.project->Container().Resolve<kq::qb::level::LevelSelectionService>();
    std::vector<int> indices;
    for (int index = 0; index < selection.GetFunnelSize(); ++index) {
        const auto model = selection.GetLevelModel(index);
        if (model && model->GameModeModel.GameModeType == GameModeType::EscortMode) indices.push_back(index);
    }
    return indices;
}

TEST(EscortLevelsBoot, EveryEscortLevelStartsTheEscortInItsFreeCellWithoutAnError) {
    const std::vector<int> indices = EscortLevelIndices();
    ASSERT_FALSE(indices.empty()) << "the standard funnel has no escort level";
    for (const int index : indices) {
        engine::CaptureLogSink log;
        e2e::GameProcess game(PackedGame());
        ASSERT_TRUE(game.bundlesReady && game.funnelsReady && game.StartAudio());
        StandardFunnelLevel levels(game.project->Container().Resolve<kq::qb::level::LevelSelectionService>());
        levels.index = index;
        SCOPED_TRACE(levels.CurrentLevelModel()->Id);
        di::Container* level = game.EnterLevelAndWaitForPlay(&levels);
        ASSERT_NE(level, nullptr) << "the level never waited for the player";

        const auto& escort = level->Resolve<bs::EscortModeCharacterVfxManager>();
        ASSERT_TRUE(escort.Started());
        EXPECT_EQ(escort.CharacterPosition(), kEscortStartCell);
        EXPECT_FALSE(level->Resolve<kq::lib::rack::HexGridService>().GetEntity(escort.CharacterPosition()))
            << "the escort start cell holds a bubble";
        // The objects carry the views the escort states drive (ghosting, high-fives, the fail animation).
        const auto& rack = level->Resolve<bs::IRackViewManager>();
        ASSERT_NE(rack.Transform(), nullptr);
        EXPECT_NE(rack.Transform()->GetGameObject().GetComponentInChildren<kq::qb::view::EscortObjectView>(true), nullptr);
        ASSERT_NE(rack.RackEndGraphics(), nullptr);
        EXPECT_NE(rack.RackEndGraphics()->GetComponentInChildren<bs::view::EscortCharacterView>(true), nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << ErrorsText(log);
    }
}

}  // namespace
