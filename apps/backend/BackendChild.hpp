#pragma once
// The game's own backend process: `qb_services --backend` on a free loopback port over the
// database in the data folder, started as a child of the game. The game holds the write end of the
// child's standard input; the child ends when that pipe closes, so a game that is killed leaves no
// server holding the database. A normal end sends SIGTERM and waits for the child.
#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kq::apps {

struct BackendChildOptions {
    // The qb_services executable.
    std::string program;
    // The SQLite database the backend keeps the accounts in.
    std::string database;
    // The title data file handed out at login; empty for none.
    std::string titleData;
    // The content folder the backend reads (rules, catalogue, stores); empty for its built-in one.
    std::string content;
    // When given, the main-sequence level set for every account of the database before serving.
    std::optional<int> playerLevel;
    // When given, the folder of the desktop store the child serves beside the backend (its
    // signing key and transactions).
    std::string fakeStore;
    // How long the child may take to say where it listens.
    int readySeconds = 10;
};

class BackendChild {
public:
    // Starts the child and waits for its address line; none, with the reason in `error` (naming the
    // program, and what it said), when it cannot start or is not up in time.
    static std::unique_ptr<BackendChild> Start(const BackendChildOptions& options, std::string& error);
    // Sends SIGTERM and waits for the child's end.
    ~BackendChild();
    BackendChild(const BackendChild&) = delete;
    BackendChild& operator=(const BackendChild&) = delete;

    // "http://127.0.0.1:PORT".
    const std::string& Address() const { return address_; }
    pid_t Pid() const { return pid_; }
    // What the child printed before its address line (for example the level it set).
    const std::string& StartOutput() const { return startOutput_; }

    // The child's arguments for these options (without the program).
    static std::vector<std::string> Arguments(const BackendChildOptions& options);

private:
    BackendChild(pid_t pid, int stdinPipe, int stdoutPipe, std::string address)
        : pid_(pid), stdinPipe_(stdinPipe), stdoutPipe_(stdoutPipe), address_(std::move(address)) {}

    pid_t pid_;
    int stdinPipe_;
    int stdoutPipe_;
    std::string address_;
    std::string startOutput_;
};

// The qb_services beside the running game's executable, else the one the build made.
std::string DefaultServicesProgram();

}  // namespace kq::apps
