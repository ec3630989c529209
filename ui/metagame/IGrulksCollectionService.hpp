#pragma once
// What the shell reads of the character collection: a character's entry, with the stickers
// collected and the stickers that open it.
#include <string>
#include <vector>

#include "board/BubbleColor.hpp"
#include "foundation/GrulkCharacter.hpp"

namespace qb::ui::metagame {

struct Grulk {
    kq::qb::bubbleshooter::GrulkCharacter Character{};
    int StickersCollected = 0;
    int StickersToOpen = 0;
    std::string Prefab{};  // the character's model template (empty: none)
};

class IGrulksCollectionService {
public:
    virtual ~IGrulksCollectionService() = default;
    // The character's entry, or null for a character not in the collection.
    virtual const Grulk* GetGrulk(kq::qb::bubbleshooter::GrulkCharacter character) const = 0;
    // Whether the player has claimed the character (the chapter bar then shows its collected look).
    virtual bool IsClaimed(kq::qb::bubbleshooter::GrulkCharacter) const { return false; }
    // Whether the character may be played: a costume unlocked but not claimed yet sends the player
    // to the collection first. By default the claimed state above.
    virtual bool IsGrulkClaimed(kq::qb::bubbleshooter::GrulkCharacter character) const { return IsClaimed(character); }
    // The character's mugshot picture (an art texture name), or empty.
    virtual std::string GetMugshot(kq::qb::bubbleshooter::GrulkCharacter) const { return {}; }
    // The groups (each named by its base character) of which the player has claimed a character,
    // in collection order; none by default.
    virtual std::vector<kq::qb::bubbleshooter::GrulkCharacter> GetClaimedCharacterGroups() const { return {}; }
    // A character whose colour is one of these (a level's colours), or None when there is none.
    virtual kq::qb::bubbleshooter::GrulkCharacter GetAnyGrulkCharacterForColors(
        const std::vector<kq::lib::rack::BubbleColor>& /*colors*/) const {
        return kq::qb::bubbleshooter::GrulkCharacter::None;
    }
};

}  // namespace qb::ui::metagame
