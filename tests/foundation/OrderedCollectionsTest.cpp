/*
 * Checks that OrderedSet and OrderedMap iterate in insertion order through adds, replacements,
 * removals and copies. The Joined helpers turn a container into a string by iterating it, so one
 * string comparison checks both content and order. The last test covers AddRange on an OrderedSet
 * and on a std::set.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "foundation/collections/OrderedMap.hpp"
#include "foundation/collections/OrderedSet.hpp"
#include "foundation/extensionmethods/Extensions.hpp"

namespace {

using kq::lib::OrderedMap;
using kq::lib::OrderedSet;

// Puts no separator between values, so the tests use values of one letter.
std::string Joined(const OrderedSet<std::string>& set) {
    std::string out;
    for (const auto& v : set) out += v;
    return out;
}

// Writes key, value and a space for each entry, so expected strings end with a space, as in "z4 a2
// ".
std::string Joined(const OrderedMap<std::string, int>& map) {
    std::string out;
    for (const auto& [k, v] : map) out += k + std::to_string(v) + " ";
    return out;
}

// Operations as text: "+x" adds x, "-x" removes x; the answers are recorded as 1/0.
struct SetCase {
    const char* what;
    std::vector<std::string> ops;
    std::string order;
    // One digit per operation, in order. For "+a", "+b", "+a" it is "110", because the second add
    // of a finds it present.
    std::string answers;
};

TEST(OrderedSetTest, KeepsInsertionOrder) {
    const SetCase cases[] = {
        {"insertion order, not hash order", {"+z", "+a", "+m"}, "zam", "111"},
        {"present value keeps its place", {"+a", "+b", "+a"}, "ab", "110"},
        {"erase keeps the rest in order", {"+a", "+b", "+c", "+d", "-b"}, "acd", "11111"},
        {"re-added value goes to the end", {"+a", "+b", "+c", "-a", "+a"}, "bca", "11111"},
        {"erase of absent value", {"+a", "-q"}, "a", "10"},
        {"erase first and last", {"+a", "+b", "+c", "-a", "-c", "+d"}, "bd", "111111"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OrderedSet<std::string> set;
        std::string answers;
        for (const auto& op : c.ops) {
            const auto value = op.substr(1);
            // Add answers true for a new value and Remove for a value that was present.
            answers += (op[0] == '+' ? set.Add(value) : set.Remove(value)) ? '1' : '0';
        }
        EXPECT_EQ(Joined(set), c.order);
        EXPECT_EQ(answers, c.answers);
        // The length of the order string equals the count because each value is one letter.
        EXPECT_EQ(set.Count(), c.order.size());
    }
}

TEST(OrderedSetTest, CopyIsIndependent) {
    OrderedSet<std::string> original{"a", "b", "c"};
    // Both sets change after the copy, so state shared in either direction would show up in the
    // other's order.
    OrderedSet<std::string> copy = original;
    EXPECT_TRUE(copy.Remove("b"));
    copy.Add("d");
    original.Remove("a");
    EXPECT_EQ(Joined(original), "bc");
    EXPECT_EQ(Joined(copy), "acd");
    EXPECT_TRUE(copy.Contains("a"));
    EXPECT_FALSE(copy.Contains("b"));
    original = copy;
    // Clearing the source after the assignment shows that the target holds its own values. The
    // removal below then shows that its lookup still works too.
    copy.Clear();
    EXPECT_EQ(Joined(original), "acd");
    EXPECT_TRUE(original.Remove("c"));
    EXPECT_EQ(Joined(original), "ad");
}

TEST(OrderedMapTest, KeepsInsertionOrderThroughReplaceAndErase) {
    OrderedMap<std::string, int> map;
    EXPECT_TRUE(map.TryAdd("z", 1));
    EXPECT_TRUE(map.TryAdd("a", 2));
    EXPECT_FALSE(map.TryAdd("z", 9));  // no change
    map.Set("m", 3);
    map.Set("z", 4);                   // replaced in place
    // The missing key starts at int's default 0, so the stored value is 5.
    map["n"] += 5;                     // added with a default value
    EXPECT_EQ(Joined(map), "z4 a2 m3 n5 ");
    EXPECT_TRUE(map.Remove("a"));
    EXPECT_FALSE(map.Remove("a"));
    // Removal gave up the old place, so a now goes behind n.
    map.Set("a", 6);
    EXPECT_EQ(Joined(map), "z4 m3 n5 a6 ");
    ASSERT_NE(map.Find("m"), nullptr);
    EXPECT_EQ(*map.Find("m"), 3);
    EXPECT_EQ(map.Find("q"), nullptr);
    EXPECT_TRUE(map.ContainsKey("n"));

    const auto copy = map;
    map.Remove("z");
    EXPECT_EQ(Joined(copy), "z4 m3 n5 a6 ");
    EXPECT_EQ(Joined(map), "m3 n5 a6 ");
}

TEST(ExtensionsTest, AddRangeAddsInOrderAndKeepsPresentOnes) {
    OrderedSet<std::string> set{"b"};
    const std::vector<std::string> range{"c", "b", "a", "c"};
    // Starting from b, the range appends c, skips b, appends a and skips the second c, which gives
    // "bca".
    kq::lib::extensionmethods::Extensions::AddRange(set, range);
    EXPECT_EQ(Joined(set), "bca");

    std::set<int> standard{1};
    kq::lib::extensionmethods::Extensions::AddRange(standard, std::vector<int>{3, 1, 2});
    EXPECT_EQ(standard, (std::set<int>{1, 2, 3}));
}

}  // namespace
