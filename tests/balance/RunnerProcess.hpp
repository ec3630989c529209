#pragma once
// The game's level runner as a child process of a test: started on a task with its plays spread over
// a number of workers, its console output going to a log file.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace balance {

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

struct RunnerProcess {
    std::filesystem::path task;
    std::filesystem::path reportDir;
    std::filesystem::path log;
    int jobs = 1;
    pid_t pid = -1;

    // Starts the runner with the source tree's title data; false when it cannot start.
    bool Start() {
        const std::string titleData = std::string(QB_SOURCE_DIR) + "/content/server/title-data.json";
        std::vector<std::string> arguments = {QB_GAME_PATH, "--level-runner", "--headless", "autoplayTask=" + task.string(),
                                              "--report", reportDir.string(), "--title-data", titleData,
                                              "--jobs", std::to_string(jobs)};
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int started = posix_spawn(&pid, QB_GAME_PATH, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        return started == 0;
    }

    // Waits for the runner; its exit code, or -1 when it did not exit normally.
    int Wait() const {
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

}  // namespace balance
