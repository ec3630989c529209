/*
 * Runs numbered plays in parallel by starting this same executable several times and collecting
 * each process's results over its own pipe. PlayOnWorkers starts all the processes, then one poll
 * loop reads their pipes, cuts the bytes into lines, parses each line and stores the outcome in
 * the slot of its play number, so arrival order does not matter. The pipes are read to their end
 * before the processes are waited for; the other order could hang on a worker blocked by a full
 * pipe. The result is all or nothing: one bad line, failed worker or missing play discards the
 * rest.
 */
#include "apps/runner/RunnerWorkers.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

extern char** environ;

namespace kq::apps {

namespace {

namespace autoplay = qb::bubbleshooter::autoplay;
using Json = nlohmann::json;

struct Worker {
    // -1 means there is no process to signal or wait for, which is how the cleanup after a failed
    // start skips workers that were not reached.
    pid_t pid = -1;
    int descriptor = -1;  // the read end of its outcome pipe; -1 once it is closed
    std::string pending;  // bytes after the last complete line
};

// Starts one worker with its outcome pipe on descriptor 3 and its console output discarded.
bool StartWorker(const std::string& program, const std::vector<std::string>& arguments, int index, int count,
                 Worker& worker, std::string& error) {
    int pipeEnds[2];
    // Close-on-exec keeps these two descriptors out of the started programs; the duplicate made on
    // the outcome descriptor does not inherit the flag, so that one stays open.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        error = std::string("cannot make a pipe for a worker: ") + std::strerror(errno);
        return false;
    }
    std::vector<std::string> all = {program};
    all.insert(all.end(), arguments.begin(), arguments.end());
    all.push_back("--worker");
    all.push_back(std::to_string(index) + "/" + std::to_string(count));
    std::vector<char*> argv;
    // The pointers refer into the strings of all, so the list must be complete first: a later
    // push_back could move the strings and leave argv dangling.
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], kWorkerOutcomeDescriptor);
    // Only standard output is discarded; standard error is still shared with the runner.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // posix_spawn returns the error number itself, which is why the message below is built from
    // started and not from errno.
    const int started = posix_spawn(&worker.pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The runner must give up its copy of the write end, or read would not report the end of the
    // pipe after the worker exits and the gathering loop would not finish.
    close(pipeEnds[1]);
    if (started != 0) {
        close(pipeEnds[0]);
        error = "cannot start a worker process (" + program + "): " + std::strerror(started);
        return false;
    }
    worker.descriptor = pipeEnds[0];
    return true;
}

// The worker's exit code, or -1 when it did not exit normally.
int WaitFor(Worker& worker) {
    int status = 0;
    pid_t waited = -1;
    do {
        waited = waitpid(worker.pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    worker.pid = -1;
    // A worker ended by a signal has no exit code and also counts as -1.
    if (waited < 0 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace

std::string WorkerOutcomeLine(int playNumber, const autoplay::AutoplayPlayOutcome& outcome) {
    const Json line = {{"play", playNumber},
                       {"end", static_cast<int>(outcome.End)},
                       {"stars", outcome.Stars},
                       {"score", outcome.Score},
                       {"usedBubbles", outcome.Result.UsedBubbles},
                       {"powerDischarges", outcome.Result.GrulkPowerDischarges},
                       {"failure", outcome.Failure}};
    // Invalid UTF-8 in a failure text is replaced rather than thrown on.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::optional<std::pair<int, autoplay::AutoplayPlayOutcome>> ParseWorkerOutcomeLine(std::string_view line) {
    // With exceptions off, unparsable text gives a discarded value, which the object check below
    // turns into none.
    const Json json = Json::parse(line.begin(), line.end(), nullptr, false);
    if (!json.is_object()) return std::nullopt;
    const auto integer = [&json](const char* key) -> std::optional<int> {
        const auto it = json.find(key);
        if (it == json.end() || !it->is_number_integer()) return std::nullopt;
        return it->get<int>();
    };
    const auto play = integer("play");
    const auto end = integer("end");
    const auto stars = integer("stars");
    const auto score = integer("score");
    const auto used = integer("usedBubbles");
    const auto discharges = integer("powerDischarges");
    const auto failure = json.find("failure");
    // The end value is checked against the enum's range before the cast. The play number is only
    // checked from below, because the number of plays is known to the caller alone.
    if (!play || *play < 0 || !end || *end < static_cast<int>(autoplay::AutoplayPlayEnd::None) ||
        *end > static_cast<int>(autoplay::AutoplayPlayEnd::TimeUp) || !stars || !score || !used || !discharges ||
        failure == json.end() || !failure->is_string()) {
        return std::nullopt;
    }
    autoplay::AutoplayPlayOutcome outcome;
    outcome.End = static_cast<autoplay::AutoplayPlayEnd>(*end);
    outcome.Stars = *stars;
    outcome.Score = *score;
    outcome.Result.UsedBubbles = *used;
    outcome.Result.GrulkPowerDischarges = *discharges;
    outcome.Failure = failure->get<std::string>();
    return std::make_pair(*play, std::move(outcome));
}

std::optional<std::vector<autoplay::AutoplayPlayOutcome>> PlayOnWorkers(const std::vector<std::string>& arguments,
                                                                        int workers, int plays,
                                                                        const std::function<void(float)>& progress,
                                                                        std::string& error) {
    std::error_code ignored;
    // The error-code overload does not throw; a failure gives an empty path, tested next.
    const std::string program = std::filesystem::read_symlink("/proc/self/exe", ignored).string();
    if (program.empty()) {
        error = "cannot find this program's own file to start workers from";
        return std::nullopt;
    }
    std::vector<Worker> started(static_cast<std::size_t>(workers));
    for (int k = 0; k < workers; ++k) {
        if (!StartWorker(program, arguments, k, workers, started[static_cast<std::size_t>(k)], error)) {
            // Workers already running are stopped and reaped, so a failed start leaves no
            // processes behind; error already holds the reason.
            for (Worker& worker : started) {
                if (worker.pid < 0) continue;
                close(worker.descriptor);
                kill(worker.pid, SIGTERM);
                WaitFor(worker);
            }
            return std::nullopt;
        }
    }

    // An empty slot means not yet received, which tells a repeated play from a new one.
    std::vector<std::optional<autoplay::AutoplayPlayOutcome>> gathered(static_cast<std::size_t>(plays));
    int received = 0;
    std::string problem;
    const auto take = [&](int worker, std::string_view line) {
        auto parsed = ParseWorkerOutcomeLine(line);
        // The range test comes before the slot is indexed. With 3 workers, worker 1 may report
        // plays 1, 4, 7 and so on; play 5, or play 4 a second time, is refused.
        if (!parsed || parsed->first >= plays || !WorkerPlays(worker, workers, parsed->first) ||
            gathered[static_cast<std::size_t>(parsed->first)]) {
            // The first problem is kept, and reading goes on so that the other workers can still
            // write and finish.
            if (problem.empty()) problem = "worker " + std::to_string(worker) + " wrote a line that is no outcome of its plays";
            return;
        }
        gathered[static_cast<std::size_t>(parsed->first)] = std::move(parsed->second);
        ++received;
        if (progress && plays > 0) progress(static_cast<float>(received) / static_cast<float>(plays));
    };
    for (;;) {
        std::vector<pollfd> waiting;
        // Maps a poll entry back to its worker, since closed pipes are left out: with workers 0
        // and 2 open, owners is {0, 2} and entry 1 belongs to worker 2.
        std::vector<int> owners;
        for (int k = 0; k < workers; ++k) {
            if (started[static_cast<std::size_t>(k)].descriptor < 0) continue;
            waiting.push_back({started[static_cast<std::size_t>(k)].descriptor, POLLIN, 0});
            owners.push_back(k);
        }
        if (waiting.empty()) break;
        if (poll(waiting.data(), waiting.size(), -1) < 0) {
            if (errno == EINTR) continue;
            problem = std::string("cannot wait for the workers: ") + std::strerror(errno);
            for (Worker& worker : started) {
                close(worker.descriptor);
                worker.descriptor = -1;
            }
            break;
        }
        for (std::size_t i = 0; i < waiting.size(); ++i) {
            // A hang-up without data also sets revents; the read then returns 0 and the pipe is
            // closed.
            if (waiting[i].revents == 0) continue;
            Worker& worker = started[static_cast<std::size_t>(owners[i])];
            char buffer[4096];
            const ssize_t got = read(worker.descriptor, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            // An unfinished last line in pending is not parsed, so its play shows up as missing in
            // the final count.
            if (got <= 0) {
                close(worker.descriptor);
                worker.descriptor = -1;
                continue;
            }
            worker.pending.append(buffer, static_cast<std::size_t>(got));
            std::size_t start = 0;
            // A read may end in mid-line: pending "ab" followed by "c\nde" hands over "abc" and
            // keeps "de" for the next read.
            for (std::size_t end; (end = worker.pending.find('\n', start)) != std::string::npos; start = end + 1) {
                take(owners[i], std::string_view(worker.pending).substr(start, end - start));
            }
            worker.pending.erase(0, start);
        }
    }
    // Every worker is waited for even after a problem, so none stays a zombie.
    for (int k = 0; k < workers; ++k) {
        const int code = WaitFor(started[static_cast<std::size_t>(k)]);
        if (code != 0 && problem.empty()) {
            problem = "worker " + std::to_string(k) + " of " + std::to_string(workers) +
                      (code < 0 ? " did not exit normally" : " exited with " + std::to_string(code));
        }
    }
    // Repeats are refused, so received equal to plays means every slot is filled, which the
    // dereference below relies on.
    if (problem.empty() && received != plays) {
        problem = "the workers ended with " + std::to_string(plays - received) + " of " + std::to_string(plays) +
                  " plays unplayed";
    }
    if (!problem.empty()) {
        error = problem;
        return std::nullopt;
    }
    std::vector<autoplay::AutoplayPlayOutcome> outcomes;
    outcomes.reserve(gathered.size());
    for (auto& outcome : gathered) outcomes.push_back(std::move(*outcome));
    return outcomes;
}

}  // namespace kq::apps
