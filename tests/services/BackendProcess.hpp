#pragma once
// qb_services --backend as a test starts it: on a free port read from its first output line,
// stopped with SIGTERM (or killed with SIGKILL) by the test.
#include <httplib.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

using Json = nlohmann::json;

class BackendProcess {
public:
    // `extra`: further arguments (the desktop store: {"--fakestore", DIR}); lines before the
    // backend's address line (the store's) are kept in StartLines. `environment`: variables
    // ("NAME=value") added to this process's; an empty `database` leaves out --backend-db (the
    // server then reads QB_BACKEND_DB).
    explicit BackendProcess(const std::string& database, std::vector<std::string> extra = {},
                            std::vector<std::string> environment = {}) {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) return;
        // Its standard input is a pipe only this process writes to: with --exit-with-stdin the
        // server ends when this process does, however it ends.
        int in[2];
        if (::pipe2(in, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, out[1], 2);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string binary = std::string(QB_BINARY_DIR) + "/apps/qb_services";
        std::vector<std::string> args = {binary, "--backend", "--port", "0"};
        if (!database.empty()) args.insert(args.end(), {"--backend-db", database});
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (char** variable = environ; *variable; ++variable) envp.push_back(*variable);
        for (auto& variable : environment) envp.push_back(variable.data());
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(in[0]);
        input_ = in[1];
        output_ = out[0];
        firstLine_ = ReadLine();
        for (int more = 0; !extra.empty() && more < 8 && !firstLine_.starts_with("qb_services: backend on ") &&
                           !firstLine_.empty();
             ++more) {
            startLines_.push_back(firstLine_);
            firstLine_ = ReadLine();
        }
        const auto at = firstLine_.rfind(':');
        if (firstLine_.starts_with("qb_services: backend on http://127.0.0.1:") && at != std::string::npos) {
            port_ = std::stoi(firstLine_.substr(at + 1));
        }
    }
    ~BackendProcess() {
        Stop();
        if (output_ >= 0) ::close(output_);
        if (input_ >= 0) ::close(input_);
    }
    // The exit status after SIGTERM (or the status it had already ended with).
    int Stop() { return End(true); }
    // The exit status of a process that ends by itself.
    int Wait() { return End(false); }
    // Ends the process at once, as a crash would.
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        End(false);
    }

private:
    int End(bool terminate) {
        if (pid_ <= 0) return status_;
        if (terminate) ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : (WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1);
        return status_;
    }

public:
    int Port() const { return port_; }
    const std::string& FirstLine() const { return firstLine_; }
    // What it said before its address line (with the desktop store: the store's lines).
    const std::vector<std::string>& StartLines() const { return startLines_; }

    Json Call(const std::string& call, const Json& body, const std::string& ticket = {}) const {
        return CallOn(port_, call, body, ticket);
    }
    // One call to the backend on `port`: its JSON answer with "status" added, or null when no
    // answer came (refused or cut connection).
    static Json CallOn(int port, const std::string& call, const Json& body, const std::string& ticket = {},
                       const std::string& requestId = {}) {
        httplib::Client client("127.0.0.1", port);
        client.set_connection_timeout(2);
        client.set_read_timeout(10);
        httplib::Headers headers;
        if (!ticket.empty()) headers.emplace("X-QB-Session", ticket);
        if (!requestId.empty()) headers.emplace("X-QB-RequestId", requestId);
        const auto result = client.Post("/Client/" + call, headers, body.dump(), "application/json");
        if (!result) return Json();
        Json answer = Json::parse(result->body, nullptr, false);
        if (answer.is_discarded()) return Json();
        answer["status"] = result->status;
        return answer;
    }

private:
    std::vector<std::string> startLines_;
    std::string ReadLine() {
        std::string line;
        char c;
        while (::read(output_, &c, 1) == 1 && c != '\n') line += c;
        return line;
    }

    pid_t pid_ = -1;
    int output_ = -1;
    int input_ = -1;
    int port_ = -1;
    int status_ = -1;
    std::string firstLine_;
};

// The standard funnel's level ids as the served content lists them.
inline std::vector<std::string> StandardLevels() {
    std::ifstream in(std::string(QB_SOURCE_DIR) + "/content/commons_levels/main.json");
    const Json funnel = Json::parse(in, nullptr, false);
    std::vector<std::string> levels;
    if (funnel.is_object()) {
        for (const auto& id : funnel["Levels"]) levels.push_back(id.get<std::string>());
    }
    return levels;
}

// The shipped rules (the starting grants the purchases spend from).
inline Json ShippedRules() {
    std::ifstream in(std::string(QB_SOURCE_DIR) + "/content/server/rules.json");
    return Json::parse(in, nullptr, false);
}

}  // namespace testsupport
