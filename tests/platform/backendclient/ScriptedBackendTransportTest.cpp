/*
 * Plays a script of answers through the transport and checks when and in which order the
 * completions arrive. Due answers are posted to a main-thread queue, so a completion needs both
 * the scripted time, moved by Advance, and a RunPending afterwards.
 */
#include <gtest/gtest.h>

#include "platform/backendclient/ScriptedBackendTransport.hpp"
#include "platform/engine/MainThreadQueue.hpp"

namespace backendclient {
namespace {

class ScriptedBackendTransportTest : public ::testing::Test {
protected:
    // The id doubles as payload, request id and label in order_, so one string ties a completion
    // to its call.
    void Call(const std::string& name, const std::string& id) {
        transport_.Call(name, Json{{"id", id}}, id, [this, id](const BackendResult& result) {
            order_.push_back(id + (result.Succeeded() ? ":ok" : ":" + ErrorCodeText(result.Error->Error)));
        });
    }

    // Declared before the transport, whose callback posts into it.
    engine::MainThreadQueue queue_;
    ScriptedBackendTransport transport_{[this](std::function<void()> action) { queue_.Post(std::move(action)); }};
    std::vector<std::string> order_;
};

TEST_F(ScriptedBackendTransportTest, AnswersErrorsDelaysAndSilencesInScriptOrder) {
    transport_.Script("GetTime", ScriptedStep::Answer(Json{{"Time", 1}}));
    transport_.Script("GetTime", ScriptedStep::Answer(Json{{"Time", 2}}, 2.0));
    transport_.Script("GetTime", ScriptedStep::Silence());
    transport_.Script("PurchaseItem", ScriptedStep::Failure({400, BackendErrorCode::InsufficientFunds, "poor"}, 1.0));

    Call("GetTime", "a");
    Call("GetTime", "b");
    Call("GetTime", "c");
    Call("PurchaseItem", "d");
    Call("ConsumeItem", "e");
    EXPECT_TRUE(order_.empty()) << "nothing completes inside a call";

    queue_.RunPending();
    // "e" has no script and fails as UnknownCall at once, overtaking the three calls before it.
    EXPECT_EQ(order_, (std::vector<std::string>{"a:ok", "e:UnknownCall"}));
    // The delayed "b" and "d" wait; the silenced "c" is not counted.
    EXPECT_EQ(transport_.WaitingCount(), 2u);

    transport_.Advance(1.0);
    EXPECT_EQ(order_.size(), 2u) << "a due answer still goes through the main thread";
    queue_.RunPending();
    EXPECT_EQ(order_.back(), "d:InsufficientFunds");

    transport_.Advance(0.5);
    queue_.RunPending();
    EXPECT_EQ(order_.size(), 3u) << "b is due at 2 s";
    transport_.Advance(0.5);
    queue_.RunPending();
    EXPECT_EQ(order_.back(), "b:ok");

    transport_.Advance(1000.0);
    queue_.RunPending();
    EXPECT_EQ(order_.size(), 4u) << "a silenced call never completes";
    EXPECT_EQ(transport_.WaitingCount(), 0u);

    // The record keeps calls in the order made, including the silenced and the unscripted one.
    ASSERT_EQ(transport_.Calls().size(), 5u);
    EXPECT_EQ(transport_.Calls()[2].CallName, "GetTime");
    EXPECT_EQ(transport_.Calls()[2].RequestId, "c");
    EXPECT_EQ(transport_.Calls()[3].Request, (Json{{"id", "d"}}));
}

}  // namespace
}  // namespace backendclient
