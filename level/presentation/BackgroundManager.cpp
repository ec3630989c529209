/*
 * Initialize settles one index into the configured backgrounds, and ShowBackground later uses it
 * to stack the pieces upwards from height 0 and to set the lighting texture. Initialize has to run
 * first, since until then the index is simply 0. Two random sources are kept apart: the injected
 * one may pick the background, while one seeded on each call draws the ground and top pieces, so
 * the same seed and background give the same draws.
 */
#include "level/presentation/BackgroundManager.hpp"

#include "foundation/engine/ShaderUtils.hpp"
#include "foundation/text/Format.hpp"
#include "foundation/utils/SubtractiveRandom.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter {

BackgroundManager::BackgroundManager(const BackgroundManagerConfiguration& configuration,
                                     const GameModesConfiguration& gameModes,
                                     qb::level::IFunnelProgressProvider& progressProvider,
                                     IBackgroundSectionFactory& sections, IShaderGlobals& shaderGlobals,
                                     lib::IRandom& random)
    : configuration_(configuration),
      gameModes_(gameModes),
      progressProvider_(progressProvider),
      sections_(sections),
      shaderGlobals_(shaderGlobals),
      random_(random) {}

void BackgroundManager::Initialize() {
    const int index = ModeBackgroundIndex();
    const int count = static_cast<int>(configuration_.backgrounds.size());
    // Only -1 asks for a random choice; another index is stored unchecked and tested in
    // ShowBackground.
    currentBackgroundIndex_ = index == -1 ? random_.Next(0, count) : index;
}

int BackgroundManager::ModeBackgroundIndex() const {
    const auto level = progressProvider_.CurrentLevelModel();
    // Having no current level leads to the random choice too, but without a warning.
    if (!level) return -1;
    const auto type = level->GameModeModel.GameModeType;
    auto mode = gameModes_.GetConfiguration(type);
    if (!mode && type == qb::GameModeType::None) mode = gameModes_.GetConfiguration(qb::GameModeType::PopAll);
    if (!mode) {
        engine::Log::Warning(lib::Format("No game mode configuration for {0}; the background is chosen at random", type));
        return -1;
    }
    return mode->BackgroundConfigIndex();
}

void BackgroundManager::ShowBackground(float rackHeight, int seed) {
    const auto& backgrounds = configuration_.backgrounds;
    // Catches an empty list as well as a bad mode index: with 3 backgrounds, 0 to 2 pass and 3 is
    // logged, leaving the lighting texture unchanged.
    if (currentBackgroundIndex_ < 0 || currentBackgroundIndex_ >= static_cast<int>(backgrounds.size())) {
        engine::Log::Error(lib::Format("No background at index {0} ({1} configured)", currentBackgroundIndex_,
                                       static_cast<int>(backgrounds.size())));
        return;
    }
    const auto& background = backgrounds[static_cast<std::size_t>(currentBackgroundIndex_)];
    Build(background, rackHeight, seed);
    shaderGlobals_.SetGlobalTexture(lib::utils::ShaderUtils::GlobalMatCapTex(), background.matcap);
}

void BackgroundManager::Build(const BackgroundConfig& background, float rackHeight, int seed) {
    if (background.groundPrefabs.empty() || background.topPrefabs.empty()) {
        engine::Log::Error(lib::Format("Background {0} needs at least one ground and one top section",
                                       background.configName));
        return;
    }
    lib::SubtractiveRandom random(seed);
    const auto draw = [&random](const std::vector<Section>& sections) -> const Section& {
        return sections[static_cast<std::size_t>(random.Next(0, static_cast<int>(sections.size())))];
    };
    // The ground is drawn before the top; swapping the two draws would change the stack a given
    // seed produces.
    const Section& ground = draw(background.groundPrefabs);
    const Section& top = draw(background.topPrefabs);

    sections_.InstantiateSection(ground.prefab, {});
    float height = ground.height;
    // Middle pieces are added in whole passes, so the stack may end above the rack. With rack
    // height 20, ground 4, top 3 and middles 5 and 2, the limit is 17: height goes 4, 11, 18, and
    // the top starts at 18.
    while (height < rackHeight - top.height) {
        const float passStart = height;
        for (const auto& middle : background.midPrefabs) {
            sections_.InstantiateSection(middle.prefab, {0.0f, height, 0.0f});
            height += middle.height;
        }
        // An empty middle list ends here as well; the break still lets the top piece be placed.
        if (height <= passStart) {
            // A pass that adds no height would never reach the top.
            engine::Log::Error(lib::Format("Background {0} has no middle sections of positive height",
                                           background.configName));
            break;
        }
    }
    sections_.InstantiateSection(top.prefab, {0.0f, height, 0.0f});
}

}  // namespace kq::qb::bubbleshooter
