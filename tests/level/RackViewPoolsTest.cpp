/*
 * Checks that building the rack's views hands the effect pools the set of tag classes found on the
 * board, and that a null pool creator is accepted. One manager runs with a recording creator and
 * one without, both over the same board and view manager, and the test then reads the recorded
 * calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <typeindex>
#include <unordered_set>
#include <vector>

#include "LevelFixture.hpp"
#include "board/components/tags/HiddenBubbleTag.hpp"
#include "level/headless/RackViewManager.hpp"
#include "level/services/BareEntityViewManager.hpp"
#include "level/services/IVfxPoolsCreator.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"

namespace {

namespace bs = kq::qb::bubbleshooter;
namespace tags = kq::lib::rack::components::tags;

class RecordingPools final : public bs::IVfxPoolsCreator {
public:
    void CreatePools(const std::unordered_set<std::type_index>& usedEntityTags) override { calls.push_back(usedEntityTags); }
    // Keeps a copy of the set from each call, so the number of calls and their contents can be
    // checked afterwards.
    std::vector<std::unordered_set<std::type_index>> calls;
};

TEST(RackViewPools, CreatingTheRackHandsThePoolsTheTagClassesOnTheBoard) {
    engine::CaptureLogSink log;
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    scenes.RegisterScene("level", 0, {});
    scenes.LoadScene("level", engine::LoadSceneMode::Additive);
    loop.RunFrame();
    leveltest::Board board;
    board.Put({0, 0});
    board.Put({1, 0});
    auto hidden = std::make_shared<kq::lib::rack::HexCellEntity>();
    hidden->AddComponent<tags::HiddenBubbleTag>();
    board.Put({2, 0}, hidden);
    board.Put({3, 0}, std::make_shared<kq::lib::rack::HexCellEntity>());  // no tag: adds nothing
    bs::BareEntityViewManager views(scenes);
    RecordingPools pools;

    bs::RackViewManager withPools(board.configuration, board.grid, scenes, views, nullptr, &pools);
    withPools.CreateRackViews();
    ASSERT_EQ(pools.calls.size(), 1u);
    // Four entities give two classes, because the coloured bubbles share one entry in the set.
    EXPECT_EQ(pools.calls[0], (std::unordered_set<std::type_index>{typeid(tags::ColoredBubbleTag), typeid(tags::HiddenBubbleTag)}));

    bs::RackViewManager withoutPools(board.configuration, board.grid, scenes, views, nullptr, nullptr);
    withoutPools.CreateRackViews();  // a level without effect pools (the headless presentation)
    EXPECT_EQ(pools.calls.size(), 1u);
    // Both managers fill the same view manager, yet it holds 4 views, one per occupied cell, and
    // not 8.
    EXPECT_EQ(views.ViewCount(), 4u);
}

}  // namespace
