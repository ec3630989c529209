// The character collection stand-in answers from a character table: the character for a level's
// colours (the first table entry with one of them, else 14) and each character's model entry.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "apps/standins/MetaStandIns.hpp"

namespace {

using kq::lib::rack::BubbleColor;
using kq::qb::bubbleshooter::GrulkCharacter;
using kq::standins::GrulkCharacterTable;
using kq::standins::GrulksCollectionService;

// Lets the tables and expectations below use plain numbers for the enum values.
GrulkCharacter Character(int n) { return static_cast<GrulkCharacter>(n); }
BubbleColor Colour(int n) { return static_cast<BubbleColor>(n); }

// Three entries; the first and the third share colour 2.
GrulkCharacterTable SmallTable() {
    GrulkCharacterTable table;
    table.grulks = {{4, "GrulkModel_04", {}, Colour(2)}, {5, "GrulkModel_05", {}, Colour(3)}, {6, "GrulkModel_06", {}, Colour(2)}};
    return table;
}

TEST(CollectionStandIn, TheCharacterForALevelsColoursIsTheFirstTableEntryOfOneOfThem) {
    struct Case {
        const char* what;
        std::vector<int> colours;
        int expected;
    };
    // For {3, 2} the search walks the table, not the list: entry 4 has colour 2, which is in the
    // list, so it wins before entry 5 with colour 3 is reached. An empty list matches no entry and
    // falls back to 14.
    const std::vector<Case> cases = {
        {"one colour", {3}, 5},
        {"two entries of the colour: the first", {2}, 4},
        {"the table's order, not the colours'", {3, 2}, 4},
        {"no entry of the colours", {1, 5}, 14},
        {"no colours", {}, 14},
    };
    GrulksCollectionService collection;
    collection.SetCharacterTable([] { return std::optional<GrulkCharacterTable>(SmallTable()); });
    for (const Case& c : cases) {
        std::vector<BubbleColor> colours;
        for (int n : c.colours) colours.push_back(Colour(n));
        EXPECT_EQ(collection.GetAnyGrulkCharacterForColors(colours), Character(c.expected)) << c.what;
    }
    // No reader was ever set, and the answer is still the fallback character.
    GrulksCollectionService withoutTable;
    EXPECT_EQ(withoutTable.GetAnyGrulkCharacterForColors({Colour(2)}), Character(14)) << "no table";
}

TEST(CollectionStandIn, EntriesComeFromTheTableUnlessSetAndTheTableIsReadOnce) {
    int reads = 0;
    GrulksCollectionService collection;
    collection.SetCharacterTable([&reads] {
        ++reads;
        return std::optional<GrulkCharacterTable>(SmallTable());
    });
    const auto* entry = collection.GetGrulk(Character(6));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Character, Character(6));
    EXPECT_EQ(entry->Prefab, "GrulkModel_06");
    // Equal pointers mean the entry is kept inside the collection and not rebuilt for each call.
    EXPECT_EQ(collection.GetGrulk(Character(6)), entry) << "the same entry each time";
    EXPECT_EQ(collection.GetGrulk(Character(9)), nullptr) << "not in the table";
    // Character 5 is also in the table as "GrulkModel_05", so the next lookups show which source
    // is asked first.
    collection.SetGrulk({Character(5), 3, 10, "GrulkModel_Custom"});
    ASSERT_NE(collection.GetGrulk(Character(5)), nullptr);
    EXPECT_EQ(collection.GetGrulk(Character(5))->Prefab, "GrulkModel_Custom") << "a set entry wins";
    // The colour lookup needs the table too. Calling it before the count is checked proves that
    // both kinds of lookup share one read.
    collection.GetAnyGrulkCharacterForColors({Colour(3)});
    EXPECT_EQ(reads, 1);

    // A table that cannot be read yet is asked again later.
    int attempts = 0;
    GrulksCollectionService late;
    // The return type is spelled out because the two returns have different types, which a lambda
    // cannot deduce.
    late.SetCharacterTable([&attempts]() -> std::optional<GrulkCharacterTable> {
        if (++attempts == 1) return std::nullopt;
        return SmallTable();
    });
    // Uses up the failing first attempt. The null answer must not be remembered, or the next call
    // could not find the entry.
    EXPECT_EQ(late.GetGrulk(Character(4)), nullptr);
    ASSERT_NE(late.GetGrulk(Character(4)), nullptr);
    EXPECT_EQ(late.GetGrulk(Character(4))->Prefab, "GrulkModel_04");
}

}  // namespace
