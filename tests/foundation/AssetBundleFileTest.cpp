/*
 * Checks the asset bundle format from both ends: bundles from the writer are opened and read back,
 * and byte buffers built by hand probe what the reader refuses. A file is an eight-byte magic, a
 * four-byte little-endian manifest length, a JSON manifest and then the data, with asset offsets
 * counted from the start of the data. A refused bundle comes back as null with an error in the
 * log. The remaining tests fix which asset names are allowed and how a bundle's content hash is
 * formed and recognised.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/assets/AssetBundleFile.hpp"
#include "foundation/assets/AssetBundleWriter.hpp"
#include "foundation/assets/AssetName.hpp"
#include "foundation/assets/BundleHash.hpp"
#include "platform/engine/Log.hpp"

namespace kq::lib::assetbundles {
namespace {

// The iterators cannot convert to a byte, so the braces select the range constructor and copy the
// characters.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// A bundle file put together by hand, so malformed manifests can be written.
std::vector<std::uint8_t> RawBundle(std::string_view magic, const std::string& manifest, std::string_view data,
                                    std::int64_t lengthOverride = -1) {
    std::vector<std::uint8_t> file(magic.begin(), magic.end());
    // A negative override means the manifest's true size; zero or more is written as given, so the
    // header can lie. The 64-bit parameter leaves room for -1 beside the full u32 range, up to
    // 0xFFFFFFFF.
    const auto length = static_cast<std::uint32_t>(lengthOverride >= 0 ? lengthOverride : manifest.size());
    // The least significant byte goes first: 4096 is written as 00 10 00 00.
    for (int shift = 0; shift < 32; shift += 8) file.push_back(static_cast<std::uint8_t>(length >> shift));
    file.insert(file.end(), manifest.begin(), manifest.end());
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

TEST(AssetBundleFileTest, RoundTripKeepsEveryAssetWithItsKindAndBytes) {
    AssetBundleWriter writer("commons_config");
    // The zero bytes in the middle and at the end would be lost by any step that handled the
    // content as a C string.
    std::vector<std::uint8_t> binary = {0x89, 'P', 'N', 'G', 0x00, 0xFF, 0x00};
    ASSERT_TRUE(writer.Add("LevelConfig", AssetKind::Json, Bytes(R"({"rows":12})")));
    ASSERT_TRUE(writer.Add("credits", AssetKind::Text, Bytes("made here\n")));
    ASSERT_TRUE(writer.Add("bubble_red", AssetKind::Bytes, binary));
    ASSERT_TRUE(writer.Add("empty", AssetKind::Text, {}));
    // The refused second add must also leave the first content alone: "credits" still reads "made
    // here\n" below.
    EXPECT_FALSE(writer.Add("credits", AssetKind::Text, Bytes("again"))) << "a name is added once";
    EXPECT_FALSE(writer.Add("../escape", AssetKind::Text, Bytes("x")));

    const auto bundle = AssetBundleFile::Open(writer.Write(), "test");
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->Name(), "commons_config");
    // Four adds were accepted; the duplicate and the name with a path in it left no entry.
    EXPECT_EQ(bundle->Entries().size(), 4u);
    EXPECT_EQ(bundle->Text("LevelConfig"), R"({"rows":12})");
    EXPECT_EQ(bundle->Text("credits"), "made here\n");
    EXPECT_EQ(bundle->Text("empty"), "");
    const auto* png = bundle->Find("bubble_red");
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->kind, AssetKind::Bytes);
    const auto span = bundle->Bytes(*png);
    EXPECT_EQ(std::vector<std::uint8_t>(span.begin(), span.end()), binary);
    EXPECT_EQ(bundle->Find("LevelConfig")->kind, AssetKind::Json);
    EXPECT_EQ(bundle->Find("missing"), nullptr);
    // A missing asset gives nullopt while an empty one gives "", so a caller can tell the two
    // apart.
    EXPECT_EQ(bundle->Text("missing"), std::nullopt);
}

// The same two assets added in opposite orders must give identical bytes, since the bundle hash is
// taken over the file and would otherwise change without a change of content. The third bundle
// differs in one character of the same length, so its hash can differ only through the content.
TEST(AssetBundleFileTest, OutputDependsOnContentNotOnInsertionOrder) {
    AssetBundleWriter first("metagame");
    first.Add("a", AssetKind::Text, Bytes("1"));
    first.Add("b", AssetKind::Text, Bytes("2"));
    AssetBundleWriter second("metagame");
    second.Add("b", AssetKind::Text, Bytes("2"));
    second.Add("a", AssetKind::Text, Bytes("1"));
    EXPECT_EQ(first.Write(), second.Write());
    AssetBundleWriter changed("metagame");
    changed.Add("a", AssetKind::Text, Bytes("1"));
    changed.Add("b", AssetKind::Text, Bytes("3"));
    EXPECT_NE(ComputeBundleHash(first.Write()), ComputeBundleHash(changed.Write()));
}

// An empty asset list is valid, unlike the absent list that is refused in the malformed cases.
TEST(AssetBundleFileTest, EmptyBundleOpens) {
    const auto bundle = AssetBundleFile::Open(AssetBundleWriter("commons_ui").Write(), "test");
    ASSERT_NE(bundle, nullptr);
    EXPECT_TRUE(bundle->Entries().empty());
}

// Each case must give null and an error that names the source passed to Open. The cases follow the
// layout: header, manifest shape, then the single asset entries, whose ranges are measured against
// ten bytes of data.
TEST(AssetBundleFileTest, MalformedBundlesAreLoggedFailuresNotCrashes) {
    const std::string data = "0123456789";
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
    };
    // The name is pasted in as JSON text, so it carries its own quotes; a case can swap it without
    // rebuilding the rest.
    const auto manifest = [](const std::string& assets, const std::string& name = R"("b")") {
        return R"({"name":)" + name + R"(,"assets":[)" + assets + "]}";
    };
    // Some cases sit right at a limit. The short file has 9 bytes where magic and length need 12.
    // Offset 5 with size 6 ends at 11, one past the ten data bytes. Offset 18446744073709551615 is
    // the largest 64-bit value, so adding size 2 wraps to 1 and a check on the plain sum would let
    // it through. In the duplicate case both entries have valid ranges, so only the repeated name
    // can refuse it.
    const std::vector<Case> cases = {
        {"empty file", {}},
        {"shorter than the header", Bytes("QBBUNDL1\x01")},
        {"bad magic", RawBundle("QBBUNDL2", manifest(""), data)},
        {"manifest length past the end", RawBundle("QBBUNDL1", manifest(""), data, 4096)},
        {"manifest length at u32 max", RawBundle("QBBUNDL1", manifest(""), data, 0xFFFFFFFF)},
        {"manifest is not JSON", RawBundle("QBBUNDL1", "{not json", data)},
        {"manifest is an array", RawBundle("QBBUNDL1", "[]", data)},
        {"no bundle name", RawBundle("QBBUNDL1", R"({"assets":[]})", data)},
        {"bundle name climbs out", RawBundle("QBBUNDL1", manifest("", R"("../b")"), data)},
        {"no asset list", RawBundle("QBBUNDL1", R"({"name":"b"})", data)},
        {"asset list is an object", RawBundle("QBBUNDL1", R"({"name":"b","assets":{}})", data)},
        {"asset past the end", RawBundle("QBBUNDL1", manifest(R"({"name":"a","kind":"text","offset":5,"size":6})"), data)},
        {"offset wraps", RawBundle("QBBUNDL1", manifest(R"({"name":"a","kind":"text","offset":18446744073709551615,"size":2})"), data)},
        {"negative size", RawBundle("QBBUNDL1", manifest(R"({"name":"a","kind":"text","offset":0,"size":-1})"), data)},
        {"fractional offset", RawBundle("QBBUNDL1", manifest(R"({"name":"a","kind":"text","offset":0.5,"size":1})"), data)},
        {"missing size", RawBundle("QBBUNDL1", manifest(R"({"name":"a","kind":"text","offset":0})"), data)},
        {"unknown kind", RawBundle("QBBUNDL1", manifest(R"({"name":"a","kind":"image","offset":0,"size":1})"), data)},
        {"asset name with slash", RawBundle("QBBUNDL1", manifest(R"({"name":"a/b","kind":"text","offset":0,"size":1})"), data)},
        {"asset name with backslash", RawBundle("QBBUNDL1", manifest(R"({"name":"a\\b","kind":"text","offset":0,"size":1})"), data)},
        {"asset name with comma", RawBundle("QBBUNDL1", manifest(R"({"name":"a,b","kind":"text","offset":0,"size":1})"), data)},
        {"asset name empty", RawBundle("QBBUNDL1", manifest(R"({"name":"","kind":"text","offset":0,"size":1})"), data)},
        {"asset name with newline", RawBundle("QBBUNDL1", manifest(R"({"name":"a\nb","kind":"text","offset":0,"size":1})"), data)},
        {"asset name is a number", RawBundle("QBBUNDL1", manifest(R"({"name":7,"kind":"text","offset":0,"size":1})"), data)},
        {"asset listed twice", RawBundle("QBBUNDL1", manifest(R"({"name":"a","kind":"text","offset":0,"size":1},{"name":"a","kind":"text","offset":1,"size":1})"), data)},
        {"asset entry is a string", RawBundle("QBBUNDL1", manifest(R"("a")"), data)},
    };
    for (const auto& c : cases) {
        // A new sink for each case keeps an error logged by an earlier one from satisfying the
        // check.
        engine::CaptureLogSink capture;
        EXPECT_EQ(AssetBundleFile::Open(c.file, "bundle.under.test"), nullptr) << c.what;
        EXPECT_TRUE(capture.Contains("bundle.under.test", engine::LogLevel::Error)) << c.what;
    }
    // The boundary itself is fine: an asset that ends exactly at the end of the file.
    const auto exact =
        AssetBundleFile::Open(RawBundle("QBBUNDL1", manifest(R"({"name":"a","kind":"text","offset":4,"size":6})"), data), "t");
    // 4 + 6 is exactly the ten bytes of data, so the range check must allow equality. The text
    // also shows that offsets start at the data: index 4 is the character '4'.
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(exact->Text("a"), "456789");
}

TEST(AssetBundleFileTest, MissingFileIsALoggedFailure) {
    engine::CaptureLogSink capture;
    EXPECT_EQ(AssetBundleFile::OpenFile("/nonexistent/folder/commons_ui"), nullptr);
    // Exactly one error: the failure is neither silent nor reported a second time on its way up.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
}

TEST(AssetNameTest, OnlyPlainNamesAreValid) {
    struct Case {
        std::string name;
        bool valid;
    };
    // Single dots inside a name are fine, but two in a row are refused even in the middle, as in
    // "a..b". The non-ASCII name must pass, so a control character test has to treat bytes as
    // unsigned: as signed chars, UTF-8 bytes above 0x7F are negative and would look smaller than a
    // space. The name with a zero byte is joined from a std::string because a literal would end at
    // the zero.
    const std::vector<Case> cases = {
        {"LevelConfig", true},   {"level_0001", true},   {"bubble-red.v2", true}, {"Ünïcode", true},
        {"", false},             {".", false},           {"..", false},           {"a..b", false},
        {"a/b", false},          {"a\\b", false},        {"a,b", false},          {"tab\there", false},
        {"nul" + std::string(1, '\0'), false},           {"del\x7f", false},      {"line\n", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidAssetName(c.name), c.valid) << "'" << c.name << "'";
}

// SHA-256 has 64 hex digits; the bundle hash keeps the first 32, which is 128 bits.
TEST(BundleHashTest, IsTheFirstHalfOfSha256InLowerCaseHex) {
    // SHA-256("abc") = ba7816bf8f01cfea414140de5dae2223 b00361a396177a9cb410ff61f20015ad
    EXPECT_EQ(ComputeBundleHash(Bytes("abc")), "ba7816bf8f01cfea414140de5dae2223");
    // SHA-256 of nothing starts e3b0c442 98fc1c14 9afbf4c8 996fb924.
    EXPECT_EQ(ComputeBundleHash({}), "e3b0c44298fc1c149afbf4c8996fb924");
    // The text check takes either letter case, although ComputeBundleHash writes lower case, so a
    // text that passes may still differ from a computed hash in a plain string comparison. The
    // refused texts have 31 digits, 33 digits and a 'g', which is not a hex digit.
    EXPECT_TRUE(IsBundleHashText("ba7816bf8f01cfea414140de5dae2223"));
    EXPECT_TRUE(IsBundleHashText("BA7816BF8F01CFEA414140DE5DAE2223"));
    EXPECT_FALSE(IsBundleHashText("ba7816bf8f01cfea414140de5dae222"));
    EXPECT_FALSE(IsBundleHashText("ba7816bf8f01cfea414140de5dae2223a"));
    EXPECT_FALSE(IsBundleHashText("ga7816bf8f01cfea414140de5dae2223"));
}

}  // namespace
}  // namespace kq::lib::assetbundles
