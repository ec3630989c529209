/*
 * Expands composite patterns such as "{0,-8:F1}" into text. FormatComposite copies literal
 * characters, folds doubled braces, and hands each item to FormatItem, which reads index,
 * alignment and format, then has FormatOne print the argument and pads the result. Fixed forms of
 * floating values go through an exact decimal expansion that is rounded as a digit string, while
 * default forms use the shortest round-trip digits. Failures travel as a PatternError from
 * FormatItem or the scan to the catch in FormatComposite, which logs them and returns the pattern.
 */
#include "foundation/text/Format.hpp"

#include <charconv>
#include <cctype>
#include <cmath>
#include <optional>

#include "platform/engine/Log.hpp"

namespace kq::lib {
namespace {

// These bounds apply to numbers written in the pattern. They keep index and alignment well inside
// int, and stop a pattern from asking for padding of unbounded length.
constexpr int kMaxIndex = 999999;
constexpr int kMaxAlignment = 9999;
constexpr int kMaxPrecision = 99;
// Digits after the point that hold any double exactly (the smallest subnormal needs 1074).
constexpr int kExactFractionDigits = 1075;

// The defaults describe an item without a format: type G and no precision. An absent precision
// differs from 0, because F and N then use 2 decimals while D and X add no leading zeros.
struct Spec {
    char type = 'G';  // upper-case letter; hex keeps its case in `hexLower`
    bool hexLower = false;
    std::optional<int> precision;
};

// A decimal magnitude: integer digits and fraction digits, without sign.
struct Decimal {
    // Holds at least one digit for finite values, "0" when the magnitude is below one, so a
    // rounded result can be printed without adding a leading zero.
    std::string integer;
    std::string fraction;
};

bool IsFloating(const FormatArg& a) {
    return a.kind == FormatArg::Kind::Float || a.kind == FormatArg::Kind::Double;
}
bool IsInteger(const FormatArg& a) {
    return a.kind == FormatArg::Kind::Signed || a.kind == FormatArg::Kind::Unsigned ||
           a.kind == FormatArg::Kind::Enum;
}
// signbit also reports true for -0.0, so callers that print a floating sign must deal with zero
// themselves, as Fixed does with its own zero test.
bool IsNegative(const FormatArg& a) {
    if (IsFloating(a)) return std::signbit(a.doubleValue);
    return (a.kind == FormatArg::Kind::Signed || a.kind == FormatArg::Kind::Enum) && a.signedValue < 0;
}

// The negation happens in unsigned arithmetic, because the smallest int64 has no positive
// counterpart and negating it as signed would overflow. For -5 the complement is 4, and adding 1
// gives 5.
std::uint64_t Magnitude(const FormatArg& a) {
    if (a.kind == FormatArg::Kind::Unsigned) return a.unsignedValue;
    const auto v = a.signedValue;
    return v < 0 ? ~static_cast<std::uint64_t>(v) + 1 : static_cast<std::uint64_t>(v);
}

// The buffer fits the two bases used here: a 64-bit value needs at most 20 decimal or 16 hex
// digits. Base 2 would need up to 64 characters and would not fit.
std::string UnsignedDigits(std::uint64_t value, int base = 10) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, base);
    return std::string(buffer, result.ptr);
}

// The exact decimal expansion of |value|.
Decimal ExactDecimal(double value) {
    // One buffer per thread avoids allocating this much on each call. The largest double has 309
    // integer digits, so 400 leaves room for them and the point. The digits are copied into the
    // Decimal before returning, so the next call may overwrite the buffer.
    static thread_local std::string buffer(400 + kExactFractionDigits, '\0');
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                      std::chars_format::fixed, kExactFractionDigits);
    const std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
    const auto point = text.find('.');
    Decimal d;
    d.integer = std::string(text.substr(0, point));
    d.fraction = point == std::string_view::npos ? std::string() : std::string(text.substr(point + 1));
    return d;
}

// Keeps `digits` fraction digits, rounding half away from zero.
Decimal Round(Decimal d, int digits) {
    const auto keep = static_cast<std::size_t>(digits);
    // The first dropped digit alone decides, which is correct only because the expansion is exact.
    // 0.125 to two digits sees '5' and becomes 0.13, while 2.675 is stored slightly below that
    // value, sees '4' and becomes 2.67.
    const bool up = d.fraction.size() > keep && d.fraction[keep] >= '5';
    d.fraction.resize(keep, '0');
    if (!up) return d;
    // Integer and fraction are joined so that a carry can cross the point. 9.99 to one digit gives
    // "99", the trailing nines turn to "00", and a leading '1' makes "100".
    std::string all = d.integer + d.fraction;
    int i = static_cast<int>(all.size()) - 1;
    for (; i >= 0 && all[static_cast<std::size_t>(i)] == '9'; --i) all[static_cast<std::size_t>(i)] = '0';
    if (i < 0) {
        all.insert(all.begin(), '1');
    } else {
        ++all[static_cast<std::size_t>(i)];
    }
    // Measured from the end, after a possible inserted digit: "100" with one fraction digit splits
    // into "10" and "0".
    const auto integerLength = all.size() - keep;
    return {all.substr(0, integerLength), all.substr(integerLength)};
}

// A comma goes before a digit when the count of digits from it to the end is a multiple of three:
// "1234567" gets them with 6 and 3 digits left, giving "1,234,567".
std::string Grouped(const std::string& integer) {
    std::string out;
    const auto n = integer.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += integer[i];
    }
    return out;
}

// F and N: fixed-point with `digits` decimals; the sign is kept only when a digit is not zero.
std::string Fixed(const FormatArg& a, int digits, bool grouped) {
    // Integers need no rounding. Their fraction starts empty and the resize below fills it with
    // zeros, so 7 under F2 gives "7.00".
    Decimal d = IsFloating(a) ? Round(ExactDecimal(a.doubleValue), digits) : Decimal{UnsignedDigits(Magnitude(a)), ""};
    d.fraction.resize(static_cast<std::size_t>(digits), '0');
    // Tested on the rounded digits, not on the value, so -0.001 under F2 prints "0.00" and not
    // "-0.00".
    const bool zero = d.integer.find_first_not_of('0') == std::string::npos &&
                      d.fraction.find_first_not_of('0') == std::string::npos;
    std::string out = (IsNegative(a) && !zero) ? "-" : "";
    out += grouped ? Grouped(d.integer) : d.integer;
    if (digits > 0) out += "." + d.fraction;
    return out;
}

// The shortest text that reads back to the same value, laid out as the invariant culture does.
std::string ShortestFloating(const FormatArg& a) {
    const double v = a.doubleValue;
    // These values must leave before the digit handling below, which relies on finding an 'e' and
    // an exponent. Negative zero compares equal to 0.0 and prints "0".
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    if (v == 0.0) return "0";
    char buffer[64];
    // A float is converted from floatValue, since its shortest form depends on the type: 0.1f
    // gives "0.1", but widened to double it would need many more digits.
    const auto result = a.kind == FormatArg::Kind::Float
                            ? std::to_chars(buffer, buffer + sizeof buffer, std::fabs(a.floatValue),
                                            std::chars_format::scientific)
                            : std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v), std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const auto e = text.find('e');
    // Scientific output is split into bare digits and a power of ten, so that 12.5, written
    // "1.25e+01", becomes "125" with exponent 1.
    std::string digits;
    for (char c : text.substr(0, e)) {
        if (c != '.') digits += c;
    }
    int exponent = 0;
    // from_chars does not accept a plus sign, so the sign is skipped here and applied on the next
    // line.
    std::from_chars(text.data() + e + 2, text.data() + text.size(), exponent);  // after "e+" or "e-"
    if (text[e + 1] == '-') exponent = -exponent;

    std::string out = v < 0 ? "-" : "";
    // The exponent is padded to at least two digits: 1.5e-7 prints as "1.5E-07". The limit is
    // exclusive at the low end, so 0.00001, with exponent -5, still takes the plain form below.
    if (exponent >= 15 || exponent < -5) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        const auto magnitude = UnsignedDigits(static_cast<std::uint64_t>(std::abs(exponent)));
        out += std::string(exponent < 0 ? "E-" : "E+") + (magnitude.size() < 2 ? "0" : "") + magnitude;
    } else if (exponent < 0) {
        out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else if (static_cast<std::size_t>(exponent) + 1 >= digits.size()) {
        // The digits end at or before the units place, and zeros fill the gap: 1200 has digits
        // "12" and exponent 3, so two zeros follow.
        out += digits + std::string(static_cast<std::size_t>(exponent) + 1 - digits.size(), '0');
    } else {
        // The point falls inside the digits, after exponent + 1 of them: "125" with exponent 1
        // becomes "12.5".
        const auto point = static_cast<std::size_t>(exponent) + 1;
        out += digits.substr(0, point) + "." + digits.substr(point);
    }
    return out;
}

std::string DefaultText(const FormatArg& a) {
    switch (a.kind) {
        case FormatArg::Kind::Signed:
        case FormatArg::Kind::Unsigned:
            return (IsNegative(a) ? "-" : "") + UnsignedDigits(Magnitude(a));
        case FormatArg::Kind::Float:
        case FormatArg::Kind::Double:
            return ShortestFloating(a);
        case FormatArg::Kind::Bool:
            return a.unsignedValue != 0 ? "True" : "False";
        case FormatArg::Kind::Enum:
            return a.text.empty() ? (IsNegative(a) ? "-" : "") + UnsignedDigits(Magnitude(a)) : std::string(a.text);
        case FormatArg::Kind::Text:
            return std::string(a.text);
    }
    return {};
}

// One argument under a format; none when the format does not apply to the argument.
std::optional<std::string> FormatOne(const FormatArg& a, const Spec& spec) {
    // Texts and bools print in their default form under any format that ParseSpec accepts, so
    // "{0:F1}" on a bool still gives "True" and is no error.
    if (a.kind == FormatArg::Kind::Text || a.kind == FormatArg::Kind::Bool) return DefaultText(a);
    switch (spec.type) {
        case 'G':
            return DefaultText(a);
        case 'F':
        case 'N':
            // Enums keep their default form under F and N. Their number is reached through D or X.
            if (a.kind == FormatArg::Kind::Enum) return DefaultText(a);
            return Fixed(a, spec.precision.value_or(2), spec.type == 'N');
        // The precision is a minimum digit count that leaves out the sign: -5 under D3 prints
        // "-005".
        case 'D': {
            if (!IsInteger(a)) return std::nullopt;
            std::string digits = UnsignedDigits(Magnitude(a));
            const auto width = static_cast<std::size_t>(spec.precision.value_or(0));
            if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
            return (IsNegative(a) ? "-" : "") + digits;
        }
        case 'X': {
            if (!IsInteger(a)) return std::nullopt;
            // Negative values print as their two's complement in the argument's own width.
            std::uint64_t bits = a.kind == FormatArg::Kind::Unsigned ? a.unsignedValue
                                                                     : static_cast<std::uint64_t>(a.signedValue);
            // Sign extension fills all 64 bits, so the mask cuts back to the argument's width: an
            // 8-bit -1 becomes FF. Eight-byte values skip it because a shift by 64 is undefined.
            if (a.bytes < 8) bits &= (std::uint64_t{1} << (8 * a.bytes)) - 1;
            std::string digits = UnsignedDigits(bits, 16);
            const auto width = static_cast<std::size_t>(spec.precision.value_or(0));
            if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
            // to_chars writes hex letters in lower case, so only the upper-case form needs a
            // conversion.
            if (!spec.hexLower) {
                for (char& c : digits) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
            return digits;
        }
        default:
            return std::nullopt;
    }
}

// Takes the text after the colon: one letter in either case, then an optional precision. An empty
// text, as in "{0:}", means the default form.
std::optional<Spec> ParseSpec(std::string_view text) {
    Spec spec;
    if (text.empty()) return spec;
    const char letter = text[0];
    spec.type = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    spec.hexLower = letter == 'x';
    if (spec.type != 'G' && spec.type != 'F' && spec.type != 'N' && spec.type != 'D' && spec.type != 'X') {
        return std::nullopt;
    }
    const auto digits = text.substr(1);
    if (digits.empty()) return spec;
    int precision = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), precision);
    // The number must use up the whole rest, so "F1a" is rejected instead of being read as F1.
    if (ec != std::errc() || ptr != digits.data() + digits.size() || precision > kMaxPrecision) return std::nullopt;
    spec.precision = precision;
    return spec;
}

// Carries the reason out of the nested parsing. FormatComposite catches it, so it does not reach
// callers.
class PatternError {
public:
    explicit PatternError(std::string reason) : reason(std::move(reason)) {}
    std::string reason;
};

// Reads a non-negative number of at most `max`; none when no digit is there.
std::optional<int> ReadNumber(std::string_view s, std::size_t& i, int max) {
    // Also gives none when the number exceeds `max`. The test after each digit stops long digit
    // runs before they can overflow.
    const std::size_t start = i;
    long long value = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        value = value * 10 + (s[i] - '0');
        if (value > max) return std::nullopt;
        ++i;
    }
    if (i == start) return std::nullopt;
    return static_cast<int>(value);
}

void SkipSpaces(std::string_view s, std::size_t& i) {
    while (i < s.size() && s[i] == ' ') ++i;
}

// Formats the item that starts after the "{" at `i`; leaves `i` after its "}".
std::string FormatItem(std::string_view s, std::size_t& i, std::span<const FormatArg> args) {
    // Spaces are skipped around the index and the alignment, so "{ 0 , -8 }" is valid. After the
    // colon they belong to the format, so "{0:F1 }" is an error.
    SkipSpaces(s, i);
    const auto index = ReadNumber(s, i, kMaxIndex);
    if (!index) throw PatternError("a format item lacks a valid index");
    SkipSpaces(s, i);
    int alignment = 0;
    if (i < s.size() && s[i] == ',') {
        ++i;
        SkipSpaces(s, i);
        const bool left = i < s.size() && s[i] == '-';
        if (left) ++i;
        const auto width = ReadNumber(s, i, kMaxAlignment);
        if (!width) throw PatternError("a format item has an invalid alignment");
        alignment = left ? -*width : *width;
        SkipSpaces(s, i);
    }
    Spec spec;
    if (i < s.size() && s[i] == ':') {
        // The format text stops at either brace. A "{" here makes the closing test below fail, as
        // braces cannot be escaped inside an item.
        const auto start = ++i;
        while (i < s.size() && s[i] != '}' && s[i] != '{') ++i;
        const auto parsed = ParseSpec(s.substr(start, i - start));
        if (!parsed) throw PatternError("unknown format \"" + std::string(s.substr(start, i - start)) + "\"");
        spec = *parsed;
    }
    if (i >= s.size() || s[i] != '}') throw PatternError("a format item is not closed");
    ++i;
    if (static_cast<std::size_t>(*index) >= args.size()) {
        throw PatternError("argument {" + std::to_string(*index) + "} is missing (" + std::to_string(args.size()) +
                           " given)");
    }
    auto text = FormatOne(args[static_cast<std::size_t>(*index)], spec);
    if (!text) throw PatternError("format of item {" + std::to_string(*index) + "} does not fit its argument");
    // Width counts chars of the string, that is bytes, so a multi-byte UTF-8 letter uses up more
    // than one column. Longer texts are kept whole. "ab" becomes "   ab" for 5 and "ab   " for -5.
    const auto width = static_cast<std::size_t>(std::abs(alignment));
    if (text->size() < width) {
        const std::string pad(width - text->size(), ' ');
        *text = alignment > 0 ? pad + *text : *text + pad;
    }
    return *std::move(text);
}

}  // namespace

std::string FormatComposite(std::string_view pattern, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    try {
        std::size_t i = 0;
        while (i < pattern.size()) {
            const char c = pattern[i];
            // Looks one character ahead, so "{{0}}" yields the literal "{0}". An item consumes its
            // own "}", which lets "{0}}}" print the argument followed by one "}".
            const bool doubled = i + 1 < pattern.size() && pattern[i + 1] == c;
            if (c == '{' && !doubled) {
                ++i;
                out += FormatItem(pattern, i, args);
            } else if (c == '}' && !doubled) {
                throw PatternError("a \"}\" has no matching \"{\"");
            } else {
                out += c;
                i += (c == '{' || c == '}') ? 2 : 1;
            }
        }
    } catch (const PatternError& error) {
        engine::Log::Error("Format: " + error.reason + " in pattern \"" + std::string(pattern) + "\"");
        // Text built so far is dropped, so one bad item leaves the whole pattern unexpanded.
        return std::string(pattern);
    }
    return out;
}

}  // namespace kq::lib
