/*
 * Checks the text a row label shows, from set-up through waypoint changes to its removal. The
 * component gets a bus and a grid, writes the grid's lowest row in its first frame, and from then
 * on writes the row carried by each waypoint signal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/config/BubbleShooterConfiguration.hpp"
#include "board/grid/HexGridService.hpp"
#include "level/signals/LevelPlaySignals.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/ui/Label.hpp"
#include "presentation/scene/EscortObjectPositionUI.hpp"

namespace {

namespace s = kq::lib::bubbleshooter::signals;
using kq::qb::bubbleshooter::view::EscortObjectPositionUI;

// The row label starts at the grid's lowest row and then shows the row of each next waypoint cell.
TEST(EscortObjectPositionUI, ShowsTheLowestRowAtStartThenTheRowOfEachNextWaypoint) {
    di::SignalBus project;
    di::SignalBus bus{project};
    s::DeclareProjectLevelPlaySignals(project);
    s::DeclareLevelPlaySignals(bus);
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    scenes.RegisterScene("escort", 1, {});
    scenes.LoadScene("escort");
    loop.RunFrame();

    kq::qb::bubbleshooter::BubbleShooterConfiguration configuration;
    kq::lib::rack::HexGridService grid(configuration);
    grid.CreateHexGrid(12);
    // The row is set before the component is constructed and differs from the 12 rows asked for,
    // so a label showing the wrong one would be noticed.
    grid.GetHexGridModel()->SetCurrentLowestRow(9);
    ASSERT_EQ(grid.CurrentLowestRow(), 9);

    auto& object = scenes.CreateObject("RowLabel");
    auto& label = object.AddComponent<ui::Label>();
    label.SetText("?");
    auto& rows = object.AddComponent<EscortObjectPositionUI>();
    rows.rowText = &label;
    rows.Construct(bus, grid);
    EXPECT_EQ(label.Text(), "?") << "shown before the label started";
    loop.RunFrame();
    EXPECT_EQ(label.Text(), "9");

    struct Case {
        engine::Vector2Int previous, next;
        const char* shown;
    };
    // The shown text is the y of the next cell: from {5, 10} to {4, 7} gives "7". Row 0 is written
    // as "0", not left blank.
    for (const auto& c : std::vector<Case>{{{5, 11}, {5, 10}, "10"}, {{5, 10}, {4, 7}, "7"}, {{4, 7}, {4, 0}, "0"}}) {
        s::EscortObjectWaypointChangedSignal signal;
        signal.WaypointIndex = 1;
        signal.PreviousCellWaypoint = c.previous;
        signal.NextCellWaypoint = c.next;
        bus.Fire(signal);
        EXPECT_EQ(label.Text(), c.shown);
    }
    // The frame after Destroy lets the removal go through before the signal is fired.
    scenes.Destroy(object);
    loop.RunFrame();
    bus.Fire(s::EscortObjectWaypointChangedSignal{});  // a destroyed label is not called
}

}  // namespace
