// The image cache against the object store on a loopback port: downloads, revalidation across a
// restart (a new requester reading the cache file), and the cache file's failure cases.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "foundation/filecache/RemoteFileRequester.hpp"
#include "foundation/files/BinaryFormatterUtils.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "services/objectstore/ObjectStoreServer.hpp"
#include "tests/foundation/TempFolder.hpp"

namespace kq::lib::filecache {
namespace {

namespace fs = std::filesystem;
using TexturePtr = std::shared_ptr<render::Texture2D>;

// A 2x2 picture whose top-left pixel has the given red value.
render::Texture2D Picture(float red) {
    // The tests tell an old picture from a new one by this red value. They use 0.0 and 1.0, the
    // ends of the channel's range, which come through a PNG unrounded and so can be compared
    // exactly.
    render::Texture2D texture(2, 2);
    texture.SetPixel(0, 0, {red, 0.0f, 1.0f, 1.0f});
    texture.SetPixel(1, 1, {0.0f, 1.0f, 0.0f, 1.0f});
    return texture;
}

// Truncating lets a second call replace a file under the same name. The folder must exist already,
// since an ofstream makes none, and the stream closes on return, so the bytes are there for the
// next reader.
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Answers without any "Last-Modified" header, in the process, and counts the downloads.
class UndatedServer final : public net::IRequestHandler {
public:
    net::Response Handle(const net::Request& request) override {
        // A HEAD gets the same status and type as a GET but no body, and leaves the count alone,
        // so revalidation does not show up as a download.
        if (request.method == net::Method::Get) ++gets;
        net::Response response;
        response.status = 200;
        response.headers["Content-Type"] = "image/png";
        if (request.method == net::Method::Get) {
            const auto png = Picture(1.0f).EncodeToPNG();
            response.body.assign(png.begin(), png.end());
        }
        return response;
    }
    std::atomic<int> gets{0};
};

// Members are built in the order they are declared and destroyed in reverse: the folders come
// before the server that reads one of them, and the loop before the host and the client that hold
// on to its routines and queue. The requesters are locals of the tests, so they go before any of
// these.
class RemoteFileRequesterTest : public ::testing::Test {
protected:
    RemoteFileRequesterTest() {
        // Set before a test makes a requester, because the cache file's path lies below this
        // folder.
        engine::Application::SetPersistentDataPath(data_.Path());
        fs::create_directories(store_.Path() + "/images");
        port_ = server_.Start();
        // Addresses that begin with this prefix go to the handler in the process instead of the
        // loopback server.
        client_.Mount("undated://", undated_);
    }

    std::string Url(const std::string& file) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/images/" + file;
    }
    void Serve(const std::string& file, const std::vector<std::uint8_t>& bytes) {
        WriteBytes(store_.File("images/" + file), bytes);
    }
    // A fresh requester, as the next run of the game makes it from the cache file.
    std::unique_ptr<RemoteFileRequester> Start() {
        // The name stays the same, so a later requester in the same test finds the cache file an
        // earlier one left.
        return std::make_unique<RemoteFileRequester>("test", host_, client_);
    }
    // Runs frames until the condition holds (the loopback answers on worker threads).
    bool RunUntil(const std::function<bool()>& done) {
        // The condition is checked before each frame, so one that already holds costs no frame.
        // The limit is 2000 frames with a sleep of at least 1 ms each, so a missing answer fails
        // after two seconds or more instead of hanging.
        for (int i = 0; i < 2000 && !done(); ++i) {
            loop_.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Asks for the address and waits for the answer.
    TexturePtr Fetch(RemoteFileRequester& requester, const std::string& url, bool useCache = true) {
        bool answered = false;
        TexturePtr texture;
        requester.GetTexture(url, [&](TexturePtr t) { answered = true; texture = std::move(t); }, useCache);
        // A cached texture may have answered inside GetTexture already, and then no frame runs. A
        // null result can mean a failed download or no answer in time; this expectation tells the
        // two apart.
        EXPECT_TRUE(RunUntil([&] { return answered; })) << url;
        return texture;
    }
    bool Idle(const RemoteFileRequester& requester, const std::string& url) {
        return RunUntil([&] { return !requester.IsLoading(url); });
    }
    int Downloads(const std::string& url) const {
        int count = 0;
        // Counts by the exact log text, so rewording that message breaks the tests. The log
        // outlives a requester, so the count runs on across restarts within a test.
        for (const auto& entry : log_.Entries())
            if (entry.message == "Loading done! (" + url + ")") ++count;
        return count;
    }

    testing_support::TempFolder data_;
    testing_support::TempFolder store_;
    qb::services::ObjectStoreServer server_{std::make_shared<qb::services::ObjectStore>(store_.Path())};
    int port_ = -1;
    engine::FrameLoop loop_;
    engine::RoutineHost host_{loop_.Routines()};
    net::WebClient client_{loop_.Queue()};
    std::shared_ptr<UndatedServer> undated_ = std::make_shared<UndatedServer>();
    engine::CaptureLogSink log_;
};

TEST_F(RemoteFileRequesterTest, TwoCallersOfOneAddressShareOneDownloadAndItsTexture) {
    ASSERT_GT(port_, 0);
    Serve("a.png", Picture(1.0f).EncodeToPNG());
    auto requester = Start();
    EXPECT_TRUE(log_.Contains("Local cache is null -> creating new one"));
    EXPECT_TRUE(log_.Contains("Creating new filecache directory: " + data_.Path() + "/filecaches"));
    TexturePtr first, second;
    int calls = 0;
    requester->GetTexture(Url("a.png"), [&](TexturePtr t) { first = t; ++calls; });
    // Asked before any frame has run, while the first request is still open, so this one has to
    // join it.
    requester->GetTexture(Url("a.png"), [&](TexturePtr t) { second = t; ++calls; });
    ASSERT_TRUE(RunUntil([&] { return calls == 2; }));
    EXPECT_EQ(Downloads(Url("a.png")), 1);
    ASSERT_NE(first, nullptr);
    // Compares pointers: both callers hold the same texture object, not two equal ones.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->Width(), 2);
    EXPECT_EQ(first->GetPixel(0, 0).r, 1.0f);
    EXPECT_TRUE(fs::exists(FileCache::FULL_CACHE_FILE_PATH("test")));

    // Cached now: answered at once, without a routine.
    TexturePtr third;
    requester->GetTexture(Url("a.png"), [&](TexturePtr t) { third = t; });
    // No frame runs in between, so this holds only if the callback was called inside GetTexture.
    EXPECT_EQ(third, first);
}

TEST_F(RemoteFileRequesterTest, APngWithTheSameDateIsRevalidatedAndReusedAcrossARestartAChangedOneIsFetched) {
    Serve("a.png", Picture(1.0f).EncodeToPNG());
    {
        auto requester = Start();
        ASSERT_NE(Fetch(*requester, Url("a.png")), nullptr);
    }
    {
        auto requester = Start();  // revalidates the entry with a HEAD
        ASSERT_TRUE(Idle(*requester, Url("a.png")));
        // Still the one download of the first requester: the HEAD adds no "Loading done!" entry.
        EXPECT_EQ(Downloads(Url("a.png")), 1);
        const TexturePtr texture = Fetch(*requester, Url("a.png"), false);  // HEAD again, same date
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetPixel(0, 0).r, 1.0f) << "decoded from the cache file";
        EXPECT_EQ(Downloads(Url("a.png")), 1);
    }
    // A newer file on the server has another date: the next start downloads it.
    Serve("a.png", Picture(0.0f).EncodeToPNG());
    // An HTTP date counts whole seconds, so a file rewritten within the same second could keep its
    // old date. An hour ahead makes the two differ for certain.
    fs::last_write_time(store_.File("images/a.png"), fs::file_time_type::clock::now() + std::chrono::hours(1));
    auto requester = Start();
    ASSERT_TRUE(Idle(*requester, Url("a.png")));
    // One download from the first run and one from this start.
    EXPECT_EQ(Downloads(Url("a.png")), 2);
    EXPECT_EQ(Fetch(*requester, Url("a.png"))->GetPixel(0, 0).r, 0.0f);
}

TEST_F(RemoteFileRequesterTest, AJpegComesBackFromTheFileWithoutImageAndIsDownloadedAgainNotAnsweredWithNone) {
    const auto jpeg = Picture(1.0f).EncodeToJPG();
    ASSERT_FALSE(jpeg.empty());
    Serve("b.jpg", jpeg);
    {
        auto requester = Start();
        ASSERT_NE(Fetch(*requester, Url("b.jpg")), nullptr);
        EXPECT_EQ(requester->Cache().GetObject(Url("b.jpg"))->contentType, "image/jpeg");
    }
    const auto stored = FileCache::LoadFromDisk("test");
    ASSERT_TRUE(stored.has_value());
    // The entry itself survives in the file, with its address but no image, which is what forces
    // the second download below.
    EXPECT_EQ(stored->GetObject(Url("b.jpg"))->data, nullptr) << "only PNG keeps its bytes in the file";

    auto requester = Start();  // same date on the server, but nothing to reuse
    ASSERT_TRUE(Idle(*requester, Url("b.jpg")));
    EXPECT_EQ(Downloads(Url("b.jpg")), 2);
    const TexturePtr texture = Fetch(*requester, Url("b.jpg"));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 2);
}

TEST_F(RemoteFileRequesterTest, AFailedDownloadKeepsTheOldEntryAndAnswersWithIt) {
    Serve("a.png", Picture(1.0f).EncodeToPNG());
    auto requester = Start();
    const TexturePtr kept = Fetch(*requester, Url("a.png"));
    ASSERT_NE(kept, nullptr);
    fs::remove(store_.File("images/a.png"));
    // The same pointer as before: the answer is the texture already in memory, not a new decoding
    // of the cache file.
    EXPECT_EQ(Fetch(*requester, Url("a.png"), false), kept);
    EXPECT_TRUE(log_.Contains("Loading " + Url("a.png") + " failed.", engine::LogLevel::Warning));
    // With no earlier entry to fall back on, the failure is still answered, with null.
    EXPECT_EQ(Fetch(*requester, Url("missing.png")), nullptr);
}

TEST_F(RemoteFileRequesterTest, WithoutAnyLastModifiedTheEntryIsAlwaysReused) {
    {
        auto requester = Start();
        ASSERT_NE(Fetch(*requester, "undated:///c.png"), nullptr);
    }
    auto requester = Start();
    ASSERT_TRUE(Idle(*requester, "undated:///c.png"));
    ASSERT_NE(Fetch(*requester, "undated:///c.png", false), nullptr);
    // One GET covers both requesters and the request that bypassed the cache.
    EXPECT_EQ(undated_->gets.load(), 1);
}

TEST_F(RemoteFileRequesterTest, ACacheFileOfAnotherKindOrDamagedStartsAnEmptyCache) {
    // The first case is bytes that form no record; the second is well formed but holds a single
    // cache object where a whole cache is expected.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"damaged", {0xff, 0x00, 0x13}},
        {"another record", BinaryFormatterUtils::GetBinaryFormatter().Serialize(CacheObject{"x", {}, {}, {}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileCache("test");  // the folder
        WriteBytes(FileCache::FULL_CACHE_FILE_PATH("test"), c.bytes);
        // Drops the messages of the previous case, so the one looked for below comes from this
        // start.
        log_.Clear();
        EXPECT_FALSE(FileCache::LoadFromDisk("test").has_value());
        auto requester = Start();
        EXPECT_TRUE(log_.Contains("Local cache is null -> creating new one"));
        EXPECT_TRUE(requester->Cache().cachedObjects.empty());
    }
}

}  // namespace
}  // namespace kq::lib::filecache
