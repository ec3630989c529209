/*
 * Pins down the text DebugHelper and StringHelper produce for numbers, enums and a user-defined
 * struct: the first writes a bracketed, comma-separated list, the second ends each element with a
 * line break. The types at the top supply the formatting hooks, an EnumNameTrait specialization
 * that names Color values and a FormatValue overload that renders a Cell.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text/DebugHelper.hpp"
#include "foundation/text/StringHelper.hpp"

namespace helpers_test {
enum class Color { Red = 1, Blue = 2 };
struct Cell {
    int col = 0, row = 0;
};
std::string FormatValue(const Cell& c) { return "(" + std::to_string(c.col) + "," + std::to_string(c.row) + ")"; }
}  // namespace helpers_test

// An empty name marks a value that has no enumerator. The 9 cast to Color below gets one, and the
// list then shows the number instead.
template <>
struct kq::lib::EnumNameTrait<helpers_test::Color> {
    static std::string_view Name(helpers_test::Color c) {
        return c == helpers_test::Color::Red ? "Red" : c == helpers_test::Color::Blue ? "Blue" : "";
    }
};

namespace {

using kq::lib::DebugHelper;
using kq::lib::StringHelper;
using helpers_test::Cell;
using helpers_test::Color;

TEST(DebugHelperTest, ArrayToString) {
    const std::vector<int> ints{1, -2, 3};
    const std::vector<Color> colors{Color::Blue, Color::Red, static_cast<Color>(9)};
    const std::vector<Cell> cells{{1, 2}, {3, 4}};
    const std::vector<int> empty;
    // A null pointer gives the same text as an empty list, while a pointer to a list prints its
    // elements.
    const std::vector<int>* missing = nullptr;
    EXPECT_EQ(DebugHelper::ArrayToString(ints), "[1, -2, 3]");
    EXPECT_EQ(DebugHelper::ArrayToString(colors), "[Blue, Red, 9]");
    EXPECT_EQ(DebugHelper::ArrayToString(cells), "[(1,2), (3,4)]");
    EXPECT_EQ(DebugHelper::ArrayToString(empty), "[]");
    EXPECT_EQ(DebugHelper::ArrayToString(missing), "[]");
    EXPECT_EQ(DebugHelper::ArrayToString(&ints), "[1, -2, 3]");
}

TEST(StringHelperTest, EnumerableToStringEndsEveryElementWithALineBreak) {
    EXPECT_EQ(StringHelper::EnumerableToString(std::vector<std::string>{"a", "b"}), "a\nb\n");
    EXPECT_EQ(StringHelper::EnumerableToString(std::vector<Color>{Color::Red}), "Red\n");
    EXPECT_EQ(StringHelper::EnumerableToString(std::vector<double>{0.5, 2.0}), "0.5\n2\n");
    EXPECT_EQ(StringHelper::EnumerableToString(std::vector<int>{}), "");
}

}  // namespace
