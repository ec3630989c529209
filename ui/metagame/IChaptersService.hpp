#pragma once
// What the shell reads of the chapters: the chapter that holds a level, with its character.
#include "foundation/GrulkCharacter.hpp"

namespace qb::ui::metagame {

struct ChapterProgressionConfiguration {
    kq::qb::bubbleshooter::GrulkCharacter Grulk{};
    // The chapter card's reads: the first and the last main-level number of the chapter.
    int LevelFrom = 0;
    int LevelTo = 0;
    // (end of the chapter card's reads)
};

class IChaptersService {
public:
    virtual ~IChaptersService() = default;
    // The chapter of the level (a main-level number), or null when no chapter holds it.
    virtual const ChapterProgressionConfiguration* GetChapterProgressionConfiguration(int level) const = 0;
};

}  // namespace qb::ui::metagame
