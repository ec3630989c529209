#pragma once
// A critter family ready to be created: templates of the mother and the baby with real animators,
// the rescue flights' tuning, a platform with five spawn points, and the family manager itself.
#include <memory>
#include <string>
#include <utility>

#include "board/signals/LevelCompleteSignal.hpp"
#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "foundation/backend/TitleDataReceivedSignal.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "foundation/engine/LayerUtils.hpp"
#include "foundation/utils/RandomExtensions.hpp"
#include "level/critters/CritterRescueFamilyManager.hpp"
#include "level/headless/PlatformManager.hpp"
#include "level/presentation/PresentationConfigurationRegistration.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextureLibrary.hpp"
#include "platform/render/Shader.hpp"
#include "platform/animation/AnimatorComponent.hpp"
#include "platform/engine/SceneManager.hpp"

namespace crittertest {

inline constexpr const char* kCritterController = R"({
  "parameters": [ {"name":"Idle","type":"Trigger"}, {"name":"BabyRelease","type":"Trigger"},
    {"name":"CritterWin","type":"Trigger"}, {"name":"CritterFail","type":"Trigger"}, {"name":"BabyIntro","type":"Trigger"} ],
  "layers": [ { "name": "Base Layer", "defaultState": "idle", "states": [ {"name":"idle","loop":true} ],
    "transitions": [] } ] })";

// The critter templates: an object with an animator, the baby with its skin.
class CritterTemplates final : public kq::qb::bubbleshooter::INamedTemplateFactory {
public:
    engine::GameObject* Instantiate(const std::string& name, engine::Vector3 position, engine::Quaternion,
                                    engine::Transform* parent) override {
        if (name != "Mother" && name != "Baby") return nullptr;
        auto& object = engine::SceneManager::Current()->CreateObject(name);
        if (parent != nullptr) object.GetTransform().SetParent(parent, false);
        object.GetTransform().SetPosition(position);
        object.AddComponent<anim::AnimatorComponent>(anim::AnimatorController::FromText(kCritterController));
        if (name == "Baby") object.AddComponent<render::SpriteRenderer>();
        return &object;
    }
};

// The rescue flights' tuning: 1 s down to half a unit above the mother, behind the board from 2
// units above her, a baby up to 0.5 s after landing; two colours have their own material.
class RescueAssets final : public kq::lib::configuration::IAssetSource {
public:
    RescueAssets() {
        using kq::lib::rack::BubbleColor;
        auto& rescue = *configuration;
        rescue.critterMaterials = {{BubbleColor::Color2, "critter_green"}, {BubbleColor::Color1, "critter_red"}};
        rescue.babyCritterDropTargetOffsetFromMother = {0.0f, 0.5f, 0.0f};
        rescue.babyCritterdropDuration = 1.0f;
        rescue.babyCritterDropVerticalEasing = kq::lib::curves::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        rescue.babyCritterSpawnDelay = 0.5f;
        rescue.babyCritterSwitchLayerDistance = 2.0f;
    }
    std::shared_ptr<kq::lib::configuration::IConfiguration> GetAsset(const std::string& name) override {
        return name == "RescueCharacterVfxConfiguration" ? configuration : nullptr;
    }
    std::shared_ptr<kq::qb::bubbleshooter::RescueCharacterVfxConfiguration> configuration =
        std::make_shared<kq::qb::bubbleshooter::RescueCharacterVfxConfiguration>();
};

inline kq::lib::registry::ClassRegistry& RescueClasses() {
    static kq::lib::registry::ClassRegistry classes = [] {
        kq::lib::registry::ClassRegistry r;
        kq::qb::bubbleshooter::RegisterPresentationConfigurations(r);
        return r;
    }();
    return classes;
}

inline kq::qb::bubbleshooter::BubbleShooterConfiguration Configuration(int maxBabies) {
    kq::qb::bubbleshooter::BubbleShooterConfiguration c;
    c.motherCritterPrefab = "Mother";
    c.babyCritterPrefab = "Baby";
    c.platformPosition = {0.0f, -6.0f, 0.0f};
    c.motherCritterPosition = {1.0f, 0.0f, 0.0f};
    c.motherCritterSize = {2.0f, 2.0f, 2.0f};
    c.maxNumberVisibleCritterBabies = maxBabies;
    return c;
}

// Whether the object's animator has that trigger set.
template <class E>
bool IsTriggered(engine::GameObject& object, E parameter) {
    return object.GetComponent<anim::AnimatorComponent>()->GetAnimator().GetTrigger(
        anim::StringToHash(engine::EnumNames<E>::Name(parameter)));
}

// Reads the trigger and resets it, so that the next read sees only what was set after this one.
template <class E>
bool Takes(engine::GameObject& object, E parameter) {
    const bool set = IsTriggered(object, parameter);
    object.GetComponent<anim::AnimatorComponent>()->GetAnimator().ResetTrigger(
        anim::StringToHash(engine::EnumNames<E>::Name(parameter)));
    return set;
}

// The family on its platform, in a loaded scene of `scenes`; `bus` is the level bus, `project` its
// parent. The mother is not created yet.
class CritterFamilyParts {
public:
    CritterFamilyParts(di::SignalBus& bus, di::SignalBus& project, engine::SceneManager& scenes, int maxBabies)
        : declared_(Declare(project)), configuration(Configuration(maxBabies)), configs{assets, project, RescueClasses()},
          platform{nullptr, configuration, bus, nullptr, nullptr, scenes}, family{bus, platform, configs, configuration,
                                                                                  templates} {
        kq::lib::utils::LayerUtils::ClearCache();
        kq::lib::utils::LayerUtils::RegisterProjectLayers();
        kq::lib::RandomExtensions::SeedShared(7);
        // The two skins RescueAssets names, as the bundles would give them.
        render::TextureLibrary::Reset();
        for (const auto& [name, skin] : {std::pair{"critter_red", engine::Color{1.0f, 0.0f, 0.0f, 1.0f}},
                                         std::pair{"critter_green", engine::Color{0.0f, 1.0f, 0.0f, 1.0f}}}) {
            auto material = std::make_shared<render::Material>(render::ProgramId::Sprite);
            material->Values().SetColor(render::Shader::PropertyToID("_Color"), skin);
            render::TextureLibrary::AddMaterial(name, material);
        }
        platform.Init();
        auto& points = scenes.CreateObject("CritterBabySpawnPoints",
                                           platform.PlatformContainerView()->GetGameObject().GetTransform());
        for (int i = 0; i < 5; ++i) scenes.CreateObject("point" + std::to_string(i), points.GetTransform());
        family.Initialize();
    }

private:
    static bool Declare(di::SignalBus& project) {
        if (!project.IsDeclared<kq::lib::backend::TitleDataReceivedSignal>()) {
            project.DeclareSignal<kq::lib::backend::TitleDataReceivedSignal>();
        }
        if (!project.IsDeclared<kq::lib::audio::PlayAudioEventSignal>()) {
            project.DeclareSignal<kq::lib::audio::PlayAudioEventSignal>();
        }
        if (!project.IsDeclared<kq::qb::level::LevelCompleteSignal>()) {
            project.DeclareSignal<kq::qb::level::LevelCompleteSignal>();
        }
        return true;
    }
    bool declared_;

public:
    ~CritterFamilyParts() { render::TextureLibrary::Reset(); }

public:
    kq::qb::bubbleshooter::BubbleShooterConfiguration configuration;
    RescueAssets assets;
    kq::lib::configuration::ConfigsProvider configs;
    CritterTemplates templates;
    kq::qb::bubbleshooter::PlatformManager platform;
    kq::qb::bubbleshooter::CritterRescueFamilyManager family;
};

}  // namespace crittertest
