#pragma once
// What the chapter card reads of a chapter's authored record: its index, its name's text key and
// its main picture. The chapters' own subsystem completes the record.
#include <string>

namespace qb::ui::metagame {

struct ChapterConfiguration {
    int Number = 0;  // 0 for the first chapter
    std::string NameLocaKey;
    std::string MainArt;  // an art texture name
};

}  // namespace qb::ui::metagame
