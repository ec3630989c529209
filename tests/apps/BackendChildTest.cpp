// The game's own backend process: it says where it listens, it stops at the game's end, and it
// ends by itself when the game is killed (its standard input, a pipe from the game, closes), so
// the database is free for the next start. A program that does not come up stops the start.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "apps/backend/BackendChild.hpp"
#include "tests/foundation/TempFolder.hpp"

namespace {

using kq::apps::BackendChild;
using kq::apps::BackendChildOptions;

BackendChildOptions OptionsIn(const std::string& folder) {
    BackendChildOptions options;
    options.program = kq::apps::DefaultServicesProgram();
    options.database = (std::filesystem::path(folder) / "backend.sqlite").string();
    return options;
}

// True when no server holds the database's lock within the time.
bool LockFreesWithin(const std::string& database, std::chrono::milliseconds time) {
    const auto deadline = std::chrono::steady_clock::now() + time;
    const std::string lockPath = database + ".lock";
    while (std::chrono::steady_clock::now() < deadline) {
        const int fd = ::open(lockPath.c_str(), O_RDWR | O_CLOEXEC);
        if (fd >= 0) {
            const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
            ::close(fd);
            if (free) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(BackendChild, ItSaysWhereItListensHoldsTheDatabaseAndStopsAtTheEnd) {
    testing_support::TempFolder folder;
    const auto options = OptionsIn(folder.Path());
    std::string error;
    auto child = BackendChild::Start(options, error);
    ASSERT_TRUE(child) << error;
    EXPECT_EQ(child->Address().rfind("http://127.0.0.1:", 0), 0u) << child->Address();
    EXPECT_FALSE(LockFreesWithin(options.database, std::chrono::milliseconds(100))) << "the server holds the database";
    // A second server on the same database refuses to start.
    std::string second;
    EXPECT_FALSE(BackendChild::Start(options, second));
    EXPECT_NE(second.find("ended before it was up"), std::string::npos) << second;
    child.reset();
    EXPECT_TRUE(LockFreesWithin(options.database, std::chrono::milliseconds(100)));
}

TEST(BackendChild, AKilledGameLeavesNoServerHoldingTheDatabase) {
    testing_support::TempFolder folder;
    const auto options = OptionsIn(folder.Path());
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t game = ::fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        // The game: starts its backend, says so, and waits to be killed.
        ::close(ready[0]);
        std::string error;
        auto child = BackendChild::Start(options, error);
        const char answer = child ? 'y' : 'n';
        if (::write(ready[1], &answer, 1) != 1) ::_exit(3);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(answer, 'y');
    EXPECT_FALSE(LockFreesWithin(options.database, std::chrono::milliseconds(100)));
    ::kill(game, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(game, &status, 0), game);
    EXPECT_TRUE(LockFreesWithin(options.database, std::chrono::seconds(5)))
        << "the server outlived the game that started it";
}

TEST(BackendChild, AProgramThatDoesNotComeUpStopsTheStartByName) {
    testing_support::TempFolder folder;
    // A server that never says where it listens.
    const std::string silent = (std::filesystem::path(folder.Path()) / "silent_server").string();
    {
        std::ofstream script(silent);
        script << "#!/bin/sh\nexec sleep 30\n";
    }
    std::filesystem::permissions(silent, std::filesystem::perms::owner_all);
    const struct {
        std::string program;
        const char* said;
    } cases[] = {{"/bin/true", "ended before it was up"},
                 {silent, "was not up within 1 s"},
                 {"/nonexistent/qb_services", "could not be started"}};
    for (const auto& c : cases) {
        auto options = OptionsIn(folder.Path());
        options.program = c.program;
        options.readySeconds = 1;
        std::string error;
        EXPECT_FALSE(BackendChild::Start(options, error)) << c.program;
        EXPECT_NE(error.find(c.program), std::string::npos) << error;
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
    }
}

}  // namespace
