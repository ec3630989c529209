/*
 * Fetches text and binary files through a web client whose requests end in an in-process server,
 * and checks both what was sent and what the callback received. A test starts the fetch as a
 * routine on the host, then runs a few frames so that the request is answered and the routine
 * resumes. The callbacks write into local variables of the test, so the frames have to run before
 * those are checked. Warnings are read from a log sink that lives as long as the fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/files/FileHelper.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/net/WebClient.hpp"

namespace kq::lib {
namespace {

// Records what it was asked and answers from a small table of bodies.
class RecordingServer final : public net::IRequestHandler {
public:
    // Keeps a copy of each request in order of arrival, then answers by path: a small body, an
    // empty success, or 404 for any other path.
    net::Response Handle(const net::Request& request) override {
        requests.push_back(request);
        // The query is cut off because uncached fetches add one. Without a '?' find returns npos
        // and substr keeps the whole target.
        const std::string path = request.target.substr(0, request.target.find('?'));
        net::Response response;
        if (path == "/list.json") {
            response.status = 200;
            response.body = R"({"Version":1})";
        } else if (path == "/empty") {
            response.status = 200;
        } else {
            response.status = 404;
        }
        return response;
    }
    std::vector<net::Request> requests;
};

class FileHelperFetchTest : public ::testing::Test {
protected:
    FileHelperFetchTest() { client_.Mount("store://", server_); }

    void RunFrames(int count) { loop_.RunFrames(count); }

    // The host and the client are built from the loop's parts, so the loop is declared first and
    // destroyed last.
    engine::FrameLoop loop_;
    engine::RoutineHost host_{loop_.Routines()};
    // Shared with the client, so that a test can still read the recorded requests afterwards.
    std::shared_ptr<RecordingServer> server_ = std::make_shared<RecordingServer>();
    net::WebClient client_{loop_.Queue()};
    engine::CaptureLogSink log_;
};

TEST_F(FileHelperFetchTest, WithoutCachingEveryFetchHasItsOwnAddressAndNoCacheHeaders) {
    std::vector<std::string> texts;
    // The same address twice, since one fetch alone could not show that the added value differs
    // each time.
    for (int i = 0; i < 2; ++i) {
        host_.StartRoutine(FileHelper::GetTextFileContentAsync(
            client_, "store:///list.json",
            [&](bool success, std::optional<std::string> text) {
                EXPECT_TRUE(success);
                texts.push_back(text.value_or("<none>"));
            },
            false));
    }
    RunFrames(3);
    ASSERT_EQ(texts, (std::vector<std::string>{R"({"Version":1})", R"({"Version":1})"}));
    ASSERT_EQ(server_->requests.size(), 2u);
    const auto& first = server_->requests[0];
    const auto& second = server_->requests[1];
    EXPECT_NE(first.url, second.url);
    // rfind with position 0 only matches at the start, so this is a prefix test.
    EXPECT_EQ(first.url.rfind("store:///list.json?v=", 0), 0u) << first.url;
    // 32 hexadecimal digits and 4 hyphens make 36 characters.
    EXPECT_EQ(first.url.size(), std::string("store:///list.json?v=").size() + 36) << "a GUID in 8-4-4-4-12 form";
    EXPECT_EQ(first.headers.at("Cache-Control"), "max-age=0, no-cache, no-store");
    EXPECT_EQ(first.headers.at("Pragma"), "no-cache");
}

TEST_F(FileHelperFetchTest, WithCachingTheAddressIsUnchanged) {
    bool called = false;
    // The last argument allows caching: no query is added and no headers are sent.
    host_.StartRoutine(FileHelper::GetTextFileContentAsync(client_, "store:///list.json",
                                                           [&](bool success, auto) { called = success; }, true));
    RunFrames(3);
    EXPECT_TRUE(called);
    ASSERT_EQ(server_->requests.size(), 1u);
    EXPECT_EQ(server_->requests[0].url, "store:///list.json");
    EXPECT_TRUE(server_->requests[0].headers.empty());
}

TEST_F(FileHelperFetchTest, FailuresWarnAndCallBackWithNothing) {
    // The defaults are the opposite of what is expected, so an outcome that no callback has
    // written fails the checks.
    struct Outcome {
        bool called = false;
        bool success = true;
        bool hasValue = true;
    };
    Outcome text, missing, empty;
    host_.StartRoutine(FileHelper::GetTextFileContentAsync(
        client_, "store:///gone.json", [&](bool s, std::optional<std::string> v) { text = {true, s, v.has_value()}; }, true));
    host_.StartRoutine(FileHelper::GetBinaryFileContentAsync(
        client_, "store:///gone.png", [&](bool s, std::optional<crypto::Bytes> v) { missing = {true, s, v.has_value()}; }));
    // This one is answered with status 200; an empty body alone is enough to count as a failure.
    host_.StartRoutine(FileHelper::GetBinaryFileContentAsync(
        client_, "store:///empty", [&](bool s, std::optional<crypto::Bytes> v) { empty = {true, s, v.has_value()}; }));
    RunFrames(3);
    for (const auto* outcome : {&text, &missing, &empty}) {
        EXPECT_TRUE(outcome->called);
        EXPECT_FALSE(outcome->success);
        EXPECT_FALSE(outcome->hasValue);
    }
    EXPECT_TRUE(log_.Contains("HTTP/1.1 404 Not Found when loading store:///gone.json", engine::LogLevel::Warning));
    EXPECT_TRUE(log_.Contains("HTTP/1.1 404 Not Found when loading store:///gone.png", engine::LogLevel::Warning));
    EXPECT_TRUE(log_.Contains("data is empty", engine::LogLevel::Warning));
}

TEST_F(FileHelperFetchTest, BinaryBodiesArriveWhole) {
    // Stays empty if the callback does not run or gets nothing, and the assertion below catches
    // both.
    std::optional<crypto::Bytes> data;
    host_.StartRoutine(FileHelper::GetBinaryFileContentAsync(client_, "store:///list.json",
                                                             [&](bool, std::optional<crypto::Bytes> v) { data = v; }));
    RunFrames(3);
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data->begin(), data->end()), R"({"Version":1})");
}

// The answer arrives after the routine's frame is gone; it must land in nothing that was freed.
TEST_F(FileHelperFetchTest, AStoppedRoutineCallsNothingWhenItsAnswerArrives) {
    bool called = false;
    const auto handle = host_.StartRoutine(
        FileHelper::GetTextFileContentAsync(client_, "store:///list.json", [&](bool, auto) { called = true; }, true));
    // Stopped before any frame has run; the frames that follow give the answer time to arrive.
    handle.Stop();
    RunFrames(3);
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace kq::lib
