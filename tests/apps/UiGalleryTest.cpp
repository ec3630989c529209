/*
 * Runs the UI gallery through scripted tours and checks the files they leave: PNG frames, dumps of
 * the interface's nodes and a trace of events. Each test runs its tour twice into separate folders
 * and compares files byte for byte, so a result that varies between runs shows up as a difference.
 * The first run's contents are then checked: dumps for texts and visible nodes, single pixels for
 * what was drawn. A node that is not shown is missing from its dump, so a null from NodeAt is how
 * the tests see that something is hidden.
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
#include "apps/demo/ui/UiGallery.hpp"
#include "platform/engine/Device.hpp"
#include "platform/render/Texture2D.hpp"

namespace {

namespace fs = std::filesystem;

using testsupport::ReadFile;

// Runs the gallery headless with the tour, saving frames at the given seconds (1, 2 and 3 by
// default) for the given number of frames.
fs::path RunTour(const std::string& name, std::vector<double> at = {1.0, 2.0, 3.0}, int frames = 240) {
    // Each run gets a folder of its own, so that a second run leaves the first one's files in
    // place to compare with.
    const fs::path out = fs::path(QB_BINARY_DIR) / "tests" / "apps" / "ui_gallery" / name;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a path. The frame count has to reach past the last time: at 60 frames
    // a second, 3.0 s is frame 180 of 240.
    EXPECT_EQ(testsupport::RunDemoTour(kq::apps::RunUiGallery, out, "tour.json", std::move(at), frames), 0);
    return out;
}

// Finds a node by its exact path; the first match wins, and null means the dump has none. Reading
// "text" from that null gives null again, so a missing node fails a text comparison instead of
// ending the test. Every node in the dump must have a "path", since looking up a missing key in a
// const object is not allowed.
nlohmann::json NodeAt(const nlohmann::json& dump, const std::string& path) {
    for (const auto& node : dump) {
        if (node["path"] == path) return node;
    }
    return nullptr;
}

TEST(UiGallery, TheTourClicksTogglesSlidesTypesAndScrollsAndTwoRunsGiveTheSameFiles) {
    const fs::path first = RunTour("first");
    const fs::path second = RunTour("second");
    const std::vector<std::string> files = {"frame_000060.png", "frame_000060.ui.json", "frame_000120.png",
                                            "frame_000120.ui.json", "frame_000180.png", "frame_000180.ui.json"};
    for (const std::string& f : files) {
        // Existence is asserted before the comparison, so a pair of missing files cannot count as
        // a match.
        ASSERT_TRUE(fs::exists(first / "shots" / f)) << f;
        EXPECT_EQ(ReadFile(first / "shots" / f), ReadFile(second / "shots" / f)) << f << " differs between runs";
    }
    // The same lines, but for the screenshots' folder.
    std::string firstTrace = ReadFile(first / "trace.jsonl");
    // The count 13 is the length of "/first/shots/" and must change with it. The replacement does
    // not contain the searched text, so searching on from the same position still comes to an end.
    for (std::size_t at = 0; (at = firstTrace.find("/first/shots/", at)) != std::string::npos;) firstTrace.replace(at, 13, "/second/shots/");
    EXPECT_EQ(firstTrace, ReadFile(second / "trace.jsonl"));

    // The trace: two clicks on the button (the disabled one takes none), the group's switch,
    // the slider moving, the screenshots.
    std::vector<std::string> kinds;
    std::istringstream trace(ReadFile(first / "trace.jsonl"));
    for (std::string line; std::getline(trace, line);) {
        const auto j = nlohmann::json::parse(line);
        kinds.push_back(j["kind"].get<std::string>() + ":" + j["name"].get<std::string>());
        // Searches the raw line, so the typed name would be found in whichever field it stood. The
        // dump of frame 120 shows that it was really typed.
        EXPECT_EQ(line.find("Zoe"), std::string::npos) << "typed text never reaches the trace";
    }
    const auto count = [&](const std::string& entry) { return std::count(kinds.begin(), kinds.end(), entry); };
    EXPECT_EQ(count("click:Gallery/ButtonA"), 2);
    EXPECT_EQ(count("click:Gallery/Disabled"), 0);
    EXPECT_EQ(count("toggle:Gallery/Toggles/Toggle0"), 1) << "turned off by the group";
    EXPECT_EQ(count("toggle:Gallery/Toggles/Toggle1"), 1);
    EXPECT_GE(count("slider:Gallery/Slider"), 3);
    EXPECT_EQ(count("screenshot:frame_000060.png"), 1);

    const auto dump60 = nlohmann::json::parse(ReadFile(first / "shots" / "frame_000060.ui.json"));
    EXPECT_EQ(NodeAt(dump60, "Gallery/Status")["text"], "Clicks: 2");
    EXPECT_EQ(NodeAt(dump60, "Gallery/SliderValue")["text"], "8");
    EXPECT_EQ(NodeAt(dump60, "Gallery/Disabled")["interactable"], false);
    EXPECT_EQ(NodeAt(dump60, "Gallery/Languages/Lang6")["text"], "Русский  Играть снова — ещё раз");
    const auto dump120 = nlohmann::json::parse(ReadFile(first / "shots" / "frame_000120.ui.json"));
    EXPECT_EQ(NodeAt(dump120, "Gallery/Field")["text"], "Zoe Müller");
    EXPECT_TRUE(NodeAt(dump120, "Gallery/List/Content/Row0").is_object());
    EXPECT_TRUE(NodeAt(dump120, "Gallery/List/Content/Row9").is_object()) << "rows inside the viewport are shown";
    EXPECT_TRUE(NodeAt(dump120, "Gallery/List/Content/Row40").is_null()) << "rows below the viewport are clipped";
    const auto dump180 = nlohmann::json::parse(ReadFile(first / "shots" / "frame_000180.ui.json"));
    EXPECT_TRUE(NodeAt(dump180, "Gallery/List/Content/Row0").is_null()) << "the list scrolled on with inertia";
    // Index 1 of the rectangle is the content's vertical position, which grows as the list scrolls
    // towards its later rows.
    const float y120 = NodeAt(dump120, "Gallery/List/Content")["rect"][1];
    const float y180 = NodeAt(dump180, "Gallery/List/Content")["rect"][1];
    EXPECT_GT(y180 - y120, 360.0f) << "it glided beyond the finger's 360 pixels";

    // Pixel probes where things are drawn (rows from the top of the PNG).
    render::Texture2D frame(1, 1);
    const std::string png = ReadFile(first / "shots" / "frame_000060.png");
    ASSERT_TRUE(frame.LoadImage(std::vector<std::uint8_t>(png.begin(), png.end())));
    ASSERT_EQ(frame.Width(), 1080);
    // GetPixel counts rows from the bottom while the probes count from the top, so y is flipped
    // for a frame 1920 high: row 1210 is read as 1919 - 1210 = 709.
    const auto at = [&](int x, int y) { return frame.GetPixel(x, 1919 - y); };
    EXPECT_NEAR(at(250, 1210).b, 0.9f, 0.05f) << "the button's blue";
    EXPECT_NEAR(at(400, 890).r, 0.95f, 0.05f) << "the slider's fill reaches past 0.3";
    EXPECT_NEAR(at(780, 890).r, 0.3f, 0.05f) << "not beyond 0.8";
    EXPECT_NEAR(at(440, 1030).r, 0.2f, 0.05f) << "the second toggle's green check";
    EXPECT_NEAR(at(110, 1030).r, 0.9f, 0.05f) << "the first toggle's check is hidden: its light box shows";
    EXPECT_NEAR(at(30, 30).r, 0.12f, 0.02f) << "the background below the list";
}

TEST(UiGallery, TheWidgetsPageSwitchesTabsTurnsTheCarouselAndGoesBack) {
    // The last screenshot, at 6.5 s, is frame 390, so this tour needs more than the default 240
    // frames.
    const fs::path out = RunTour("widgets", {4.0, 5.0, 6.5}, 400);
    const fs::path again = RunTour("widgets_again", {4.0, 5.0, 6.5}, 400);
    for (const char* f : {"frame_000240.png", "frame_000300.png", "frame_000300.ui.json", "frame_000390.png"}) {
        ASSERT_TRUE(fs::exists(out / "shots" / f)) << f;
        EXPECT_EQ(ReadFile(out / "shots" / f), ReadFile(again / "shots" / f)) << f << " differs between runs (the carousel mid-turn included)";
    }
    const auto dump = [&](const std::string& file) { return nlohmann::json::parse(ReadFile(out / "shots" / file)); };
    const auto shownPage = [](const nlohmann::json& d) {
        std::vector<std::string> pages;
        for (const char* page : {"ColoursPage", "TextPage", "MarkupPage"}) {
            // Collects every page on show, not just the first, so comparing with a list of one
            // also proves that the other two are hidden.
            if (NodeAt(d, std::string("Widgets/Tabs/TabPages/") + page).is_object()) pages.push_back(page);
        }
        return pages;
    };
    // At 4 s the second tab was clicked; at 5 s the third, and the carousel turned right once
    // and left twice.
    const auto at4 = dump("frame_000240.ui.json");
    EXPECT_EQ(shownPage(at4), (std::vector<std::string>{"TextPage"}));
    EXPECT_EQ(NodeAt(at4, "Widgets/Tabs/TabButtons/Tab1/Label")["text"], "Texte");
    EXPECT_TRUE(NodeAt(at4, "Widgets/Tabs/TabButtons/Tab1/On").is_object()) << "the clicked tab is marked";
    EXPECT_TRUE(NodeAt(at4, "Widgets/Tabs/TabButtons/Tab0/On").is_null());
    EXPECT_EQ(NodeAt(at4, "Widgets/Selected")["text"], "In front: Ruby (1 of 5)");
    const auto at5 = dump("frame_000300.ui.json");
    EXPECT_EQ(shownPage(at5), (std::vector<std::string>{"MarkupPage"}));
    // One turn right and two left come to a single turn left, which brings the second item to the
    // front in place of the first.
    EXPECT_EQ(NodeAt(at5, "Widgets/Selected")["text"], "In front: Amber (2 of 5)");
    // Back at 6.2 s: the gallery shows again and the page is gone from view.
    const auto at6 = dump("frame_000390.ui.json");
    EXPECT_TRUE(NodeAt(at6, "Widgets").is_null());
    EXPECT_TRUE(NodeAt(at6, "Gallery/ButtonA").is_object());

    // The 3D view shows the item in front in the middle of its rectangle: Ruby's red at 4 s.
    render::Texture2D frame(1, 1);
    // Each call loads its file into the same texture, replacing the frame probed before, so the
    // colour is returned by value.
    const auto probe = [&](const std::string& file, int x, int y) {
        const std::string png = ReadFile(out / "shots" / file);
        EXPECT_TRUE(frame.LoadImage(std::vector<std::uint8_t>(png.begin(), png.end())));
        return frame.GetPixel(x, 1919 - y);
    };
    const engine::Color ruby = probe("frame_000240.png", 540, 680);
    EXPECT_GT(ruby.r, 0.8f);
    EXPECT_LT(ruby.g, 0.3f);
    const engine::Color page = probe("frame_000240.png", 100, 1300);
    EXPECT_NEAR(page.b, 0.26f, 0.03f) << "the tab page's panel";
}

}  // namespace

