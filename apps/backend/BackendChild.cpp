/*
 * Launches the backend program with its standard input and output on pipes, reads the output until
 * the ready line gives the address, and keeps the process id and the two parent pipe ends in a
 * BackendChild. Start gets the command line from Arguments, spawns, then blocks in ReadAddress;
 * when it fails it returns null with the reason in the error string. Once the object exists, its
 * destructor is what ends the process and closes the pipes.
 */
#include "apps/backend/BackendChild.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <spawn.h>

extern char** environ;

namespace kq::apps {

namespace {

constexpr const char* kReadyPrefix = "qb_services: backend on ";

// Leaves -1 behind, so a second call on the same variable does nothing instead of closing a number
// the process may have reused.
void CloseIfOpen(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Reads the child's output until its ready line, the child's end or the deadline; the address, or
// none with everything it said in `said` and `ended` set when its output closed first. (Its
// errors go to the game's own error output.)
std::optional<std::string> ReadAddress(int fd, int seconds, std::string& said, bool& ended) {
    ended = false;
    // One deadline covers the whole wait, so a child that keeps printing cannot extend it; the
    // steady clock ignores changes of the wall clock.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::string buffer;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // A negative timeout would make poll wait without limit, so the loop must stop here first.
        // Less than a millisecond left rounds down to 0 and also ends it.
        if (left.count() <= 0) break;
        pollfd wait{fd, POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        // On a timeout `ended` stays false, which Start words as "was not up within".
        if (ready <= 0) break;
        char chunk[512];
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        // A read of 0 bytes means that no process holds the write end any more.
        if (got <= 0) {
            ended = true;
            break;
        }
        buffer.append(chunk, static_cast<std::size_t>(got));
        std::size_t lineEnd;
        // One read may bring several lines or only part of one; a part stays in the buffer until
        // its newline arrives.
        while ((lineEnd = buffer.find('\n')) != std::string::npos) {
            const std::string line = buffer.substr(0, lineEnd);
            buffer.erase(0, lineEnd + 1);
            if (line.rfind(kReadyPrefix, 0) == 0) return line.substr(std::char_traits<char>::length(kReadyPrefix));
            said += line + "\n";
        }
    }
    // An unfinished last line still belongs in the error message.
    said += buffer;
    return std::nullopt;
}

}  // namespace

std::vector<std::string> BackendChild::Arguments(const BackendChildOptions& options) {
    std::vector<std::string> args{"--backend", "--backend-db", options.database, "--port", "0", "--exit-with-stdin"};
    if (!options.titleData.empty()) {
        args.push_back("--backend-title-data");
        args.push_back(options.titleData);
    }
    if (!options.content.empty()) {
        args.push_back("--backend-content");
        args.push_back(options.content);
    }
    // Tests for presence, not value, so a level of 0 is passed on too.
    if (options.playerLevel) {
        args.push_back("--player-level");
        args.push_back(std::to_string(*options.playerLevel));
    }
    if (!options.fakeStore.empty()) {
        args.push_back("--fakestore");
        args.push_back(options.fakeStore);
    }
    return args;
}

std::unique_ptr<BackendChild> BackendChild::Start(const BackendChildOptions& options, std::string& error) {
    int toChild[2] = {-1, -1};
    int fromChild[2] = {-1, -1};
    // Without close-on-exec the child would inherit the write end of its own input and never see
    // that pipe close. The dup2 copies below lose the flag, so they survive the exec.
    if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0) {
        CloseIfOpen(toChild[0]);
        CloseIfOpen(toChild[1]);
        error = "the backend " + options.program + " could not be started: no pipe";
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);

    std::vector<std::string> args = Arguments(options);
    args.insert(args.begin(), options.program);
    std::vector<char*> argv;
    // These pointers lead into the strings of `args`, which must stay unchanged until the spawn
    // returns.
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, options.program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends; if it kept the output's write end, ReadAddress would not
    // see the end of file when the child dies.
    CloseIfOpen(toChild[0]);
    CloseIfOpen(fromChild[1]);
    if (spawned != 0) {
        CloseIfOpen(toChild[1]);
        CloseIfOpen(fromChild[0]);
        error = "the backend " + options.program + " could not be started";
        return nullptr;
    }
    std::string said;
    bool ended = false;
    const auto address = ReadAddress(fromChild[0], options.readySeconds, said, ended);
    // Built before the address is checked, so that on failure the destructor stops the child and
    // closes both pipes.
    std::unique_ptr<BackendChild> child(new BackendChild(pid, toChild[1], fromChild[0], address.value_or("")));
    if (!address) {
        child.reset();
        error = "the backend " + options.program +
                (ended ? std::string(" ended before it was up")
                       : " was not up within " + std::to_string(options.readySeconds) + " s") +
                (said.empty() ? std::string() : ": " + said);
        while (!error.empty() && error.back() == '\n') error.pop_back();
        return nullptr;
    }
    child->startOutput_ = std::move(said);
    return child;
}

// Blocks for as long as the child takes to end. The wait is repeated when a signal interrupts it,
// since leaving early would leave the child unreaped. The output pipe closes last, so a child that
// prints while shutting down still has a reader's end open.
BackendChild::~BackendChild() {
    ::kill(pid_, SIGTERM);
    CloseIfOpen(stdinPipe_);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    CloseIfOpen(stdoutPipe_);
}

std::string DefaultServicesProgram() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const auto beside = self.parent_path() / "qb_services";
        if (std::filesystem::exists(beside, error)) return beside.string();
    }
    return QB_SERVICES_PROGRAM;
}

}  // namespace kq::apps
