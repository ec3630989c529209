#pragma once
// The scoring record, served only as remote title data: the weights of the target score, its
// multipliers per game mode and difficulty, the star fractions, the points per event and the shot
// grades. The four name-keyed arrays are turned into dictionaries after reading; an entry whose
// name is no enumeration name is skipped.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/PowerUpType.hpp"
#include "board/levelfile/LevelEnums.hpp"
#include "foundation/GameModeType.hpp"
#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "level/enums/Extensions.hpp"
#include "level/score/ShotResult.hpp"

namespace kq::qb::bubbleshooter::score {

// Equality comparers of enumeration keys by value; the hash is the value.
template <class E>
struct EnumValueComparer {
    bool operator()(E a, E b) const { return a == b; }
    std::size_t operator()(E value) const { return static_cast<std::size_t>(value); }
};
using GameModeTypeComparer = EnumValueComparer<qb::GameModeType>;
using LevelDifficultyTagComparer = EnumValueComparer<qb::level::LevelDifficultyTag>;
using ShotResultComparer = EnumValueComparer<lib::bubbleshooter::ShotResult>;

struct GameModeMultiplier {
    std::string gameMode;
    float multiplier = 0.0f;
    const std::string& GameMode() const { return gameMode; }
    float Multiplier() const { return multiplier; }
};
QB_JSON_RECORD(GameModeMultiplier, gameMode, multiplier)

struct DifficultyTagMultiplier {
    std::string difficulty;
    float multiplier = 0.0f;
    const std::string& Difficulty() const { return difficulty; }
    float Multiplier() const { return multiplier; }
};
QB_JSON_RECORD(DifficultyTagMultiplier, difficulty, multiplier)

struct PowerUpUsageScore {
    std::string powerUp;
    std::int32_t score = 0;
    const std::string& PowerUp() const { return powerUp; }
    std::int32_t Score() const { return score; }
};
QB_JSON_RECORD(PowerUpUsageScore, powerUp, score)

struct ShotResultThreshold {
    std::string shotResult;
    std::int32_t score = 0;
    const std::string& ShotResult() const { return shotResult; }
    std::int32_t Score() const { return score; }
};
QB_JSON_RECORD(ShotResultThreshold, shotResult, score)

class ScoringConfiguration final : public lib::configuration::IConfiguration {
public:
    template <class K, class V, class C>
    using Dictionary = std::unordered_map<K, V, C, C>;

    // Serialised fields, in declaration order.
    std::int32_t rtlsBubbleScore = 0;
    std::int32_t rtlsHazardScore = 0;
    std::vector<GameModeMultiplier> gameModeMultipliers;
    std::vector<DifficultyTagMultiplier> difficultyMultipliers;
    std::vector<float> starThresholds;
    std::int32_t bubbleMatchScore = 0;
    std::int32_t bubbleDropScore = 0;
    std::int32_t hazardClearScore = 0;
    std::int32_t grulkPowerClearScore = 0;
    std::int32_t unusedHopperBubblesScore = 0;
    std::int32_t secondsLeftScore = 0;
    std::vector<PowerUpUsageScore> powerUpUsageScores;
    std::vector<ShotResultThreshold> shotResultThresholds;

    // Rebuilds the four dictionaries from the arrays; the reading binding calls it after every read.
    void OnAfterDeserialize();
    void OnBeforeSerialize() {}

    std::int32_t RtlsBubbleScore() const { return rtlsBubbleScore; }
    std::int32_t RtlsHazardScore() const { return rtlsHazardScore; }
    const std::vector<float>& StarThresholds() const { return starThresholds; }
    std::int32_t BubbleMatchScore() const { return bubbleMatchScore; }
    std::int32_t BubbleDropScore() const { return bubbleDropScore; }
    std::int32_t HazardClearScore() const { return hazardClearScore; }
    std::int32_t GrulkPowerClearScore() const { return grulkPowerClearScore; }
    std::int32_t UnusedHopperBubblesScore() const { return unusedHopperBubblesScore; }
    std::int32_t SecondsLeftScore() const { return secondsLeftScore; }

    const Dictionary<qb::GameModeType, float, GameModeTypeComparer>& GameModeMultipliers() const {
        return gameModeMultipliersMap_;
    }
    const Dictionary<qb::level::LevelDifficultyTag, float, LevelDifficultyTagComparer>& DifficultyMultipliers() const {
        return difficultyMultipliersMap_;
    }
    const Dictionary<lib::rack::PowerUpType, std::int32_t, enums::PowerUpTypeComparer>& PowerUpUsageScores() const {
        return powerUpUsageScoresMap_;
    }
    const Dictionary<lib::bubbleshooter::ShotResult, std::int32_t, ShotResultComparer>& ShotResultThresholds() const {
        return shotResultThresholdsMap_;
    }

    // Registers the class under "KQ.QB.BubbleShooter.Score.ScoringConfiguration", with a binding that
    // rebuilds the dictionaries after reading.
    static void Register(lib::registry::ClassRegistry& registry);

private:
    Dictionary<qb::GameModeType, float, GameModeTypeComparer> gameModeMultipliersMap_;
    Dictionary<qb::level::LevelDifficultyTag, float, LevelDifficultyTagComparer> difficultyMultipliersMap_;
    Dictionary<lib::rack::PowerUpType, std::int32_t, enums::PowerUpTypeComparer> powerUpUsageScoresMap_;
    Dictionary<lib::bubbleshooter::ShotResult, std::int32_t, ShotResultComparer> shotResultThresholdsMap_;
};
QB_JSON_RECORD(ScoringConfiguration, rtlsBubbleScore, rtlsHazardScore, gameModeMultipliers, difficultyMultipliers,
               starThresholds, bubbleMatchScore, bubbleDropScore, hazardClearScore, grulkPowerClearScore,
               unusedHopperBubblesScore, secondsLeftScore, powerUpUsageScores, shotResultThresholds)

}  // namespace kq::qb::bubbleshooter::score
