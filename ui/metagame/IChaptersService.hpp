#pragma once
// What the shell reads of the chapters: the chapter that holds a level, with its character.
#include "foundation/GrulkCharacter.hpp"

namespace qb::ui::metagame {

struct ChapterProgressionConfiguration {
    kq::qb::bubbleshooter::GrulkCharacter Grulk{};
};

class IChaptersService {
public:
    virtual ~IChaptersService() = default;
    // The chapter of the level (a main-level number), or null when no chapter holds it.
    virtual const ChapterProgressionConfiguration* GetChapterProgressionConfiguration(int level) const = 0;
};

}  // namespace qb::ui::metagame
