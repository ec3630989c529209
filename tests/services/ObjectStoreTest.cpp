#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/net/WebClient.hpp"
#include "services/objectstore/ObjectStore.hpp"
#include "tests/foundation/TempFolder.hpp"
#include "services/objectstore/ObjectStoreServer.hpp"
#include "tests/support/QueueWait.hpp"

namespace kq::qb::services {
namespace {
namespace fs = std::filesystem;

TEST(ObjectStorePathTest, OnlyPlainKeysBelowTheFolderAreServed) {
    const fs::path root = "/srv/store";
    struct Case {
        const char* target;
        const char* expected;  // nullptr: refused
    };
    const Case cases[] = {
        {"/bucket/key", "/srv/store/bucket/key"},
        {"/bucket/assetbundles/store/linux/1700000/metagame?v=0f3c", "/srv/store/bucket/assetbundles/store/linux/1700000/metagame"},
        {"/bucket/a%20b.json", "/srv/store/bucket/a b.json"},
        {"/bucket/key#fragment", "/srv/store/bucket/key"},
        {"/bucket", nullptr},
        {"/", nullptr},
        {"", nullptr},
        {"bucket/key", nullptr},
        {"/bucket/../../etc/passwd", nullptr},
        {"/bucket/./key", nullptr},
        {"/bucket//key", nullptr},
        {"/bucket/key/", nullptr},
        {"/bucket/%2e%2e/%2e%2e/etc/passwd", nullptr},
        {"/bucket/..%2fsecret", nullptr},
        {"/bucket/%2E%2E%2Fsecret", nullptr},
        {"/bucket/a\\..\\b", nullptr},
        {"/bucket/a%5csecret", nullptr},
        {"/bucket/key%00.json", nullptr},
        {"/bucket/key%", nullptr},
        {"/bucket/key%4", nullptr},
        {"/bucket/key%zz", nullptr},
        {"/bucket/line\nbreak", nullptr},
    };
    for (const auto& c : cases) {
        const auto path = ObjectStorePath(root, c.target);
        if (c.expected == nullptr) {
            EXPECT_FALSE(path) << c.target << " -> " << (path ? path->string() : "");
        } else {
            ASSERT_TRUE(path) << c.target;
            EXPECT_EQ(*path, fs::path(c.expected)) << c.target;
        }
    }
}

TEST(ObjectStorePathTest, HttpDateIsRfc1123InUtc) {
    const auto time = std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(1700000000)));
    EXPECT_EQ(HttpDate(time), "Tue, 14 Nov 2023 22:13:20 GMT");
}

enum class Transport { InProcess, Loopback };

// The same store reached the two ways the game can reach it.
class ObjectStoreTest : public ::testing::TestWithParam<Transport> {
protected:
    void SetUp() override {
        base_ = temp_.Path();
        const fs::path folder = base_ / "store";
        fs::create_directories(folder / "bucket/assetbundles");
        std::ofstream(folder / "bucket/assetbundles/assetbundleversions.json") << R"({"Version":1})";
        std::ofstream(folder / "bucket/assetbundles/metagame", std::ios::binary) << std::string("QBBUNDL1\0\0\0\0", 12);
        fs::last_write_time(folder / "bucket/assetbundles/assetbundleversions.json",
                            std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(1700000000))));
        std::ofstream(base_ / "secret.txt") << "outside";
        fs::create_symlink(base_ / "secret.txt", folder / "bucket/link");

        store_ = std::make_shared<ObjectStore>(folder);
        if (GetParam() == Transport::InProcess) {
            prefix_ = "objectstore://" + folder.string();
            client_.Mount(prefix_, store_);
        } else {
            server_ = std::make_unique<ObjectStoreServer>(store_);
            const int port = server_->Start();
            ASSERT_GT(port, 0);
            prefix_ = "http://127.0.0.1:" + std::to_string(port);
        }
    }
    void TearDown() override { server_.reset(); }

    net::Response Fetch(net::Method method, const std::string& target) {
        std::optional<net::Response> answer;
        auto done = [&](const net::Response& r) { answer = r; };
        if (method == net::Method::Get) {
            client_.Get(prefix_ + target, {}, done);
        } else {
            client_.Head(prefix_ + target, {}, done);
        }
        EXPECT_TRUE(testsupport::RunQueueUntil(queue_, [&] { return answer.has_value(); })) << target;
        return answer.value_or(net::Response{});
    }

    testing_support::TempFolder temp_;
    fs::path base_;
    std::shared_ptr<ObjectStore> store_;
    std::unique_ptr<ObjectStoreServer> server_;
    std::string prefix_;
    engine::MainThreadQueue queue_;
    net::WebClient client_{queue_};
};

TEST_P(ObjectStoreTest, GetAndHeadCarryLengthTypeAndDateAndIgnoreTheQuery) {
    const auto get = Fetch(net::Method::Get, "/bucket/assetbundles/assetbundleversions.json?v=8c1d-22");
    ASSERT_TRUE(get.Succeeded()) << get.error;
    EXPECT_EQ(get.status, 200);
    EXPECT_EQ(get.body, R"({"Version":1})");
    EXPECT_EQ(get.Header("Content-Length"), "13");
    EXPECT_EQ(get.Header("Content-Type"), "application/json");
    EXPECT_EQ(get.Header("Last-Modified"), "Tue, 14 Nov 2023 22:13:20 GMT");

    const auto head = Fetch(net::Method::Head, "/bucket/assetbundles/metagame");
    ASSERT_TRUE(head.Succeeded()) << head.error;
    EXPECT_TRUE(head.body.empty());
    EXPECT_EQ(head.Header("Content-Length"), "12");
    EXPECT_EQ(head.Header("Content-Type"), "application/octet-stream");
    EXPECT_FALSE(head.Header("Last-Modified").empty());

    const auto bundle = Fetch(net::Method::Get, "/bucket/assetbundles/metagame");
    EXPECT_EQ(bundle.body, std::string("QBBUNDL1\0\0\0\0", 12)) << "bytes arrive unchanged";
}

TEST_P(ObjectStoreTest, MissingFilesAndEscapingKeysAreRefused) {
    struct Case {
        const char* target;
        int status;
    };
    const Case cases[] = {
        {"/bucket/assetbundles/nothing", 404},
        {"/bucket/assetbundles", 404},  // a folder is no object
        {"/bucket/link", 404},          // a link that leads out of the folder
        {"/bucket/../secret.txt", 400},
        {"/bucket/%2e%2e/%2e%2e/secret.txt", 400},
        {"/bucket/..%2f..%2fsecret.txt", 400},
        {"/bucket/a%5c..%5c..%5csecret.txt", 400},
    };
    for (const auto& c : cases) {
        for (const auto method : {net::Method::Get, net::Method::Head}) {
            const auto answer = Fetch(method, c.target);
            EXPECT_EQ(answer.status, c.status) << c.target;
            EXPECT_FALSE(answer.Succeeded()) << c.target;
            EXPECT_EQ(answer.body.find("outside"), std::string::npos) << c.target;
        }
    }
}

TEST_P(ObjectStoreTest, AnAbortedDownloadReportsAbortedOnly) {
    int completions = 0;
    net::Response seen;
    const auto request = client_.Get(prefix_ + "/bucket/assetbundles/metagame", {}, [&](const net::Response& r) {
        ++completions;
        seen = r;
    });
    request->Abort();
    ASSERT_TRUE(testsupport::RunQueueUntil(queue_, [&] { return completions > 0; }));
    EXPECT_EQ(seen.error, net::kAbortedError);
    EXPECT_TRUE(seen.body.empty());
    queue_.RunPending();
    EXPECT_EQ(completions, 1);
}

INSTANTIATE_TEST_SUITE_P(BothTransports, ObjectStoreTest, ::testing::Values(Transport::InProcess, Transport::Loopback),
                         [](const auto& info) { return info.param == Transport::InProcess ? "InProcess" : "Loopback"; });

TEST(ObjectStoreServerTest, StopReleasesThePort) {
    auto store = std::make_shared<ObjectStore>(fs::temp_directory_path());
    ObjectStoreServer server(store);
    const int port = server.Start();
    ASSERT_GT(port, 0);
    server.Stop();
    ObjectStoreServer again(store);
    EXPECT_EQ(again.Start(port), port) << "the port is free again after Stop";
}

}  // namespace
}  // namespace kq::qb::services
