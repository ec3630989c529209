/*
 * Turns the level runner's JSON report into counts per level, judges the win rate curve they form,
 * and writes the result as JSON or Markdown. ReadRunnerReport comes first and builds the list of
 * levels that the other functions take and leave unchanged. A level's number is its position in
 * that list, so the order of the jobs decides which block it falls into. Verdicts compares the
 * means that Blocks works out, and both report writers call Blocks and Verdicts themselves, so
 * they carry the same judgement. No state is kept between calls.
 */
#include "tests/balance/BalanceReport.hpp"

#include <algorithm>
#include <cstdio>
#include <map>

#include "foundation/GameModeType.hpp"
#include "foundation/text/EnumName.hpp"

namespace balance {

namespace {

using Json = nlohmann::json;

// One decimal without a percent sign, because the verdicts also print differences in points with
// it, such as "-60.0".
std::string Percent(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// Adding 0.5 before the cast cuts off the fraction rounds to the nearest tenth, which holds for
// values from 0 up, as win rates are: 66.667 becomes 667.17, then 667, then 66.7.
double Round1(double value) { return static_cast<double>(static_cast<long long>(value * 10.0 + 0.5)) / 10.0; }

// A missing member, a number with a fraction or a value of another type all read as 0, the same
// mode a level without a model gets.
int IntMember(const Json& object, const char* name) {
    const auto it = object.find(name);
    return it != object.end() && it->is_number_integer() ? it->get<int>() : 0;
}

std::string ModeName(int mode) { return kq::lib::EnumText(static_cast<kq::qb::GameModeType>(mode)); }

}  // namespace

// The factor 100.0 comes first so that the division is done in floating point: 1 win in 4 plays
// gives 25.0, where whole numbers would give 0.
double LevelBalance::WinRate() const { return plays == 0 ? 0.0 : 100.0 * wins / plays; }

std::vector<LevelBalance> ReadRunnerReport(const Json& report, const Json& levelModels, std::string& error) {
    // Game modes by level id. Models without a text Id or a GameModeModel are passed over, and a
    // repeated id keeps the last mode read.
    std::map<std::string, int> modes;
    if (levelModels.is_array())
        for (const Json& model : levelModels)
            if (model.is_object() && model.contains("Id") && model["Id"].is_string() && model.contains("GameModeModel"))
                modes[model["Id"].get<std::string>()] = IntMember(model["GameModeModel"], "GameModeType");

    std::vector<LevelBalance> levels;
    // The reason is written to error only on failure and error is not cleared on success, so a
    // caller that tests it has to pass in an empty string.
    if (!report.is_object() || !report.contains("jobs") || !report["jobs"].is_array()) {
        error = "the runner's report has no list of jobs";
        return levels;
    }
    for (const Json& job : report["jobs"]) {
        if (!job.is_object() || !job.contains("level") || !job["level"].is_string()) {
            error = "a job of the runner's report names no level";
            // Levels read so far are dropped too: a list with a gap would shift the later levels
            // into other blocks.
            return {};
        }
        LevelBalance& level = levels.emplace_back();
        level.level = job["level"].get<std::string>();
        level.gameMode = modes.count(level.level) != 0 ? modes[level.level] : 0;
        // A job can fail as a whole without a single play. It counts as one failure, so the level
        // has failed at 1 and plays at 0, and the first verdict reports it.
        if (job.contains("failure") && job["failure"].is_string()) {
            ++level.failed;
            level.failures.push_back(job["failure"].get<std::string>());
        }
        // The level stays in the list without plays, which keeps the positions of those after it.
        // The counts come from the results alone; the job's own "plays" and "wins" are not read.
        if (!job.contains("results") || !job["results"].is_array()) continue;
        for (const Json& play : job["results"]) {
            ++level.plays;
            const std::string result = play.value("result", std::string());
            if (result == "Won") {
                ++level.wins;
            } else if (result == "OutOfBubbles") {
                ++level.outOfBubbles;
            } else if (result == "TimeUp") {
                ++level.timeUp;
            } else {
                // An unknown or missing result lands here as well. The play is already in plays,
                // so it lowers the win rate, and a reason is stored with each failure because
                // Verdicts reads the first one.
                ++level.failed;
                level.failures.push_back(play.value("failure", "the play ended as \"" + result + "\""));
            }
        }
    }
    return levels;
}

// Cuts the list by position: 23 levels give the blocks 1-10, 11-20 and 21-23. No levels give no
// blocks.
std::vector<BlockBalance> Blocks(const std::vector<LevelBalance>& levels) {
    std::vector<BlockBalance> blocks;
    for (std::size_t first = 0; first < levels.size(); first += kBlockSize) {
        const std::size_t last = std::min(levels.size(), first + kBlockSize);
        double sum = 0.0;
        for (std::size_t i = first; i < last; ++i) sum += levels[i].WinRate();
        // The 0-based end, which is exclusive, equals the 1-based number of the last level, so
        // only first needs the added 1. Each level weighs the same however many plays it had, and
        // a short last block is divided by its own length.
        blocks.push_back({static_cast<int>(first + 1), static_cast<int>(last), sum / static_cast<double>(last - first)});
    }
    return blocks;
}

std::vector<BalanceVerdict> Verdicts(const std::vector<LevelBalance>& levels) {
    std::vector<BalanceVerdict> verdicts;
    // Has to return before the block checks below, which take the front and back of a list that
    // would be empty.
    if (levels.empty()) {
        verdicts.push_back({"levels played", false, "the report holds no level"});
        return verdicts;
    }
    std::string unended;
    const auto append = [](std::string& list, const std::string& item) { list += (list.empty() ? "" : ", ") + item; };
    for (const LevelBalance& level : levels) {
        // Expects at least one entry in failures when failed is above 0. Only the first reason is
        // printed, next to the count.
        if (level.failed > 0) append(unended, level.level + " (" + std::to_string(level.failed) + "x: " + level.failures.front() + ")");
    }
    verdicts.push_back({"every play ended", unended.empty(), unended.empty() ? "" : "did not end: " + unended});

    // Levels on the edge, judged per block of ten with the stated tolerance.
    const auto edgeVerdict = [&](const char* what, const auto& onEdge) {
        std::string named;
        bool passed = true;
        for (std::size_t first = 0; first < levels.size(); first += kBlockSize) {
            const std::size_t last = std::min(levels.size(), first + kBlockSize);
            std::string inBlock;
            int count = 0;
            for (std::size_t i = first; i < last; ++i) {
                // Without plays, wins is 0 and also equal to plays, so the level would count as
                // never won and never lost at once.
                if (levels[i].plays == 0 || !onEdge(levels[i])) continue;
                append(inBlock, levels[i].level);
                ++count;
            }
            if (count == 0) continue;
            // The block is named below even when it is within the tolerance, so a passed verdict
            // can have a detail too.
            if (count > kEdgeLevelsPerBlock) passed = false;
            append(named, "levels " + std::to_string(first + 1) + "-" + std::to_string(last) + ": " + inBlock);
        }
        verdicts.push_back({std::string("at most ") + std::to_string(kEdgeLevelsPerBlock) + " level of each block " + what,
                            passed, named.empty() ? "" : what + std::string(": ") + named});
    };
    edgeVerdict("never won", [](const LevelBalance& level) { return level.wins == 0; });
    // A play that did not end is in plays but not in wins when the report was read above, so such
    // a level is not counted as never lost.
    edgeVerdict("never lost", [](const LevelBalance& level) { return level.wins == level.plays; });

    const std::vector<BlockBalance> blocks = Blocks(levels);
    const BlockBalance& first = blocks.front();
    const BlockBalance& last = blocks.back();
    const double fall = first.meanWinRate - last.meanWinRate;
    // With ten levels or fewer, the first block is also the last and the check fails whatever the
    // minimum is. The comparison uses the exact means and only the text is rounded: a fall of
    // 24.96 prints as 25.0 and still fails.
    verdicts.push_back({"first block at least " + Percent(kMinimumFall) + " points above the last",
                        blocks.size() > 1 && fall >= kMinimumFall,
                        "levels " + std::to_string(first.first) + "-" + std::to_string(first.last) + " " +
                            Percent(first.meanWinRate) + "%, levels " + std::to_string(last.first) + "-" +
                            std::to_string(last.last) + " " + Percent(last.meanWinRate) + "%: " + Percent(fall) +
                            " points"});
    // Collects each rise over the limit into one verdict, so a curve that climbs three times fails
    // this check once. A rise of exactly kMaximumRise passes.
    std::string rises;
    for (std::size_t i = 1; i < blocks.size(); ++i) {
        const double rise = blocks[i].meanWinRate - blocks[i - 1].meanWinRate;
        if (rise > kMaximumRise)
            append(rises, "levels " + std::to_string(blocks[i].first) + "-" + std::to_string(blocks[i].last) + " " +
                              Percent(rise) + " points above the block before");
    }
    verdicts.push_back({"no block more than " + Percent(kMaximumRise) + " points above the block before",
                        rises.empty(), rises});
    return verdicts;
}

// ordered_json writes the members in the order they are set here, so reordering the assignments
// changes the report's text.
nlohmann::ordered_json ReportJson(const std::vector<LevelBalance>& levels) {
    nlohmann::ordered_json root;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const LevelBalance& level : levels) {
        nlohmann::ordered_json entry;
        entry["level"] = level.level;
        entry["gameMode"] = ModeName(level.gameMode);
        entry["plays"] = level.plays;
        entry["wins"] = level.wins;
        entry["outOfBubbles"] = level.outOfBubbles;
        entry["timeUp"] = level.timeUp;
        entry["failed"] = level.failed;
        // Left out when there are none, so a reader of the report has to expect the member to be
        // missing.
        if (!level.failures.empty()) entry["failures"] = level.failures;
        entry["winRate"] = Round1(level.WinRate());
        list.push_back(std::move(entry));
    }
    root["levels"] = std::move(list);
    nlohmann::ordered_json blocks = nlohmann::ordered_json::array();
    for (const BlockBalance& block : Blocks(levels))
        blocks.push_back({{"first", block.first}, {"last", block.last}, {"meanWinRate", Round1(block.meanWinRate)}});
    root["blocks"] = std::move(blocks);
    nlohmann::ordered_json verdicts = nlohmann::ordered_json::array();
    bool passed = true;
    // Verdicts gives a failed entry even for an empty list, so passed cannot stay true for a
    // report without levels.
    for (const BalanceVerdict& verdict : Verdicts(levels)) {
        passed = passed && verdict.passed;
        verdicts.push_back({{"check", verdict.check}, {"passed", verdict.passed}, {"detail", verdict.detail}});
    }
    root["verdicts"] = std::move(verdicts);
    root["passed"] = passed;
    return root;
}

std::string ReportMarkdown(const std::vector<LevelBalance>& levels) {
    std::string text = "# Funnel balance\n\n";
    text += "| level | mode | plays | wins | win rate | out of bubbles | time up | did not end |\n";
    text += "|---|---|---:|---:|---:|---:|---:|---:|\n";
    for (const LevelBalance& level : levels)
        text += "| " + level.level + " | " + ModeName(level.gameMode) + " | " + std::to_string(level.plays) + " | " +
                std::to_string(level.wins) + " | " + Percent(level.WinRate()) + "% | " + std::to_string(level.outOfBubbles) +
                " | " + std::to_string(level.timeUp) + " | " + std::to_string(level.failed) + " |\n";
    text += "\n## Blocks of ten levels\n\n| levels | mean win rate |\n|---|---:|\n";
    for (const BlockBalance& block : Blocks(levels))
        text += "| " + std::to_string(block.first) + "-" + std::to_string(block.last) + " | " +
                Percent(block.meanWinRate) + "% |\n";
    text += "\n## Verdicts\n\n";
    // The detail follows passed checks too, which is how a level on the edge but within the
    // tolerance shows up here.
    for (const BalanceVerdict& verdict : Verdicts(levels))
        text += std::string("- ") + (verdict.passed ? "PASS" : "FAIL") + " " + verdict.check +
                (verdict.detail.empty() ? "" : ": " + verdict.detail) + "\n";
    return text;
}

}  // namespace balance
