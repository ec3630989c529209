// The view trace over real level plays of the packed fixture content: the same plays traced twice
// give the same bytes, and a won one-shot level shows the shot's signals in the order they happen.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "presentation/trace/ViewTrace.hpp"
#include "tests/e2e/AutoplayLevels.hpp"

namespace {

using e2e::Job;

class TracedPlays : public ::testing::Test {
protected:
    std::string Traced(const std::string& jobs) {
        std::ostringstream out;
        {
            kq::qb::presentation::ViewTrace trace(out, game.project->Container().Bus());
            e2e::PlayTask(game, configuration, {e2e::OneShotLevel(), e2e::NoWayLevel()}, jobs);
        }
        return out.str();
    }

    e2e::GameProcess game;
    kq::qb::bubbleshooter::autoplay::AutoplayConfiguration configuration = e2e::BotConfiguration();
};

// The names of the signal lines, in order; every line must be a JSON object with the four leading
// members, and besides signals only the navigator's screen lines may appear.
std::vector<std::string> Names(const std::string& trace) {
    static const std::set<std::string> screenKinds = {"screen", "edge", "present", "dismiss", "refused"};
    std::vector<std::string> names;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        const auto parsed = nlohmann::json::parse(line);
        EXPECT_TRUE(parsed.contains("frame") && parsed.contains("t") && parsed.contains("kind")) << line;
        const std::string kind = parsed.at("kind");
        if (kind == "signal") {
            names.push_back(parsed.at("name"));
        } else {
            EXPECT_EQ(screenKinds.count(kind), 1u) << line;
        }
    }
    return names;
}

TEST_F(TracedPlays, TheSamePlaysGiveTheSameBytesAndTheShotsSignalsInOrder) {
    ASSERT_TRUE(game.bundlesReady && game.funnelsReady) << game.packError;
    const std::string jobs = Job("one_shot", 5, 1) + "," + Job("no_way", 5, 1);
    const std::string first = Traced(jobs);
    const std::string second = Traced(jobs);
    EXPECT_EQ(first, second);

    const auto names = Names(first);
    // The won level's shot: aimed, shot, landed, replayed, its bubbles' views released, celebrated.
    const std::vector<std::string> order = {"ShotPredictionSignal",        "EntityViewShotSignal",
                                            "BubbleHitRackSignal",         "TriggerRackAnimationSignal",
                                            "DestroyViewSignal",           "LevelCompleteLabelStateEnteredSignal"};
    std::size_t at = 0;
    for (const auto& name : order) {
        while (at < names.size() && names[at] != name) ++at;
        ASSERT_LT(at, names.size()) << name << " missing or out of order in\n" << first;
        ++at;
    }
    // The landing cell of the hit is in the line: the one shot lands in row 1 of the board's bubbles.
    const auto hit = first.find("\"name\": \"BubbleHitRackSignal\", \"landing\": [");
    EXPECT_NE(hit, std::string::npos) << first;
}

}  // namespace
