#pragma once
// A PostgreSQL cluster of a test's own: made with initdb in a fresh folder under /tmp, started
// with pg_ctl on a Unix socket in that folder (no TCP port: listen_addresses is empty), and
// stopped and deleted at the end. The server refuses to run as root, so a root test runs
// initdb, pg_ctl and the server as the user "nobody", who owns the folder (mode 0700); the test
// itself, as root, reaches the socket there. A watchdog process holds the read end of a pipe
// whose write end only this process has: when the pipe closes — Stop(), or this process ending
// in any way, a crash or a kill included — it stops the cluster at once and deletes the folder.
#include <libpq-fe.h>

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

class PostgresCluster {
public:
    // The folder of the newest installed initdb, pg_ctl and postgres; "" when none is installed.
    static std::string ServerBinaries() {
        std::vector<std::filesystem::path> found;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
            const auto bin = entry.path() / "bin";
            if (std::filesystem::exists(bin / "initdb") && std::filesystem::exists(bin / "pg_ctl") &&
                std::filesystem::exists(bin / "postgres")) {
                found.push_back(bin);
            }
        }
        if (found.empty()) return {};
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
            return std::stoi(a.parent_path().filename().string()) < std::stoi(b.parent_path().filename().string());
        });
        return found.back().string();
    }

    PostgresCluster() = default;
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;
    ~PostgresCluster() { Stop(); }

    // Makes and starts the cluster; false with the reason. `durable` keeps fsync on (a benchmark
    // that compares with SQLite's flushed commits); tests go without.
    bool Start(std::string& error, bool durable = false) {
        const std::string binaries = ServerBinaries();
        if (binaries.empty()) return error = "no PostgreSQL server binaries below /usr/lib/postgresql", false;
        char pattern[] = "/tmp/qb_pg_XXXXXX";
        if (!::mkdtemp(pattern)) return error = "cannot make a folder below /tmp", false;
        folder_ = pattern;
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            if (!nobody || ::chown(folder_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
                return error = "cannot hand " + folder_ + " to the user nobody", false;
            }
            asUser_ = {"/usr/bin/setpriv", "--reuid=" + std::to_string(nobody->pw_uid),
                       "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups", "--"};
        }
        ::chmod(folder_.c_str(), 0700);
        const std::string data = folder_ + "/data";
        const std::string pgCtl = binaries + "/pg_ctl";
        if (!StartWatchdog(data, pgCtl)) return error = "cannot start the cluster's watchdog", false;
        const std::string log = folder_ + "/setup.log";
        if (Run({binaries + "/initdb", "-D", data, "-U", "qb", "--auth=trust", "-E", "UTF8", "--locale=C", "--no-sync"},
                log) != 0) {
            return error = "initdb failed: " + Tail(log), false;
        }
        {
            std::ofstream conf(data + "/postgresql.conf", std::ios::app);
            conf << "\nlisten_addresses = ''\n"
                 << "unix_socket_directories = '" << folder_ << "'\n"
                 << "max_connections = 60\n"
                 << "shared_buffers = 32MB\n";
            if (!durable) conf << "fsync = off\nsynchronous_commit = off\nfull_page_writes = off\n";
            if (!conf) return error = "cannot write the cluster's settings", false;
        }
        if (Run({pgCtl, "-D", data, "-l", folder_ + "/server.log", "-w", "-t", "60", "start"}, log) != 0) {
            return error = "pg_ctl start failed: " + Tail(log) + " " + Tail(folder_ + "/server.log"), false;
        }
        running_ = true;
        return true;
    }

    // Stops the cluster at once and deletes its folder (the watchdog does both).
    void Stop() {
        if (watchdogInput_ >= 0) {
            ::close(watchdogInput_);
            watchdogInput_ = -1;
        }
        if (watchdog_ > 0) {
            int status = 0;
            ::waitpid(watchdog_, &status, 0);
            watchdog_ = -1;
        }
        running_ = false;
    }

    bool Running() const { return running_; }
    const std::string& Folder() const { return folder_; }

    // The libpq connection string of one of its databases, over the folder's socket.
    std::string ConnectionString(const std::string& database) const {
        return "postgresql:///" + database + "?host=" + folder_ + "&user=qb";
    }

    // Makes an empty database; false with the server's reason.
    bool CreateDatabase(const std::string& name, std::string& error) const {
        PGconn* connection = PQconnectdb(ConnectionString("postgres").c_str());
        bool made = false;
        if (PQstatus(connection) == CONNECTION_OK) {
            // The name is the test's own word; quoted as an identifier all the same.
            char* quoted = PQescapeIdentifier(connection, name.c_str(), name.size());
            PGresult* result = PQexec(connection, ("CREATE DATABASE " + std::string(quoted ? quoted : "")).c_str());
            PQfreemem(quoted);
            made = PQresultStatus(result) == PGRES_COMMAND_OK;
            if (!made) error = PQresultErrorMessage(result);
            PQclear(result);
        } else {
            error = PQerrorMessage(connection);
        }
        PQfinish(connection);
        return made;
    }

private:
    // Runs a server program (as "nobody" for a root test), its output into `log`; its exit status.
    int Run(std::vector<std::string> command, const std::string& log) const {
        command.insert(command.begin(), asUser_.begin(), asUser_.end());
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::vector<char*> argv;
        for (auto& arg : command) argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return -1;
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    bool StartWatchdog(const std::string& data, const std::string& pgCtl) {
        int pipe[2];
        if (::pipe2(pipe, O_CLOEXEC) != 0) return false;
        // The paths reach the shell as arguments, never as part of its script.
        std::vector<std::string> command = {
            "/bin/sh", "-c",
            "read _ ; d=$1; f=$2; shift 2; \"$@\" -D \"$d\" -m immediate -w stop >/dev/null 2>&1; rm -rf \"$f\"",
            "qb_pg_watchdog", data, folder_};
        command.insert(command.end(), asUser_.begin(), asUser_.end());
        command.push_back(pgCtl);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe[0], 0);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        // A group of its own, so that whatever kills this test's group leaves it to clean up.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        std::vector<char*> argv;
        for (auto& arg : command) argv.push_back(arg.data());
        argv.push_back(nullptr);
        const int spawned = posix_spawn(&watchdog_, argv[0], &actions, &attributes, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        ::close(pipe[0]);
        if (spawned != 0) {
            ::close(pipe[1]);
            watchdog_ = -1;
            return false;
        }
        watchdogInput_ = pipe[1];
        return true;
    }

    static std::string Tail(const std::string& path) {
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return text.size() > 600 ? text.substr(text.size() - 600) : text;
    }

    std::string folder_;
    std::vector<std::string> asUser_;
    pid_t watchdog_ = -1;
    int watchdogInput_ = -1;
    bool running_ = false;
};

}  // namespace testsupport
