/*
 * Plays the overlays demo twice with the same tour file, shot times and frame count, each run into
 * its own folder. The trace of the first run is flattened into short text lines, and the checks
 * count those lines to see which screens came, went and in what order. The two runs are then
 * compared as a whole, trace against trace and picture against picture, so any difference from one
 * run to the next fails the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/demo/ui/OverlaysDemo.hpp"
#include "tests/apps/DemoTour.hpp"
#include "tests/support/ReadFile.hpp"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;

// Joins an entry's kind, name and optional detail with spaces: kind "toaster", name "shown" and
// detail "1" give "toaster shown 1". Kind and name must be present in each entry; only the detail
// may be absent.
std::vector<std::string> TraceLines(const fs::path& trace) {
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(trace));
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line);
        lines.push_back(j["kind"].get<std::string>() + " " + j["name"].get<std::string>() +
                        (j.contains("detail") ? " " + j["detail"].get<std::string>() : ""));
    }
    return lines;
}

// The tour raises each covering screen once, as a player would, and a second run repeats it.
TEST(OverlaysDemo, TheTourRaisesEachCoveringScreenAndRepeats) {
    const fs::path base = fs::path(QB_BINARY_DIR) / "tests" / "apps" / "overlays_demo";
    const std::vector<double> at = {0.9, 2.4, 7.0, 9.8};
    ASSERT_EQ(testsupport::RunDemoTour(kq::apps::RunOverlaysDemo, base / "first", "overlays_tour.json", at, 760), 0);
    ASSERT_EQ(testsupport::RunDemoTour(kq::apps::RunOverlaysDemo, base / "second", "overlays_tour.json", at, 760), 0);

    const auto lines = TraceLines(base / "first" / "trace.jsonl");
    const auto count = [&](const std::string& l) { return std::count(lines.begin(), lines.end(), l); };
    EXPECT_EQ(count("camera SceneCamera off"), 1) << "the popup's still switched the scene camera off";
    EXPECT_EQ(count("camera SceneCamera on"), 1) << "and closing it brought it back";
    EXPECT_EQ(count("present SpinnerCanvasController"), 1);
    EXPECT_EQ(count("dismiss SpinnerCanvasController"), 1) << "the spinner went by itself";
    EXPECT_EQ(count("present NoInternetConnectionCanvasController"), 1) << "the waiting overlay turned into the popup in place";
    EXPECT_EQ(count("dismiss NoInternetConnectionCanvasController"), 1);
    EXPECT_EQ(count("dismiss GenericConfirmationPopupCanvasController"), 1);
    EXPECT_EQ(count("toaster shown 1"), 1);
    EXPECT_EQ(count("toaster shown 2"), 1) << "the second toaster after the first";
    EXPECT_EQ(count("refused"), 0);
    // A missing second toaster would leave its iterator at the end and still pass this order
    // check, so the counts of 1 are needed beside it.
    const auto first = std::find(lines.begin(), lines.end(), "toaster shown 1");
    const auto second = std::find(lines.begin(), lines.end(), "toaster shown 2");
    EXPECT_LT(first, second);

    EXPECT_EQ(ReadFile(base / "first" / "trace.jsonl"), ReadFile(base / "second" / "trace.jsonl"));
    // The loop only visits pictures that exist, so an empty folder would pass it; the count makes
    // sure there are four, one per entry of the times.
    size_t shots = 0;
    for (const auto& entry : fs::directory_iterator(base / "first" / "shots")) {
        EXPECT_EQ(ReadFile(entry.path()), ReadFile(base / "second" / "shots" / entry.path().filename()))
            << entry.path().filename();
        ++shots;
    }
    EXPECT_EQ(shots, at.size()) << "a frame for each time asked";
}

}  // namespace
