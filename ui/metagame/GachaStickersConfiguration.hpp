#pragma once
// What the chapter bar reads of the sticker configuration: each character's sticker picture.
// The reward items' subsystem completes the configuration.
#include <map>
#include <string>

#include "foundation/GrulkCharacter.hpp"

namespace qb::ui::metagame {

struct GachaStickersConfiguration {
    std::map<kq::qb::bubbleshooter::GrulkCharacter, std::string> stickerSprites;
    // The character's sticker picture, or empty.
    std::string GetStickerSprite(kq::qb::bubbleshooter::GrulkCharacter character) const {
        const auto found = stickerSprites.find(character);
        return found == stickerSprites.end() ? std::string() : found->second;
    }
};

}  // namespace qb::ui::metagame
