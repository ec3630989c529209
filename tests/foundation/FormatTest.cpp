/*
 * Checks a positional text formatter by running a table of calls and comparing both the returned
 * text and the number of errors logged. The demo types supply different ways for an argument to
 * get its text: a name trait, the engine's enum macro, a bare number and a custom function. A
 * malformed pattern doesn't throw; it logs one error and comes back unformatted. The last tests
 * check the error's wording and the conversion of single values.
 */
#include "foundation/text/Format.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "platform/engine/Log.hpp"

namespace demo {
// Pear is 3 rather than 1, so the D2 case giving 03 proves that the declared value is printed and
// not the position.
enum class Fruit { Apple = 0, Pear = 3 };
enum class Bubble { Red = 1, Rainbow = 7 };
// Supplies the names for Bubble. A value without an enumerator falls back to its number, so
// casting 2 prints 2.
QB_ENUM_NAMES(Bubble, Red, Rainbow)
enum class Unnamed : std::uint8_t { A = 7 };
struct Point {
    int x = 0, y = 0;
};
// Lives in the same namespace as Point so that argument-dependent lookup can find it from the
// formatter.
std::string FormatValue(const Point& p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }
}  // namespace demo

// A specialisation has to be declared in an enclosing namespace and before the first use that
// needs it, so it stands here, ahead of the anonymous namespace and the tests.
template <>
struct kq::lib::EnumNameTrait<demo::Fruit> {
    static std::string_view Name(demo::Fruit f) {
        switch (f) {
            case demo::Fruit::Apple: return "Apple";
            case demo::Fruit::Pear: return "Pear";
        }
        // Reached only for a value that matches no enumerator.
        return "";
    }
};

namespace {

using kq::lib::Format;

struct FormatCase {
    const char* what;
    // Deferred so that the log sink exists before the formatter runs, and so that rows with
    // different argument types fit in one table.
    std::function<std::string()> run;
    // For a malformed row this is the whole pattern, including items that could have been filled:
    // "{0} {1}" with one argument stays as it is and does not become "1 {1}".
    std::string expected;
    bool logsError = false;
};

// Doubles print the shortest digits that read back to the same value, so 0.1 + 0.2 shows 17
// decimals, while 0.1f is judged as a float and prints 0.1. Size picks the notation:
// 123456789012345 stays plain but 1e15 becomes 1E+15, and 0.0001 stays plain but 1.5e-7 becomes
// 1.5E-07.
TEST(FormatTest, CaseTable) {
    // Rounding works on the stored binary value, with ties going away from zero. 0.125 is exact,
    // so F2 gives 0.13, but 2.675 is stored slightly below the tie and gives 2.67. A result that
    // rounds to zero loses its minus sign. X follows the argument's width: int -1 gives eight
    // digits and short -2 gives FFFE. Doubled braces are literals, so "{{{0}}}" with 5 reads as an
    // open brace, the item and a close brace.
    const FormatCase cases[] = {
        // default forms
        {"int", [] { return Format("{0}", 13); }, "13"},
        {"negative int64 min", [] { return Format("{0}", std::numeric_limits<std::int64_t>::min()); },
         "-9223372036854775808"},
        {"unsigned max", [] { return Format("{0}", std::numeric_limits<std::uint64_t>::max()); },
         "18446744073709551615"},
        {"double integral", [] { return Format("{0}", 13.0); }, "13"},
        {"double", [] { return Format("{0}", 12.5); }, "12.5"},
        {"double fraction", [] { return Format("{0}", 0.5625); }, "0.5625"},
        {"double shortest round trip", [] { return Format("{0}", 0.1 + 0.2); }, "0.30000000000000004"},
        {"float shortest as float", [] { return Format("{0}", 0.1f); }, "0.1"},
        {"negative double", [] { return Format("{0}", -2.25); }, "-2.25"},
        {"large double plain", [] { return Format("{0}", 123456789012345.0); }, "123456789012345"},
        {"1e15 scientific", [] { return Format("{0}", 1e15); }, "1E+15"},
        {"small scientific", [] { return Format("{0}", 1.5e-7); }, "1.5E-07"},
        {"small plain", [] { return Format("{0}", 0.0001); }, "0.0001"},
        {"nan", [] { return Format("{0}", std::numeric_limits<double>::quiet_NaN()); }, "NaN"},
        {"bool", [] { return Format("{0}/{1}", true, false); }, "True/False"},
        {"named enum", [] { return Format("{0}", demo::Fruit::Pear); }, "Pear"},
        {"enum declared with engine names", [] { return Format("{0}/{1}", demo::Bubble::Rainbow, static_cast<demo::Bubble>(2)); },
         "Rainbow/2"},
        {"unnamed enum prints its value", [] { return Format("{0}", demo::Unnamed::A); }, "7"},
        {"enum D", [] { return Format("{0:D2}", demo::Fruit::Pear); }, "03"},
        {"strings", [] { return Format("{0}{1}{2}", "a", std::string("b"), std::string_view("c")); }, "abc"},
        {"char", [] { return Format("[{0}]", 'x'); }, "[x]"},
        {"FormatValue", [] { return Format("at {0}", demo::Point{1, -2}); }, "at (1, -2)"},
        // composition
        {"reorder and repeat", [] { return Format("{1}{0}{1}", "a", "b"); }, "bab"},
        {"escaped braces", [] { return Format("{{{0}}} }}{{", 5); }, "{5} }{"},
        {"no items", [] { return Format("plain"); }, "plain"},
        {"duration", [] { return Format("{0}d {1}h", 1, 0); }, "1d 0h"},
        {"unused argument", [] { return Format("{0}s", 59, 3); }, "59s"},
        // alignment
        {"right align", [] { return Format("[{0,5}]", 42); }, "[   42]"},
        {"left align", [] { return Format("[{0,-5}]", 42); }, "[42   ]"},
        {"align with format", [] { return Format("[{0,8:F2}]", 3.14159); }, "[    3.14]"},
        {"align shorter than text", [] { return Format("[{0,2}]", "long"); }, "[long]"},
        {"spaces in item", [] { return Format("[{0 , 3}]", 1); }, "[  1]"},
        // F
        {"F1", [] { return Format("{0:F1}", 12.25); }, "12.3"},
        {"F default 2", [] { return Format("{0:F}", 2.0); }, "2.00"},
        {"F0 half away from zero", [] { return Format("{0:F0}/{1:F0}", 2.5, -2.5); }, "3/-3"},
        {"F2 exact value below half", [] { return Format("{0:F2}", 2.675); }, "2.67"},
        {"F2 exact tie", [] { return Format("{0:F2}", 0.125); }, "0.13"},
        {"F carries", [] { return Format("{0:F1}", 9.96); }, "10.0"},
        {"F on int", [] { return Format("{0:F1}", 7); }, "7.0"},
        {"F tiny negative has no sign", [] { return Format("{0:F2}", -0.001); }, "0.00"},
        {"F lower case", [] { return Format("{0:f3}", 1.0f); }, "1.000"},
        // N
        {"N0", [] { return Format("{0:N0}", 1234567); }, "1,234,567"},
        {"N default", [] { return Format("{0:N}", -1234.5); }, "-1,234.50"},
        {"N small", [] { return Format("{0:N1}", 999.95); }, "1,000.0"},
        // D and X
        {"D3", [] { return Format("{0:D3}", 7); }, "007"},
        {"D negative", [] { return Format("{0:D3}", -7); }, "-007"},
        {"D without precision", [] { return Format("{0:D}", 1234); }, "1234"},
        {"X8", [] { return Format("{0:X8}", 255); }, "000000FF"},
        {"x lower", [] { return Format("{0:x}", 48879); }, "beef"},
        {"X negative int is 32-bit", [] { return Format("{0:X}", -1); }, "FFFFFFFF"},
        {"X negative short", [] { return Format("{0:X}", static_cast<short>(-2)); }, "FFFE"},
        // formats that strings and bools ignore
        {"format on string ignored", [] { return Format("{0:F2}", "abc"); }, "abc"},
        // malformed: logged, pattern returned
        {"missing argument", [] { return Format("{0} {1}", 1); }, "{0} {1}", true},
        {"no arguments", [] { return Format("{0}m"); }, "{0}m", true},
        {"unclosed item", [] { return Format("value {0", 1); }, "value {0", true},
        {"lone close brace", [] { return Format("a } b", 1); }, "a } b", true},
        {"lone open brace", [] { return Format("a { b", 1); }, "a { b", true},
        {"empty item", [] { return Format("{}", 1); }, "{}", true},
        {"negative index", [] { return Format("{-1}", 1); }, "{-1}", true},
        {"letter index", [] { return Format("{a}", 1); }, "{a}", true},
        {"bad alignment", [] { return Format("{0,}", 1); }, "{0,}", true},
        {"unknown format", [] { return Format("{0:Q2}", 1); }, "{0:Q2}", true},
        {"bad precision", [] { return Format("{0:F2x}", 1.0); }, "{0:F2x}", true},
        {"D on a double", [] { return Format("{0:D2}", 1.5); }, "{0:D2}", true},
        {"X on a double", [] { return Format("{0:X}", 1.5); }, "{0:X}", true},
        {"huge index", [] { return Format("{99999999999}", 1); }, "{99999999999}", true},
    };
    for (const auto& c : cases) {
        // Adds the row's name to a failure message, since all rows share the same two checks.
        SCOPED_TRACE(c.what);
        engine::CaptureLogSink log;
        EXPECT_EQ(c.run(), c.expected);
        // An exact count catches a stray error on a valid pattern as well as a malformed one
        // reported twice.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.logsError ? 1u : 0u);
    }
}

TEST(FormatTest, ErrorNamesThePattern) {
    engine::CaptureLogSink log;
    // The result is ignored. Item {1} has no argument, and the log must quote the full pattern so
    // that the failing call can be found.
    Format("{0}h {1}m", 3);
    EXPECT_TRUE(log.Contains("\"{0}h {1}m\"", engine::LogLevel::Error));
}

TEST(FormatTest, ToTextIsTheDefaultForm) {
    // The same text that a plain {0} gives in the table, here without a pattern, for a number, a
    // named enum and a type with its own FormatValue.
    EXPECT_EQ(kq::lib::ToText(0.5625), "0.5625");
    EXPECT_EQ(kq::lib::ToText(demo::Fruit::Apple), "Apple");
    EXPECT_EQ(kq::lib::ToText(demo::Point{3, 4}), "(3, 4)");
}

}  // namespace
