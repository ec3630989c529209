/*
 * Runs the real server program through BackendProcess and checks what takes separate processes to
 * show: a port chosen at start, a database held by one server at a time, and state that outlives a
 * restart. The first block writes a player's data and stops the server; the second starts a new
 * server on the same database and reads the data back.
 */
#include <gtest/gtest.h>
#include <filesystem>

#include "tests/services/BackendProcess.hpp"

namespace {
using Json = nlohmann::json;
using testsupport::BackendProcess;

TEST(BackendProcessTest, ServesOnAFreePortRefusesASecondServerAndKeepsStateAcrossARestart) {
    const auto folder = std::filesystem::temp_directory_path() / ("qb_backend_process_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string database = (folder / "backend.sqlite").string();
    const std::string customId = "6f9619ff-8b86-d011-b42d-00c04fc964ff";
    // Declared outside the blocks so that the session opened on the first server can be tried on
    // the second.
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

        // Started while the first still runs. It prints a refusal instead of an address line, so
        // Port stays -1, and Wait sends no signal because the process ends by itself.
        BackendProcess second(database);
        EXPECT_EQ(second.Port(), -1);
        EXPECT_NE(second.FirstLine().find("is in use by another server"), std::string::npos) << second.FirstLine();
        EXPECT_EQ(second.Wait(), 1);
        // Status 0 means the server handled the signal and exited; being killed by SIGTERM would
        // read 128 + 15 = 143.
        EXPECT_EQ(server.Stop(), 0) << "SIGTERM ends the server cleanly";
    }
    {
        BackendProcess restarted(database);
        ASSERT_GT(restarted.Port(), 0) << restarted.FirstLine();
        // CreateAccount is not sent, so the account has to come from the database.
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
