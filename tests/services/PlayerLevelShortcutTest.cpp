// The developer shortcut --player-level of the game's own backend: the accounts a database holds
// are set to the level before serving, and accounts made while it serves start there.
#include <gtest/gtest.h>

#include "tests/services/LocalBackendFixture.hpp"

namespace kq::qb::services {
namespace {

constexpr const char* kOtherGuid = "7c9e6679-7425-40de-944b-e07fc1f90ae7";

class PlayerLevelShortcutTest : public LocalBackendFixture {
protected:
    // The player's TitleLevelNumber as a server function's answer reports it.
    std::int64_t LevelOf(const std::string& ticket) {
        const Json result = ResultOf(Function(ticket, "LevelFailed", Json::object()));
        for (const auto& entry : result["playerStatistics"]) {
            if (entry["StatisticName"] == "TitleLevelNumber") return entry["Value"].get<std::int64_t>();
        }
        return 0;
    }
};

TEST_F(PlayerLevelShortcutTest, HeldAccountsAreSetAndNewOnesStartAtTheLevel) {
    const std::string first = SignIn(kGuid);
    ASSERT_EQ(LevelOf(first), 0);
    EXPECT_EQ(SetEveryTitleLevelNumber(*store_, 6), 1);
    EXPECT_EQ(LevelOf(first), 6);
    // Setting again replaces the value, not adds a second one.
    EXPECT_EQ(SetEveryTitleLevelNumber(*store_, 2), 1);
    EXPECT_EQ(LevelOf(first), 2);

    backend_->SetNewAccountTitleLevelNumber(4);
    const std::string second = SignIn(kOtherGuid);
    EXPECT_EQ(LevelOf(second), 4);
    EXPECT_EQ(LevelOf(first), 2) << "an account already there keeps its level";
    backend_->SetNewAccountTitleLevelNumber(std::nullopt);
    EXPECT_EQ(LevelOf(SignIn("2f1e6b5a-9d3c-4e8f-a7b6-c5d4e3f2a1b0")), 0);
}

}  // namespace
}  // namespace kq::qb::services
