#include "tests/services/LocalBackendFixture.hpp"

namespace kq::qb::services {
namespace {

// A store whose transactions, while `givingUp` holds, run their work, meet a conflict every time
// and are given up: rolled back, then StoreBusy, as the PostgreSQL store ends a transaction that
// kept meeting other processes' ones.
class GivingUpStore final : public BackendStore {
public:
    explicit GivingUpStore(std::unique_ptr<BackendStore> inner) : inner_(std::move(inner)) {}
    Statement Prepare(std::string_view sql) const override { return inner_->Prepare(sql); }
    bool InTransaction(const std::function<bool()>& work) override {
        if (!givingUp) return inner_->InTransaction(work);
        inner_->InTransaction([&] {
            work();
            return false;
        });
        throw StoreBusy("gave up after conflicting tries");
    }
    void LockPlayer(const std::string& playerId) override { inner_->LockPlayer(playerId); }
    int SchemaVersion() const override { return inner_->SchemaVersion(); }
    const std::string& Path() const override { return inner_->Path(); }

    bool givingUp = false;

private:
    std::unique_ptr<BackendStore> inner_;
};

class BackendBusyTest : public LocalBackendFixture {
protected:
    BackendBusyTest() {
        backend_.reset();
        auto giving = std::make_unique<GivingUpStore>(std::move(store_));
        giving_ = giving.get();
        store_ = std::move(giving);
        backend_ = std::make_unique<LocalBackend>(*store_, std::map<std::string, std::string>{}, content_,
                                                  [this] { return now_; });
    }

    GivingUpStore* giving_ = nullptr;
};

// A call whose transaction is given up is answered 409 ServiceBusy, which the client sends again,
// and changes nothing: the same call sent again later is applied once.
TEST_F(BackendBusyTest, AGivenUpTransactionAnswersServiceBusyAndChangesNothing) {
    const std::string ticket = SignIn();
    ASSERT_TRUE(Function(ticket, "InitializePlayer", {{"clientVersion", 1700000}}).Succeeded());
    const Json win = {{"levelId", "L1"}, {"starsEarned", 3}, {"operationUid", "levelCompleted_busy_L1"}};
    const Json buy = {{"ItemId", "ColorBombItem"}, {"Price", 30}, {"VirtualCurrency", "GE"}};

    giving_->givingUp = true;
    for (const auto& busy : {Function(ticket, "LevelCompleted", win),
                             Call("PurchaseItem", buy.dump(), ticket, "buy-busy")}) {
        ASSERT_TRUE(busy.Error);
        EXPECT_EQ(busy.Error->HttpCode, 409);
        EXPECT_EQ(busy.Error->Error, BackendErrorCode::ServiceBusy);
    }
    giving_->givingUp = false;

    const Json before = *Call("GetUserInventory", "{}", ticket).Data;
    EXPECT_EQ(before["VirtualCurrency"]["ST"], 0) << "the given-up win left no stars";
    EXPECT_EQ(before["VirtualCurrency"]["GE"], 100) << "the given-up purchase took no coins";
    EXPECT_EQ(ResultOf(Function(ticket, "LevelCompleted", win))["starsTotal"], 3);
    EXPECT_EQ(ResultOf(Function(ticket, "LevelCompleted", win))["starsTotal"], 3) << "answered once";
    ASSERT_TRUE(Call("PurchaseItem", buy.dump(), ticket, "buy-busy").Succeeded());
    ASSERT_TRUE(Call("PurchaseItem", buy.dump(), ticket, "buy-busy").Succeeded());
    EXPECT_EQ((*Call("GetUserInventory", "{}", ticket).Data)["VirtualCurrency"]["GE"], 70) << "charged once";
}

}  // namespace
}  // namespace kq::qb::services
