// Duration and date texts, the time-span text, string, collection and maths helpers,
// the seeded generator and shuffling, and the small enumeration conversions.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>

#include "foundation/enums/AgeGroupType.hpp"
#include "foundation/enums/Extensions.hpp"
#include "foundation/environment/BuildSettings.hpp"
#include "foundation/text/Date.hpp"
#include "foundation/text/Duration.hpp"
#include "foundation/text/StringHelper.hpp"
#include "foundation/text/TimeSpan.hpp"
#include "foundation/utils/CollectionsHelper.hpp"
#include "foundation/utils/MathExtensions.hpp"
#include "foundation/utils/RandomExtensions.hpp"
#include "foundation/utils/SubtractiveRandom.hpp"
#include "foundation/utils/VectorExtensions.hpp"

namespace {

using namespace std::chrono_literals;
using kq::lib::Duration;
using kq::lib::TimeSpan;

// The days part and the seven-digit fraction appear only when they are not zero. One TimeSpan unit
// is 100 nanoseconds, the last digit of the fraction. FromSeconds rounds to whole milliseconds
// first: 29.9999 s becomes 30000 ms, and 0.0166667 s becomes 17 ms, shown as .0170000.
TEST(TimeSpanText, Forms) {
    struct Case { TimeSpan span; const char* text; };
    const Case cases[] = {
        {30s, "00:00:30"},
        {30500ms, "00:00:30.5000000"},
        {TimeSpan(1), "00:00:00.0000001"},
        {0s, "00:00:00"},
        {25h + 2min + 3s, "1.01:02:03"},
        {-(90s), "-00:01:30"},
        {kq::lib::TimeSpanText::FromSeconds(29.9999), "00:00:30"},
        {kq::lib::TimeSpanText::FromSeconds(0.0166667), "00:00:00.0170000"},
    };
    for (const auto& c : cases) EXPECT_EQ(kq::lib::TimeSpanText::ToString(c.span), c.text);
}

TEST(Duration, DefaultPatterns) {
    // The patterns are static, so defaults are restored before the texts are compared.
    Duration::ResetFormats();
    struct Case { TimeSpan span; bool keep; const char* text; };
    // A text shows at most the two largest units and cuts off the rest, so 24h + 5h + 59min reads
    // "1d 5h". The keep flag decides whether a second unit of zero is shown, as in "1h 0m" against
    // "1h"; seconds have no second unit, so it changes nothing there. Negative spans use the
    // seconds pattern.
    const Case cases[] = {
        {24h, false, "1d"},          {24h, true, "1d 0h"},          {24h + 5h + 59min, false, "1d 5h"},
        {59s, false, "59s"},         {59s, true, "59s"},            {3600s, false, "1h"},
        {3600s, true, "1h 0m"},      {47h + 59min, false, "1d 23h"}, {60s, false, "1m"},
        {61s, false, "1m 1s"},       {119min, true, "1h 59m"},      {0s, true, "0s"},
        {-(5s), false, "-5s"},       {-(2h), false, "0s"},          {999ms, false, "0s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Duration::Format(c.span, c.keep), c.text) << kq::lib::TimeSpanText::ToString(c.span) << " " << c.keep;
    // The integer overload counts in seconds.
    EXPECT_EQ(Duration::Format(3600, true), "1h 0m");
    // The starting point is arbitrary, since only the difference of 26 hours reaches the text.
    const auto start = std::chrono::system_clock::time_point{} + 1000h;
    EXPECT_EQ(Duration::Format(start, start + 26h, false), "1d 2h");
    // Hours are not carried over into days here, and the 59 minutes are dropped.
    EXPECT_EQ(Duration::FormatToHours(47h + 59min), "47h");
}

TEST(Duration, LocalisedPatternsReplaceAllSeven) {
    // The order is days, hours, minutes, each with its two-part pattern before the one-part one,
    // then seconds. Since all are plain texts, swapped arguments would compile without complaint.
    Duration::SetFormat("{0} Tage {1} Std", "{0} Tage", "{0} Std {1} Min", "{0} Std", "{0} Min {1} s", "{0} Min", "{0} s");
    EXPECT_EQ(Duration::Format(24h, false), "1 Tage");
    EXPECT_EQ(Duration::Format(26h, false), "1 Tage 2 Std");
    EXPECT_EQ(Duration::Format(3660s, false), "1 Std 1 Min");
    EXPECT_EQ(Duration::Format(120s, false), "2 Min");
    EXPECT_EQ(Duration::Format(7s, false), "7 s");
    // Uses the one-part hours pattern.
    EXPECT_EQ(Duration::FormatToHours(50h), "50 Std");
    Duration::SetFormat("{0}d", "{0}d", "{0}h", "{0}h", "{0}m", "{0}m", "{0}s");  // patterns without {1}
    // A pattern without a second placeholder simply loses the second value, here the 2 hours.
    EXPECT_EQ(Duration::Format(26h, true), "1d");
    // Leaves the defaults behind for whichever test runs next.
    Duration::ResetFormats();
}

TEST(Date, StrictParserAndFormatter) {
    const auto parsed = kq::lib::Date::Parse("29.02.2024 23:59:58");
    ASSERT_TRUE(parsed.has_value());
    // Two seconds before midnight at the start of 1 March 2024, which is 1709251200. A local time
    // zone creeping into the parser would shift this number.
    EXPECT_EQ(parsed->time_since_epoch().count(), 1709251198);  // UTC
    EXPECT_EQ(kq::lib::Date::ToString(*parsed), "29.02.2024 23:59:58");
    EXPECT_EQ(kq::lib::Date::ToString(std::chrono::sys_seconds{}), "01.01.1970 00:00:00");
    EXPECT_EQ(kq::lib::Date::Parse("01.01.1970 00:00:00")->time_since_epoch().count(), 0);
    // Digits, separators and length must match exactly, and the date must exist in the calendar.
    // The entries with a sign, a blank inside a number or blanks around the text are of the kind
    // that lenient number parsing would let through.
    const char* rejected[] = {
        "29.02.2023 10:00:00",  // not a leap year
        "31.04.2024 10:00:00",  // April has 30 days
        "00.01.2024 10:00:00", "01.13.2024 10:00:00", "01.00.2024 10:00:00", "01.01.0000 10:00:00",
        "01.01.2024 24:00:00", "01.01.2024 10:60:00", "01.01.2024 10:00:60",
        "1.01.2024 10:00:00",   // one-digit day
        "01.01.24 10:00:00",    // two-digit year
        "01/01/2024 10:00:00", "01.01.2024T10:00:00", "01.01.2024 10.00.00",
        "01.01.2024 10:00",     // no seconds
        "01.01.2024 10:00:00Z", " 01.01.2024 10:00:00", "01.01.2024 10:00:00 ",
        "+1.01.2024 10:00:00", "01.01.2024 1 :00:00", "", "2024-01-01 10:00:00",
    };
    for (const char* text : rejected) EXPECT_FALSE(kq::lib::Date::Parse(text).has_value()) << text;
}

TEST(StringHelper, JoinsRandomTextsAndTheBundleIdentifier) {
    using kq::lib::StringHelper;
    EXPECT_EQ(StringHelper::MultiUrlCombine({"a", "b", "c"}), "a/b/c");
    EXPECT_EQ(StringHelper::MultiUrlCombine({"a"}), "a");
    // Parts are joined with a slash without looking at the ones they already carry, so a part
    // ending in a slash produces a double one.
    EXPECT_EQ(StringHelper::MultiUrlCombine({"http://host/", "bucket", "x/"}), "http://host//bucket/x/");
    EXPECT_EQ(StringHelper::MultiPathCombine({"data", "bundles", "a.bundle"}), "data/bundles/a.bundle");
    // An absolute part discards everything before it, as std::filesystem paths do when appended.
    EXPECT_EQ(StringHelper::MultiPathCombine({"data", "/abs", "x"}), "/abs/x");

    // A length of zero or less gives no value, so the result may be dereferenced only for positive
    // lengths.
    EXPECT_FALSE(StringHelper::GenerateRandomAlphaNumericStringOfLength(0).has_value());
    EXPECT_FALSE(StringHelper::GenerateRandomAlphaNumericStringOfLength(-3).has_value());
    const std::string text = *StringHelper::GenerateRandomAlphaNumericStringOfLength(500);
    EXPECT_EQ(text.size(), 500u);
    EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }));
    // With 500 draws from 62 characters nearly all of them are expected to turn up, so the limit
    // of 40 catches a poor spread without failing by chance.
    EXPECT_GT(std::set<char>(text.begin(), text.end()).size(), 40u);  // draws spread over the 62

    const std::string token = StringHelper::GenerateRandomStringToken(300);
    EXPECT_EQ(token.size(), 300u);
    EXPECT_TRUE(std::all_of(token.begin(), token.end(),
                            [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; }));
    // Two equal tokens of this length are practically impossible unless the generator restarts for
    // each call.
    EXPECT_NE(token, StringHelper::GenerateRandomStringToken(300));

    const std::string id = kq::lib::BuildSettings::PackageIdentifier();
    // The identifier is removed together with the dot after it, at each place it occurs. The
    // identifier is read from the build settings, so the test holds for whatever the build is
    // called.
    EXPECT_EQ(StringHelper::TruncateApplicationBundleIdentifier(id + ".Shop.Coins100 and " + id + ".Lives"), "Shop.Coins100 and Lives");
    EXPECT_EQ(StringHelper::TruncateApplicationBundleIdentifier(id), id);  // no "." after it
    EXPECT_FALSE(StringHelper::TruncateApplicationBundleIdentifier(std::nullopt).has_value());
}

TEST(CollectionsAndMaths, MedianAnglesAndVectors) {
    using kq::lib::CollectionsHelper;
    EXPECT_EQ(CollectionsHelper::Median(std::vector<int>{3, 1, 2}), 2.0f);
    // An even count averages the two middle values of the sorted list: (2 + 3) / 2 = 2.5.
    EXPECT_EQ(CollectionsHelper::Median(std::vector<int>{4, 1, 3, 2}), 2.5f);
    EXPECT_EQ(CollectionsHelper::Median(std::vector<int>{7}), 7.0f);
    // An empty list gives zero rather than an error.
    EXPECT_EQ(CollectionsHelper::Median(std::vector<int>{}), 0.0f);
    EXPECT_EQ(CollectionsHelper::Median(std::vector<float>{0.5f, -1.0f}), -0.25f);
    const std::vector<int> unsorted{9, 1, 5};
    CollectionsHelper::Median(unsorted);
    EXPECT_EQ(unsorted, (std::vector<int>{9, 1, 5}));  // sorts a copy

    using kq::lib::MathExtensions;
    struct Angle { float in, to360, to180; };
    // WrapAngleTo360 results lie from 0 up to but not including 360, while WrapAngleTo180 excludes
    // -180 and includes 180, hence -180 becoming 180. For -725, adding three turns gives 355, and
    // since that is above 180 one more turn is taken off, giving -5.
    const Angle angles[] = {{-180, 180, 180}, {720, 0, 0}, {180, 180, 180}, {181, 181, -179}, {-1, 359, -1},
                            {-360, 0, 0},     {540, 180, 180}, {-725, 355, -5}, {359.5f, 359.5f, -0.5f}};
    for (const auto& a : angles) {
        EXPECT_FLOAT_EQ(MathExtensions::WrapAngleTo360(a.in), a.to360) << a.in;
        EXPECT_FLOAT_EQ(MathExtensions::WrapAngleTo180(a.in), a.to180) << a.in;
    }
    // Adding 360 to such a small negative angle rounds to exactly 360 in float, which would fall
    // outside the range, so this edge needs its own check.
    EXPECT_LT(MathExtensions::WrapAngleTo360(-1e-6f), 360.0f);
    // One component that is not a number is enough.
    EXPECT_TRUE(MathExtensions::IsNaN({0.0f, std::nanf(""), 0.0f}));
    EXPECT_FALSE(MathExtensions::IsNaN({0.0f, 1.0f, 2.0f}));

    using kq::lib::VectorExtensions;
    // True moves the last component to the front, false moves the first to the back.
    EXPECT_EQ(VectorExtensions::Shift({1, 2, 3}, true), (engine::Vector3Int{3, 1, 2}));
    EXPECT_EQ(VectorExtensions::Shift({1, 2, 3}, false), (engine::Vector3Int{2, 3, 1}));
    const engine::Vector2 up = VectorExtensions::Rotate({0.0f, 1.0f}, 90.0f);  // clockwise: up turns right
    // Compared with a tolerance because the sine and cosine of 90 degrees are not exact in
    // floating point.
    EXPECT_NEAR(up.x, 1.0f, 1e-6f);
    EXPECT_NEAR(up.y, 0.0f, 1e-6f);
}

// First draws per seed, from tests/foundation/subtractive_random_reference.py, an independent
// implementation written from the algorithm's description.
TEST(SubtractiveRandom, FirstDrawsMatchTheReferenceComputation) {
    struct Case { int seed; int next[5]; int draws0to100[5]; };
    // INT_MIN has no positive counterpart in an int and gives the same draws as 2147483647. Seed 0
    // agrees with these two except in the third draw, so that draw tells the seeds apart.
    const Case cases[] = {
        {0, {1559595546, 1755192844, 1649316166, 1198642031, 442452829}, {72, 81, 76, 55, 20}},
        {1, {534011718, 237820880, 1002897798, 1657007234, 1412011072}, {24, 11, 46, 77, 65}},
        {42, {1434747710, 302596119, 269548474, 1122627734, 361709742}, {66, 14, 12, 52, 16}},
        {12345, {143337951, 150666398, 1663795458, 1097663221, 1712597933}, {6, 7, 77, 51, 79}},
        {-7, {822959691, 1871007331, 1419354884, 112231158, 786909589}, {38, 87, 66, 5, 36}},
        {2147483647, {1559595546, 1755192844, 1649316172, 1198642031, 442452829}, {72, 81, 76, 55, 20}},
        {INT_MIN, {1559595546, 1755192844, 1649316172, 1198642031, 442452829}, {72, 81, 76, 55, 20}},
    };
    for (const auto& c : cases) {
        // Two generators with the same seed let both forms be read from the same draw. For seed 42
        // the first raw draw 1434747710 is about 0.668 of the int range, which gives 66 between 0
        // and 100.
        kq::lib::SubtractiveRandom raw(c.seed), ranged(c.seed);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(raw.Next(), c.next[i]) << "seed " << c.seed << " draw " << i;
            EXPECT_EQ(ranged.Next(0, 100), c.draws0to100[i]) << "seed " << c.seed << " draw " << i;
        }
    }
    // The upper bound is exclusive for integers and doubles alike. Both kinds of draw are mixed on
    // one generator to cover them in any position of its sequence.
    kq::lib::SubtractiveRandom r(3);
    for (int i = 0; i < 1000; ++i) {
        const int v = r.Next(-5, 5);
        EXPECT_TRUE(v >= -5 && v < 5) << v;
        const double d = r.NextDouble();
        EXPECT_TRUE(d >= 0.0 && d < 1.0) << d;
    }
    // An empty range is allowed and returns its bound.
    EXPECT_EQ(r.Next(4, 4), 4);
}

TEST(RandomExtensions, ShuffleGivesOneOrderPerSeed) {
    struct Case { int seed; std::vector<int> order; };
    const Case cases[] = {
        {42, {9, 0, 4, 2, 5, 7, 3, 8, 1, 6}},  // from the reference script
        {7, {4, 1, 8, 6, 9, 2, 0, 5, 7, 3}},
    };
    for (const auto& c : cases) {
        // The second run starts from a fresh generator and a fresh list, so an order depending on
        // anything left over from the first run would fail.
        for (int run = 0; run < 2; ++run) {
            std::vector<int> list{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
            kq::lib::SubtractiveRandom random(c.seed);
            kq::lib::RandomExtensions::Shuffle(list, &random);
            EXPECT_EQ(list, c.order) << "seed " << c.seed;
        }
    }
    std::vector<int> shared{1, 2, 3, 4, 5, 6};
    // No generator is passed, so the order cannot be predicted. Sorting afterwards checks only
    // that no element was lost or doubled.
    kq::lib::RandomExtensions::Shuffle(shared);
    std::sort(shared.begin(), shared.end());
    EXPECT_EQ(shared, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    std::vector<int> one{1};
    kq::lib::RandomExtensions::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{1});
}

TEST(Enums, ConversionsAndSocialAvailability) {
    using kq::lib::utils::enums::Extensions;
    using kq::lib::utils::enums::NetworkState;
    using kq::lib::utils::enums::Rotation;
    // Carrier data maps to cellular and a local network to WiFi.
    EXPECT_EQ(Extensions::ToNetworkState(engine::NetworkReachability::ReachableViaCarrierDataNetwork), NetworkState::Cellular);
    EXPECT_EQ(Extensions::ToNetworkState(engine::NetworkReachability::ReachableViaLocalAreaNetwork), NetworkState::WiFi);
    EXPECT_EQ(Extensions::ToNetworkState(engine::NetworkReachability::NotReachable), NetworkState::Offline);
    // Reverse is tried with the short and the long names of the directions, and a rotation of none
    // stays none.
    EXPECT_EQ(Extensions::Reverse(Rotation::CW), Rotation::CCW);
    EXPECT_EQ(Extensions::Reverse(Rotation::CounterClockwise), Rotation::Clockwise);
    EXPECT_EQ(Extensions::Reverse(Rotation::None), Rotation::None);
    using kq::lib::enums::AgeGroupType;
    // An unknown age group is allowed social features. Of the three groups tried, A alone is
    // refused.
    EXPECT_TRUE(kq::lib::enums::Extensions::IsSocialAvailable(AgeGroupType::Unknown));
    EXPECT_FALSE(kq::lib::enums::Extensions::IsSocialAvailable(AgeGroupType::A));
    EXPECT_TRUE(kq::lib::enums::Extensions::IsSocialAvailable(AgeGroupType::B));
}

}  // namespace
