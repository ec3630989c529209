#include <gtest/gtest.h>
#include <httplib.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

extern char** environ;

namespace {
using Json = nlohmann::json;

// qb_services --backend on a free port, read from its first output line; stopped with SIGTERM.
class BackendProcess {
public:
    explicit BackendProcess(const std::string& database) {
        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, out[1], 2);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string binary = std::string(QB_BINARY_DIR) + "/apps/qb_services";
        std::vector<std::string> args = {binary, "--backend", "--backend-db", database, "--port", "0"};
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        output_ = out[0];
        firstLine_ = ReadLine();
        const auto at = firstLine_.rfind(':');
        if (firstLine_.starts_with("qb_services: backend on http://127.0.0.1:") && at != std::string::npos) {
            port_ = std::stoi(firstLine_.substr(at + 1));
        }
    }
    ~BackendProcess() {
        Stop();
        if (output_ >= 0) ::close(output_);
    }
    // The exit status after SIGTERM (or the status it had already ended with).
    int Stop() { return End(true); }
    // The exit status of a process that ends by itself.
    int Wait() { return End(false); }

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

    Json Call(const std::string& call, const Json& body, const std::string& ticket = {}) const {
        httplib::Client client("127.0.0.1", port_);
        client.set_read_timeout(10);
        httplib::Headers headers;
        if (!ticket.empty()) headers.emplace("X-QB-Session", ticket);
        const auto result = client.Post("/Client/" + call, headers, body.dump(), "application/json");
        if (!result) return Json();
        Json answer = Json::parse(result->body, nullptr, false);
        answer["status"] = result->status;
        return answer;
    }

private:
    std::string ReadLine() {
        std::string line;
        char c;
        while (::read(output_, &c, 1) == 1 && c != '\n') line += c;
        return line;
    }

    pid_t pid_ = -1;
    int output_ = -1;
    int port_ = -1;
    int status_ = -1;
    std::string firstLine_;
};

TEST(BackendProcessTest, ServesOnAFreePortRefusesASecondServerAndKeepsStateAcrossARestart) {
    const auto folder = std::filesystem::temp_directory_path() / ("qb_backend_process_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string database = (folder / "backend.sqlite").string();
    const std::string customId = "6f9619ff-8b86-d011-b42d-00c04fc964ff";
    std::string ticket;
    {
        BackendProcess server(database);
        ASSERT_GT(server.Port(), 0) << server.FirstLine();
        const Json login = server.Call("LoginWithCustomID", {{"CustomId", customId}, {"CreateAccount", true}});
        ASSERT_EQ(login["status"], 200) << login.dump();
        ticket = login["data"]["SessionTicket"].get<std::string>();
        const Json named = server.Call(
            "ExecuteCloudScript", {{"FunctionName", "SetPlayerName"}, {"FunctionParameter", {{"playerName", "Bea"}}}}, ticket);
        ASSERT_EQ(named["status"], 200) << named.dump();
        EXPECT_EQ(named["data"]["FunctionResult"]["actionResult"], true);
        EXPECT_EQ(server.Call("GetUserInventory", Json::object(), "bad-ticket")["status"], 401);
        const Json won = server.Call(
            "ExecuteCloudScript",
            {{"FunctionName", "LevelCompleted"},
             {"FunctionParameter", {{"levelId", "level_001"}, {"starsEarned", 3}, {"operationUid", "levelCompleted_P_level_001_0"}}}},
            ticket);
        ASSERT_EQ(won["status"], 200) << won.dump();
        EXPECT_EQ(won["data"]["FunctionResult"]["starsTotal"], 3) << "the first level of the content's standard funnel";

        BackendProcess second(database);
        EXPECT_EQ(second.Port(), -1);
        EXPECT_NE(second.FirstLine().find("is in use by another server"), std::string::npos) << second.FirstLine();
        EXPECT_EQ(second.Wait(), 1);
        EXPECT_EQ(server.Stop(), 0) << "SIGTERM ends the server cleanly";
    }
    {
        BackendProcess restarted(database);
        ASSERT_GT(restarted.Port(), 0) << restarted.FirstLine();
        const Json login = restarted.Call("LoginWithCustomID",
                                          {{"CustomId", customId}, {"InfoRequestParameters", {{"GetUserReadOnlyData", true}}}});
        ASSERT_EQ(login["status"], 200) << login.dump();
        EXPECT_EQ(login["data"]["NewlyCreated"], false);
        EXPECT_EQ(login["data"]["InfoResultPayload"]["UserReadOnlyData"]["playerName"]["Value"], "Bea");
        const Json again = restarted.Call(
            "ExecuteCloudScript", {{"FunctionName", "SetAgeGroup"}, {"FunctionParameter", {{"ageGroup", "A"}}}}, ticket);
        EXPECT_EQ(again["status"], 200) << "the first session still holds after the restart";
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
