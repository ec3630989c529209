/*
 * Checks the two-way mapping between enum values and their names, for an enum at namespace scope
 * and for one nested in a class. The macros supply the names, and EnumNames looks them up in
 * either direction.
 */
#include <gtest/gtest.h>

#include "platform/engine/EnumNames.hpp"

namespace sample {
// Negative and with gaps, so a value cannot serve as an index into the names.
enum class Shade { Random = -1, None = 0, Red = 1, Rainbow = 7 };
QB_ENUM_NAMES(Shade, Random, None, Red, Rainbow)

struct Holder {
    enum class Mode { Off, On };
    QB_ENUM_NAMES_IN_CLASS(Mode, Off, On)
};
}  // namespace sample

namespace {

using engine::EnumNames;
using sample::Shade;

TEST(EnumNames, MapsNamesAndValuesInDeclarationOrder) {
    struct Case {
        Shade value;
        std::string_view name;
    };
    const Case cases[] = {{Shade::Random, "Random"}, {Shade::None, "None"}, {Shade::Red, "Red"},
                          {Shade::Rainbow, "Rainbow"}};
    ASSERT_EQ(EnumNames<Shade>::Count(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(EnumNames<Shade>::Values()[i], cases[i].value);
        EXPECT_EQ(EnumNames<Shade>::Name(cases[i].value), cases[i].name);
        EXPECT_EQ(EnumNames<Shade>::Parse(cases[i].name), cases[i].value);
    }
}

TEST(EnumNames, UnknownNamesAndValuesGiveNothing) {
    // 3 lies in the gap between Red = 1 and Rainbow = 7, so it has no name.
    EXPECT_EQ(EnumNames<Shade>::Name(static_cast<Shade>(3)), "");
    // Parsing is case-sensitive: only "Red" matches.
    EXPECT_EQ(EnumNames<Shade>::Parse("red"), std::nullopt);
    EXPECT_EQ(EnumNames<Shade>::Parse(""), std::nullopt);
    // Being a static_assert, this also proves that the lookup works at compile time.
    static_assert(EnumNames<sample::Holder::Mode>::Name(sample::Holder::Mode::On) == "On");
    static_assert(engine::NamedEnum<Shade>);
    static_assert(!engine::NamedEnum<engine::EnumEntry<Shade>>);
}

}  // namespace
