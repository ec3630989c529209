#pragma once
// What the shell reads of the chapters: the chapter that holds a level, with its character.
#include <string>

#include "foundation/GrulkCharacter.hpp"

namespace qb::ui::metagame {

struct ChapterProgressionConfiguration {
    kq::qb::bubbleshooter::GrulkCharacter Grulk{};
    // The chapter card's reads: the first and the last main-level number of the chapter.
    int LevelFrom = 0;
    int LevelTo = 0;
    // (end of the chapter card's reads)
    // The chapter's scenery behind the Village panel: its platform, the transition object shown
    // with it, and the one played under the old platform when this chapter is unlocked.
    std::string PlatformPrefab{};
    std::string TransitionPrefab{};
    std::string ChapterUnlockTransitionPrefab{};
};

class IChaptersService {
public:
    virtual ~IChaptersService() = default;
    // The chapter of the level (a main-level number), or null when no chapter holds it.
    virtual const ChapterProgressionConfiguration* GetChapterProgressionConfiguration(int level) const = 0;
    // A chapter was unlocked by the level just won (its unlock sequence has not run yet).
    virtual bool WasChapterJustUnlocked() const { return false; }
};

}  // namespace qb::ui::metagame
