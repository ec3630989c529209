#pragma once
// The points the simulated player gives what a candidate shot does to the board: per removed
// entity by the exact class of its kind tag (else a default), and per entity damaged, recoloured
// by a colour copier, or lost to a hazard.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/entities/HexCellEntity.hpp"
#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/serialization/JsonRecord.hpp"

namespace kq::qb::bubbleshooter::autoplay {

struct EntityTagScore {
    // The tag class; not serialised, resolved from tagSerialized through the class registry.
    std::optional<lib::registry::TypeId> Tag;
    // The tag class's full name as data writes it.
    std::string tagSerialized;
    std::int32_t score = 0;
};
QB_JSON_RECORD(EntityTagScore, tagSerialized, score)

class AutoplayEntityScoreConfiguration : public lib::configuration::IAssetConfiguration {
public:
    std::int32_t damageScore = 0;
    std::int32_t colorCopyScore = 0;
    std::int32_t selfDestructScore = 0;
    std::int32_t defaultScore = 0;
    // Built from specialTagScores after reading; not serialised.
    std::unordered_map<lib::registry::TypeId, std::int32_t> specialTagScoresDict;
    std::vector<EntityTagScore> specialTagScores;

    // Names each entry that has a Tag by its class's registered name.
    void OnBeforeSerialize(const lib::registry::ClassRegistry& classes);
    // Resolves every non-empty name through the registry (an unknown name leaves the entry without
    // a Tag) and rebuilds the dictionary from the entries with a Tag; a repeated tag keeps its first.
    void OnAfterDeserialize(const lib::registry::ClassRegistry& classes);

    // defaultScore for an entity without a kind tag or whose tag's exact class has no entry; else
    // that entry's score. A subclass of a listed tag class is not that class.
    std::int32_t GetScore(const lib::rack::HexCellEntity& entity) const;

    std::int32_t DamageScore() const { return damageScore; }
    std::int32_t ColorCopyScore() const { return colorCopyScore; }
    std::int32_t SelfDestructScore() const { return selfDestructScore; }
    std::int32_t DefaultScore() const { return defaultScore; }
};
QB_JSON_RECORD(AutoplayEntityScoreConfiguration, damageScore, colorCopyScore, selfDestructScore, defaultScore,
               specialTagScores)

}  // namespace kq::qb::bubbleshooter::autoplay
