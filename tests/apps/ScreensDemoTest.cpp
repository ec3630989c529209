/*
 * Plays a scripted tour of the screens demo and checks what it leaves on disk. The run writes a
 * trace of events and, at chosen moments, dumps of the interface's nodes. The trace tells how
 * often popups opened and closed, and the dumps tell which texts were on show at a given frame.
 * The run has to succeed before either is read, so its result is asserted first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/apps/DemoTour.hpp"
#include "tests/support/ReadFile.hpp"
#include "apps/demo/ui/ScreensDemo.hpp"
#include "platform/engine/Device.hpp"

namespace {

namespace fs = std::filesystem;

using testsupport::ReadFile;

// The shown text of every node in a frame's dump.
std::vector<std::string> TextsAt(const fs::path& dump) {
    std::vector<std::string> texts;
    for (const auto& node : nlohmann::json::parse(ReadFile(dump))) {
        // Nodes without a text, or whose text is not a string, are skipped, so the conversion
        // never meets a wrong type.
        if (node.contains("text") && node["text"].is_string()) texts.push_back(node["text"].get<std::string>());
    }
    return texts;
}

TEST(ScreensDemo, TheTourOpensClosesFillsAndGuardsAsAPlayerWouldSeeIt) {
    const fs::path out = fs::path(QB_BINARY_DIR) / "tests" / "apps" / "screens_demo";
    // The four times choose the frames saved, at 60 frames a second: 0.8 s is frame 48, 2.6 s
    // frame 156 and 4.5 s frame 270, which a run of 300 frames reaches.
    ASSERT_EQ(testsupport::RunDemoTour(kq::apps::RunScreensDemo, out, "screens_tour.json", {0.5, 0.8, 2.6, 4.5}, 300), 0);

    std::vector<std::string> lines;
    std::istringstream trace(ReadFile(out / "trace.jsonl"));
    for (std::string line; std::getline(trace, line);) {
        const auto j = nlohmann::json::parse(line);
        // Joined as kind, name and the detail if there is one, such as "present Popup Home". The
        // count below compares whole lines, so an expectation has to spell out the detail too.
        lines.push_back(j["kind"].get<std::string>() + " " + j["name"].get<std::string>() +
                        (j.contains("detail") ? " " + j["detail"].get<std::string>() : ""));
    }
    const auto count = [&](const std::string& l) { return std::count(lines.begin(), lines.end(), l); };
    EXPECT_EQ(count("present Popup Home"), 1);
    EXPECT_EQ(count("present PopupOverPopup Popup"), 1) << "a popup over a popup";
    EXPECT_EQ(count("dismiss PopupOverPopup Popup"), 1) << "the first Escape closes the top one";
    EXPECT_EQ(count("dismiss Popup Home"), 1) << "the second Escape the one below";
    EXPECT_EQ(count("back Cancel"), 3);
    EXPECT_EQ(count("dismiss Confirm Home"), 1);
    EXPECT_EQ(count("dismiss Filled Home"), 1);
    EXPECT_EQ(count("click ScreensHome/Guarded"), 2) << "the quick second tap hit a disabled button";
    EXPECT_EQ(count("refused"), 0);

    const auto popupOverPopup = TextsAt(out / "shots" / "frame_000048.ui.json");
    EXPECT_NE(std::find(popupOverPopup.begin(), popupOverPopup.end(), "PopupOverPopup"), popupOverPopup.end());
    const auto filled = TextsAt(out / "shots" / "frame_000156.ui.json");
    EXPECT_NE(std::find(filled.begin(), filled.end(), "Filled before it appeared: opened 1 time(s)"), filled.end())
        << "the typed edge filled the popup before it appeared";
    const auto last = TextsAt(out / "shots" / "frame_000270.ui.json");
    EXPECT_NE(std::find(last.begin(), last.end(), "You said yes"), last.end());
    EXPECT_NE(std::find(last.begin(), last.end(), "Guarded clicks: 2"), last.end());
    EXPECT_EQ(std::find(last.begin(), last.end(), "PopupOverPopup"), last.end()) << "every popup is gone";
}

}  // namespace
