// The shipped board animation configurations load with the game's classes: the step order names
// only playable steps, in the order the game plays them, and the first step's per-rule times name
// known rules once each.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "apps/contexts/GameClasses.hpp"
#include "board/systems/BombSystem.hpp"
#include "foundation/serialization/JsonCodec.hpp"
#include "presentation/animation/PreChainReactionConfiguration.hpp"
#include "presentation/animation/RackAnimationConfiguration.hpp"

namespace {

namespace anim = kq::qb::bubbleshooter::animation;

// Reads from the source tree, so the shipped file itself is tested and not a copy. A missing file
// is recorded with its name, and the parse of the unreadable stream then throws, which ends the
// test.
nlohmann::json ReadContent(const std::string& name) {
    std::ifstream in(std::string(QB_SOURCE_DIR) + "/content/commons_config/" + name + ".json");
    EXPECT_TRUE(in.good()) << name;
    return nlohmann::json::parse(in);
}

// Resolve turns the names in the file into registered types, so the game's classes have to be
// registered first. The steps are then turned back into short names, and the comparison of whole
// lists catches a missing, extra or misplaced step.
TEST(BoardAnimationContent, StepOrderResolvesToTheGamesStepsInPlayingOrder) {
    kq::lib::registry::ClassRegistry classes;
    kq::contexts::RegisterGameClasses(classes);
    anim::RackAnimationConfiguration configuration;
    kq::lib::serialization::JsonCodec<anim::RackAnimationConfiguration>::Read(ReadContent("RackAnimationConfiguration"),
                                                                              configuration);
    std::string error;
    // Fatal on failure, because the checks below read what Resolve has worked out.
    ASSERT_TRUE(configuration.Resolve(classes, error)) << error;
    EXPECT_TRUE(configuration.IgnoredSystems().empty());
    std::vector<std::string> shortNames;
    for (const auto type : configuration.StepsOrder()) shortNames.push_back(classes.Find(type)->ShortName);
    EXPECT_EQ(shortNames, (std::vector<std::string>{"PreChainReaction", "RackImpact", "HitRackChainReaction", "PowerupUsage",
                                                    "Rotator", "Spawner", "HopperThief", "LowestRowLimit",
                                                    "DropAfterPassiveSystemsChain"}));
}

// A rule that is unknown or named twice is expected to show as a failed Resolve, with the reason
// in error.
TEST(BoardAnimationContent, FirstStepTimesNameKnownRulesOnce) {
    kq::lib::registry::ClassRegistry classes;
    kq::contexts::RegisterGameClasses(classes);
    anim::PreChainReactionConfiguration configuration;
    kq::lib::serialization::JsonCodec<anim::PreChainReactionConfiguration>::Read(ReadContent("PreChainReactionConfiguration"),
                                                                                 configuration);
    std::string error;
    ASSERT_TRUE(configuration.Resolve(classes, error)) << error;
    EXPECT_GT(configuration.defaultAnimationDuration, 0.0f);
    // The bomb rule stands as a sample of a per-rule time. Its value must differ from the default,
    // as an equal one could not show that its own entry was used; giving it the default time in
    // the content fails this test.
    EXPECT_NE(configuration.GetSystemAnimationDuration(kq::lib::registry::TypeIdOf<kq::lib::rack::systems::BombSystem>()),
              configuration.defaultAnimationDuration);
}

}  // namespace
