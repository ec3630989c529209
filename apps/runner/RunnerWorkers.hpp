#pragma once
// The level runner's plays spread over worker processes. Every worker is this program started again
// with the runner's own command line and "--worker K/N": it starts the game as the runner does,
// walks the same jobs in the same order, plays only the plays whose number in that walk (counting
// from 0) leaves K when divided by N, and writes each outcome as one line to its descriptor 3. The
// runner gathers the lines by play number, so the merged plays are those one process would play,
// with the same seeds, in the same order.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/runner/AutoplayJobRunner.hpp"

namespace kq::apps {

// The descriptor a worker writes its outcome lines to.
inline constexpr int kWorkerOutcomeDescriptor = 3;

// One play's outcome as a worker's line: the play number and every field of the outcome, as one JSON
// object without line breaks, then "\n".
std::string WorkerOutcomeLine(int playNumber, const qb::bubbleshooter::autoplay::AutoplayPlayOutcome& outcome);

// The play number and outcome of a worker's line (with or without its "\n"); none for a line that is
// not one.
std::optional<std::pair<int, qb::bubbleshooter::autoplay::AutoplayPlayOutcome>> ParseWorkerOutcomeLine(
    std::string_view line);

// Whether a worker of `workers` plays the play with this number.
constexpr bool WorkerPlays(int worker, int workers, int playNumber) {
    return workers <= 1 || playNumber % workers == worker;
}

// Starts `workers` worker processes of this program with `arguments` (the runner's command line
// without the program name) and "--worker K/N", and gathers the outcomes of plays 0..plays-1.
// progress receives the share gathered after each play. None, with the reason in error, when a
// worker cannot start, ends with a failure or without all of its plays.
std::optional<std::vector<qb::bubbleshooter::autoplay::AutoplayPlayOutcome>> PlayOnWorkers(
    const std::vector<std::string>& arguments, int workers, int plays, const std::function<void(float)>& progress,
    std::string& error);

}  // namespace kq::apps
