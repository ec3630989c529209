// What the level shows and plays, as the build packed it: the presentation configurations read
// into their classes member for member, every template a configuration names is packed and builds
// with the game's own components, the character and critter animators run the states the level
// waits for, every sound the code plays has a group whose clips SDL_mixer decodes, and every text
// key the level and the start-up read exists in every language.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apps/contexts/GameClasses.hpp"
#include "board/components/tags/ClearVisibleRackTag.hpp"
#include "board/components/tags/ColorBombTag.hpp"
#include "board/components/tags/ColorRemoverTag.hpp"
#include "board/components/tags/ColoredBubbleTag.hpp"
#include "board/components/tags/MultiMatcherTag.hpp"
#include "board/components/tags/RescueCharacterTag.hpp"
#include "presentation/art/ArtComponents.hpp"
#include "presentation/views/KindViewConfigurations.hpp"
#include "foundation/backend/TitleDataReceivedSignal.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "presentation/views/kinds/ViewKindRegistration.hpp"
#include "PackedContent.hpp"
#include "apps/bootstrap/BootstrapSceneManager.hpp"
#include "board/GrulkPowerType.hpp"
#include "board/config/BubbleShooterConfiguration.hpp"
#include "board/grid/HexGridService.hpp"
#include "board/RackAnchors.hpp"
#include "board/levelfile/LevelModel.hpp"
#include "foundation/audio/AudioGameState.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/engine/EngineComponents.hpp"
#include "foundation/localisation/LocaDictionary.hpp"
#include "foundation/localisation/LocaMappingConfig.hpp"
#include "ui/metagame/MetagameCanvasController.hpp"
#include "level/audio/BubbleShooterSoundReactions.hpp"
#include "level/config/DesperateBuyConfiguration.hpp"
#include "level/critters/CritterRescueFamilyManager.hpp"
#include "level/config/GameModesConfiguration.hpp"
#include "level/config/PowerUpHudConfiguration.hpp"
#include "level/grulk/GrulkView.hpp"
#include "level/grulkpowers/GrulkPowerExtensions.hpp"
#include "level/headless/HopperViewFactory.hpp"
#include "level/headless/INamedTemplateFactory.hpp"
#include "level/headless/LevelTemplateComponents.hpp"
#include "presentation/effects/EffectViewRegistration.hpp"
#include "level/grulk/GrulkPresentedOnscreenSignal.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "presentation/scene/AnimatorStateBehaviours.hpp"
#include "tests/level/FixedGrulkSelection.hpp"
#include "presentation/scene/SceneViewComponents.hpp"
#include "level/signals/LevelPlaySignals.hpp"
#include "level/time/LevelTimeManager.hpp"
#include "board/signals/LevelCompleteSignal.hpp"
#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "platform/render/TextureLibrary.hpp"
#include "platform/tween/TweenManager.hpp"
#include "presentation/scene/AimLineViews.hpp"
#include "presentation/scene/BlurTransitionView.hpp"
#include "level/presentation/AimLineManager.hpp"
#include "level/signals/LevelSignals.hpp"
#include "board/components/BubbleColorComponent.hpp"
#include "board/components/tags/ColoredBubbleTag.hpp"
#include "foundation/animation/AnimatorStateEnterSignal.hpp"
#include "foundation/animation/AnimatorStateExitSignal.hpp"
#include "level/headless/PlatformContainerView.hpp"
#include "level/headless/PlatformManager.hpp"
#include "level/hopper/HopperView.hpp"
#include "level/hopper/HopperViewConfiguration.hpp"
#include "level/presentation/AimLineConfiguration.hpp"
#include "level/presentation/BackgroundManagerConfiguration.hpp"
#include "level/presentation/GameWonSequenceConfiguration.hpp"
#include "level/presentation/IntroSequenceConfiguration.hpp"
#include "level_ui/tutorial/BaseFTUEState.hpp"
#include "level_ui/tutorial/PowerUpLesson.hpp"
#include "level/presentation/VfxManagerConfiguration.hpp"
#include "foundation/startup/OrderedInitStatusSignal.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/animation/AnimatorComponent.hpp"
#include "platform/animation/AnimatorHash.hpp"
#include "platform/audio/AudioTemplateLoader.hpp"
#include "platform/audio/SdlAudioOutput.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/MemberInjection.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "level_ui/popups/LevelPopupsRegistration.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/Template.hpp"
#include "platform/engine/TemplateInstantiator.hpp"
#include "platform/render/RenderComponents.hpp"
#include "platform/render/TextureLibrary.hpp"
#include "platform/ui/UiComponents.hpp"
#include "ui/doobering/CurrencyDisplayViewController.hpp"
#include "ui/hud/LevelViewController.hpp"

namespace {

using namespace contenttest;
using namespace kq::qb::bubbleshooter;
using engine::Vector3;
using kq::lib::serialization::JsonRecord;

// The bundles that hold templates and animator controllers.
const std::vector<std::string> kTemplateBundles = {"bubbleshooter", "commons_grulks"};

// The JSON of a named asset of any of those bundles, or a discarded value.
Json TemplateBundleJson(const std::string& name) {
    // The bundles are tried in list order and the first one holding the name wins, so an asset
    // name present in both is read from bubbleshooter. Parsing runs with exceptions off: malformed
    // text comes back discarded, just like a missing asset, and the second bundle is not tried for
    // it.
    for (const auto& bundle : kTemplateBundles) {
        const auto file = Bundle(bundle);
        if (const auto text = file ? file->Text(name) : std::nullopt) return Json::parse(*text, nullptr, false);
    }
    return Json(Json::value_t::discarded);
}

// The two predicates tell JSON assets apart by one tell-tale member, "layers" here and "program"
// below. A discarded value is no object, so both answer false for it, and callers that treat the
// remainder as templates still have to deal with a missing asset.
bool IsController(const Json& json) { return json.is_object() && json.contains("layers"); }
// Materials are JSON assets of the bundles too, naming their program.
bool IsMaterial(const Json& json) { return json.is_object() && json.contains("program"); }

// The controller a template's animator names, read from the bundles; null when there is none.
std::shared_ptr<const anim::AnimatorController> ControllerOf(const std::string& templateName) {
    // Only the components of the template's root are searched, not those of its children, and the
    // first Animator found decides. The result is null when the template is missing, when its root
    // has no Animator, or when the name it gives does not lead to a controller.
    const Json prefab = TemplateBundleJson(templateName);
    if (!prefab.is_object() || !prefab.contains("components")) return nullptr;
    for (const auto& component : prefab.at("components")) {
        if (component.value("class", std::string()) != "Animation.Animator") continue;
        // An Animator without a "fields" member gets an empty object here, so the second lookup
        // falls back to its default instead of throwing. The IsController test then turns an
        // unusable name into null.
        const std::string name = component.value("fields", Json::object()).value("controller", std::string());
        const Json description = TemplateBundleJson(name);
        return IsController(description) ? anim::AnimatorController::FromJson(description) : nullptr;
    }
    return nullptr;
}

// Where the asset's members (at every depth) differ from the record written back from what was
// read: a misspelt member, a value of the wrong kind or one the class cannot hold. Numbers agree
// to float precision.
void Differences(const Json& asset, const Json& written, const std::string& at, std::vector<std::string>& out) {
    // The comparison runs one way, from the asset to the written record. A member the asset leaves
    // out and the class writes with its default is no difference, while a member the class does
    // not know is reported with its full path, such as "AimLineConfiguration.someMember".
    if (asset.is_object()) {
        if (!written.is_object()) {
            // Stopping here gives one report for the whole branch. Going on would report each
            // member of the asset's object as unknown.
            out.push_back(at + " is not read as a record");
            return;
        }
        for (const auto& [key, value] : asset.items()) {
            if (!written.contains(key)) {
                out.push_back(at + "." + key + " is not a member of the class");
            } else {
                Differences(value, written.at(key), at + "." + key, out);
            }
        }
    } else if (asset.is_array()) {
        // Equal lengths are settled first because the loop below uses one index for both lists. A
        // list of another length yields a single report and its elements are not compared.
        if (!written.is_array() || written.size() != asset.size()) {
            out.push_back(at + " does not read back as a list of the same length");
            return;
        }
        for (std::size_t i = 0; i < asset.size(); ++i) Differences(asset[i], written[i], at + "[" + std::to_string(i) + "]", out);
    } else if (asset.is_number()) {
        // The tolerance is absolute up to 1 and relative above it. A value of 200 may be off by
        // 0.002 and a value of 0.1 by 0.00001. That absorbs a trip through float, where 0.1 comes
        // back as about 0.1000000015, and still shows a changed setting.
        const double a = asset.get<double>();
        if (!written.is_number() || std::fabs(a - written.get<double>()) > 1e-5 * std::max(1.0, std::fabs(a))) {
            out.push_back(at + " reads back as " + written.dump());
        }
    } else if (asset != written) {
        // Strings, booleans and null must match exactly. A written value of a different kind lands
        // here too, for example a number where the asset has a string.
        out.push_back(at + " reads back as " + written.dump());
    }
}

// Reads the asset twice, once as plain JSON and once through its class, then writes the record
// back and compares the two. An empty result means agreement. Config finds its asset by the
// class's short name, so assetName has to be that same name or two different assets would be
// compared.
template <class T>
std::vector<std::string> ReadBack(const std::string& assetName) {
    const Json asset = ConfigJson(assetName);
    // Checked before the class is read, so that an asset which is missing or malformed is told
    // apart from one whose JSON is sound but does not fit its class.
    if (asset.is_discarded()) return {"not a packed JSON asset"};
    const auto record = Config<T>();
    if (!record) return {"does not read into its class"};
    std::vector<std::string> problems;
    Differences(asset, JsonRecord::ToJsonValue(*record), assetName, problems);
    return problems;
}

TEST(PresentationConfigurations, EachReadsIntoItsClassMemberForMember) {
    // The checks are held as functions because the class is a template argument and has to be
    // fixed at compile time. A new presentation configuration needs a row here to be covered, with
    // the same name in the class and in the string.
    const std::vector<std::pair<std::string, std::function<std::vector<std::string>()>>> cases = {
        {"AimLineConfiguration", [] { return ReadBack<AimLineConfiguration>("AimLineConfiguration"); }},
        {"BackgroundManagerConfiguration", [] { return ReadBack<BackgroundManagerConfiguration>("BackgroundManagerConfiguration"); }},
        {"IntroSequenceConfiguration", [] { return ReadBack<IntroSequenceConfiguration>("IntroSequenceConfiguration"); }},
        {"GameWonSequenceConfiguration", [] { return ReadBack<GameWonSequenceConfiguration>("GameWonSequenceConfiguration"); }},
        {"VfxManagerConfiguration", [] { return ReadBack<VfxManagerConfiguration>("VfxManagerConfiguration"); }},
        {"GrulkPowerVfxConfiguration", [] { return ReadBack<GrulkPowerVfxConfiguration>("GrulkPowerVfxConfiguration"); }},
        {"HighlightVfxConfiguration", [] { return ReadBack<HighlightVfxConfiguration>("HighlightVfxConfiguration"); }},
        {"RescueCharacterVfxConfiguration", [] { return ReadBack<RescueCharacterVfxConfiguration>("RescueCharacterVfxConfiguration"); }},
    };
    for (const auto& [asset, check] : cases) {
        // Expectations rather than assertions are used, so one run lists the problems of all the
        // configurations instead of ending at the first bad one.
        const auto problems = check();
        EXPECT_TRUE(problems.empty()) << asset << ": " << ::testing::PrintToString(problems);
    }
}

TEST(PresentationConfigurations, HoldValuesTheirReadersCanWorkWith) {
    const auto aim = Config<AimLineConfiguration>();
    ASSERT_TRUE(aim);
    for (const auto type : {AimLineType::DefaultAimLine, AimLineType::PowerUpAimLine}) {
        engine::CaptureLogSink log;
        EXPECT_NE(aim->GetSetup(type), nullptr) << "aim line type " << static_cast<int>(type);
        EXPECT_GT(aim->GetLineSegmentWidth(type, 1.0f), 0.0f) << "the line keeps a width to its end";
    }
    // The comparison is strict because a list addressed by colour value needs one entry more than
    // its highest index: if Rainbow were 7, eight entries would be required.
    EXPECT_GT(aim->BubbleAimLineColors().size(), static_cast<std::size_t>(kq::lib::rack::BubbleColor::Rainbow))
        << "every bubble colour, the rainbow included, has its aim-line colour";

    const auto backgrounds = Config<BackgroundManagerConfiguration>();
    ASSERT_TRUE(backgrounds);
    ASSERT_FALSE(backgrounds->Backgrounds().empty());
    EXPECT_EQ(backgrounds->EndLevelBackgrounds().size(), backgrounds->Backgrounds().size())
        << "the win sequence shows the backdrop of the level's background index";
    // A background's Index has to equal its place in the list, so that a lookup by index and one
    // by position give the same background. With the two lists equally long, the same number also
    // has an entry among the win backdrops.
    for (std::size_t i = 0; i < backgrounds->Backgrounds().size(); ++i) {
        const auto& background = backgrounds->Backgrounds()[i];
        EXPECT_EQ(background.Index(), static_cast<int>(i)) << background.ConfigName();
        EXPECT_FALSE(background.GroundPrefab().empty() || background.TopPrefab().empty()) << background.ConfigName();
        // It is the sum that counts. One piece without height passes as long as the others add
        // some, but an empty list of middle pieces leaves the sum at zero and fails.
        float middle = 0.0f;
        for (const auto& section : background.MidPrefab()) middle += section.height;
        EXPECT_GT(middle, 0.0f) << background.ConfigName() << ": the middle pieces must add height";
    }

    // The effect manager's copies of the sub-configurations are the assets themselves.
    const auto vfx = Config<VfxManagerConfiguration>();
    ASSERT_TRUE(vfx);
    const auto written = JsonRecord::ToJsonValue(*vfx);
    // The copies are compared as written JSON, so a change to a serialised member in one asset and
    // not in the other shows up. No tolerance is needed here, because both sides went through the
    // same class and the same writer.
    EXPECT_EQ(written.at("highlightVfxConfiguration"), JsonRecord::ToJsonValue(*Config<HighlightVfxConfiguration>()));
    EXPECT_EQ(written.at("grulkPowerVfxConfiguration"), JsonRecord::ToJsonValue(*Config<GrulkPowerVfxConfiguration>()));
    EXPECT_EQ(written.at("rescueCharacterVfxConfiguration"),
              JsonRecord::ToJsonValue(*Config<RescueCharacterVfxConfiguration>()));
    // The delay curve is sampled at three amounts. It has to be lower at 20 than at 1, and at 60
    // it must still be above zero, so a large number of leftover bubbles does not bring the delay
    // down to nothing.
    EXPECT_GT(vfx->bubbleCelebrationDelayByAmount.Evaluate(1.0f), vfx->bubbleCelebrationDelayByAmount.Evaluate(20.0f))
        << "leftover bubbles leave faster the more there are";
    EXPECT_GT(vfx->bubbleCelebrationDelayByAmount.Evaluate(60.0f), 0.0f);

    const auto intro = Config<IntroSequenceConfiguration>();
    ASSERT_TRUE(intro);
    EXPECT_GT(intro->delayAfterGrulkAnimationStarted, 0.0f) << "the character intro ends by time, so no run waits forever";
    // After the intro the power-up panel and the pause button come at once, the charge bar next,
    // the top bar last.
    EXPECT_GT(intro->DelayBeforeChargeBarShowsUp(), 0.0f);
    // With the check above, this fixes the order as zero, then the charge bar, then the top bar.
    // Equal delays fail as well, since the comparison is strict.
    EXPECT_GT(intro->DelayBeforeTopUiAppear(), intro->DelayBeforeChargeBarShowsUp()) << "the top bar would come before the charge bar";
}

// ---- templates ------------------------------------------------------------------------------------

// Templates from the packed bundles, built by the real instantiator with the game's components;
// controllers by name from the same bundles.
class BundleTemplates final : public INamedTemplateFactory {
public:
    // The registrations happen once, when the factory is made, and Instantiate may be called any
    // number of times afterwards. Nothing is injected yet at this point, so the container may
    // still be without its bindings.
    BundleTemplates(engine::SceneManager& scenes, di::Container& container) : scenes_(scenes), container_(container) {
        kq::lib::utils::RegisterEngineComponents(components_);
        ui::RegisterComponents(components_);
        render::RegisterComponents(components_);
        // Animators in templates name their controller, and this function turns the name into one.
        // It returns null for a missing asset as well as for an asset that is not a controller, so
        // a template's name given by mistake is not read as a state machine.
        RegisterLevelTemplateComponents(components_, [](const std::string& name) {
            const Json json = TemplateBundleJson(name);
            return IsController(json) ? anim::AnimatorController::FromJson(json) : nullptr;
        });
        RegisterSceneViewComponents(components_);
        RegisterEffectViewComponents(components_);
        kq::qb::bubbleshooter::RegisterEntityViewComponents(components_);
        kq::qb::bubbleshooter::RegisterAnimatorStateBehaviours();  // as the project context does
        // The continue offer's row items are level templates too.
        kq::qb::level_ui::RegisterLevelPopups(components_, popupInjectors_);
        // The rig solvers and art tools the characters and effects carry, as the project context
        // registers them.
        kq::art::RegisterArtComponents(components_);
    }
    // Builds from either template bundle and answers null for a name that is not packed, for a
    // controller and for JSON that does not read as a template. Materials are not turned away by
    // the test below, so a caller that walks a whole bundle has to leave them out itself.
    engine::GameObject* Instantiate(const std::string& assetName, Vector3 position, engine::Quaternion rotation,
                                    engine::Transform* parent) override {
        const Json json = TemplateBundleJson(assetName);
        if (json.is_discarded() || IsController(json)) return nullptr;
        const auto prefab = engine::Template::FromJson(json, assetName);
        if (!prefab) return nullptr;
        // Components are injected from the fixture's container while the template is being built.
        // This is why the fixture's constructor binds its services and declares its signals before
        // a test asks for the first template.
        engine::TemplateInstantiator instantiator(
            scenes_, components_, [this](engine::Component& c) { di::MemberInjectors::Inject(container_, c); });
        return &instantiator.Instantiate(*prefab, position, rotation, parent);
    }

private:
    engine::ComponentRegistry components_;
    kq::lib::utils::ComponentInjectors popupInjectors_;
    engine::SceneManager& scenes_;
    di::Container& container_;
};

// Members are initialised in the order they are declared, and several hold references to earlier
// ones: scenes to loop, noAssets to classes, and templates to scenes and container. Moving a
// member above one it refers to would hand out a reference to an object not yet built.
class PresentationTemplates : public ::testing::Test {
protected:
    // This body runs after the members exist but before a test builds anything. By then the bus
    // has the signals the views fire or hear, the container has its bindings, and a loaded scene
    // is ready to receive the objects.
    PresentationTemplates() {
        // The level's bus as the views hear it, and the clock they read.
        kq::lib::bubbleshooter::signals::DeclareLevelPlaySignals(container.Bus());
        kq::lib::bubbleshooter::signals::DeclareProjectLevelPlaySignals(container.Bus());
        container.Bus().DeclareSignal<kq::lib::animation::AnimatorStateEnterSignal>();
        container.Bus().DeclareSignal<kq::lib::animation::AnimatorStateExitSignal>();
        container.Bus().DeclareSignal<kq::qb::level::LevelCompleteSignal>();
        container.Bus().DeclareSignal<kq::lib::audio::PlayAudioEventSignal>();
        container.Bind<LevelTimeManager>().AsSingle();
        // The entity views (and the effects) are injected with the packed configurations.
        if (!container.Bus().IsDeclared<kq::lib::backend::TitleDataReceivedSignal>()) {
            // One of the declaration helpers above may already have declared this signal, so it is
            // added only when it is absent. It has to be on the bus before the ConfigsProvider is
            // given that bus below.
            container.Bus().DeclareSignal<kq::lib::backend::TitleDataReceivedSignal>();
        }
        // The registry is filled before the provider is created. The asset source noAssets was
        // built earlier with a reference to this same registry, so it sees the classes registered
        // here without being set again.
        kq::contexts::RegisterGameClasses(classes);
        configs = std::make_unique<kq::lib::configuration::ConfigsProvider>(noAssets, container.Bus(), classes);
        container.Bind<kq::lib::configuration::ConfigsProvider>().FromInstance(*configs);
        // The character's speaking states announce themselves for the selected character's voice.
        container.Bus().DeclareSignal<kq::qb::bubbleshooter::GrulkPresentedOnscreenSignal>();
        container.Bind<kq::qb::bubbleshooter::IGrulkSelectionService>().FromInstance(selection);
        // The renderers' pictures and materials come from the packed bundles, as in the game.
        render::TextureLibrary::SetSource(PackedAssetBytes);
        // The scene is registered, loaded and given two frames before the test body starts, so
        // templates are instantiated into a scene that is up.
        scenes.RegisterScene("Level", 0, [](engine::Scene) {});
        scenes.LoadScene("Level");
        loop.RunFrames(2);
    }
    // The texture source is set on the library itself, not on this fixture, and would outlive the
    // test. Resetting it keeps later tests in the same executable from drawing on the packed
    // pictures unasked.
    ~PresentationTemplates() override { render::TextureLibrary::Reset(); }

    test_support::FixedGrulkSelection selection;
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    di::Container container;
    // The packed configuration assets, read as the game's asset factory reads them.
    struct PackedConfigs final : kq::lib::configuration::IAssetSource {
        explicit PackedConfigs(const kq::lib::registry::ClassRegistry& registry) : classes(registry) {}
        // Looks the short asset name up in the class registry, creates the class found under its
        // full name and reads the packed JSON into it. An unknown name, an asset that is missing
        // or malformed, and a record that does not read all give null. The error text is dropped,
        // so the caller cannot tell these cases apart.
        std::shared_ptr<kq::lib::configuration::IConfiguration> GetAsset(const std::string& name) override {
            const auto* entry = classes.FindAsset(name);
            const Json json = ConfigJson(name);
            if (entry == nullptr || json.is_discarded()) return nullptr;
            auto config = classes.Create<kq::lib::configuration::IConfiguration>(entry->FullName);
            std::string error;
            if (!config || !classes.Read<kq::lib::configuration::IConfiguration>(json, *config, error)) return nullptr;
            return config;
        }
        // Held by reference, not copied, so classes registered after this source was built are
        // found as well. The registry must live as long as the source does.
        const kq::lib::registry::ClassRegistry& classes;
    };
    kq::lib::registry::ClassRegistry classes;
    // Whatever its name suggests, this source does serve assets: it is the PackedConfigs above,
    // reading the commons_config bundle.
    PackedConfigs noAssets{classes};
    std::unique_ptr<kq::lib::configuration::ConfigsProvider> configs;
    BundleTemplates templates{scenes, container};
    // When the packed configuration does not read, the fixture carries on with a default one
    // instead of failing here. The prefab names and limits the tests take from it are then the
    // class defaults.
    BubbleShooterConfiguration config = Config<BubbleShooterConfiguration>().value_or(BubbleShooterConfiguration{});
};

// Every template name a configuration holds, with the configuration field that holds it.
std::vector<std::pair<std::string, std::string>> NamedTemplates() {
    // Gathers pairs of field and template name. A configuration that does not read adds nothing
    // and raises no failure here, so the caller has to check that the list is long enough. Names
    // are not made unique: a template used by two fields appears twice, once for each field.
    std::vector<std::pair<std::string, std::string>> named;
    const auto add = [&named](const std::string& field, const std::string& name) { named.emplace_back(field, name); };
    if (const auto c = Config<BubbleShooterConfiguration>()) {
        add("hopperView", c->HopperView());
        add("widescreenBorderPrefab", c->WidescreenBorderPrefab());
        add("platformContainerPrefab", c->PlatformContainerPrefab());
        add("motherCritterPrefab", c->MotherCritterPrefab());
        add("babyCritterPrefab", c->BabyCritterPrefab());
        add("timeViewPrefab", c->TimeViewPrefab());
        add("escortObjectPrefab", c->EscortObjectPrefab());
        add("rackendCharacterPrefab", c->RackendCharacterPrefab());
        add("escortBarrierPrefab", c->EscortBarrierPrefab());
    }
    if (const auto modes = Config<GameModesConfiguration>()) {
        for (const auto& mode : modes->gameModeConfigurations) add("rackEndGfx", mode.rackViewConfig.RackEndGfx());
    }
    if (const auto aim = Config<AimLineConfiguration>()) {
        add("aimLinePrefab", aim->AimLinePrefab());
        add("aimLinePointPrefab", aim->AimLinePointPrefab());
    }
    if (const auto backgrounds = Config<BackgroundManagerConfiguration>()) {
        for (const auto& background : backgrounds->Backgrounds()) {
            // The three lists are visited through their addresses, which avoids copying them.
            // Every section becomes an entry of its own under the background's name, so one
            // missing middle piece is reported as such.
            for (const auto* sections : {&background.GroundPrefab(), &background.MidPrefab(), &background.TopPrefab()}) {
                for (const auto& section : *sections) add("backgrounds." + background.ConfigName(), section.prefab);
            }
        }
        for (const auto& end : backgrounds->EndLevelBackgrounds()) add("endLevelBackgrounds", end.Prefab());
    }
    if (const auto won = Config<GameWonSequenceConfiguration>()) {
        add("blurTransitionPrefab", won->BlurTransitionPrefab());
        add("bubbleParticlesBurst", won->BubbleParticlesBurst());
    }
    if (const auto vfx = Config<VfxManagerConfiguration>()) add("celebrationPrefab", vfx->celebrationPrefab);
    if (const auto buy = Config<DesperateBuyConfiguration>()) {
        add("grulkPowerPrefab", buy->GrulkPowerPrefab());
        add("powerUpPrefab", buy->PowerUpPrefab());
    }
    return named;
}

TEST_F(PresentationTemplates, EveryTemplateAConfigurationNamesIsPackedAndBuildsWithoutAnError) {
    const auto named = NamedTemplates();
    // This floor catches configurations that dropped out of the list unread. Without it, a short
    // or empty list would let the loop below pass with little or nothing tested.
    ASSERT_GE(named.size(), 30u) << "the configurations name the level's templates";
    for (const auto& [field, name] : named) {
        EXPECT_FALSE(name.empty()) << field << " names no template";
        // A new sink is made for each name, so a logged error is charged to the template being
        // built and not to one built earlier. An empty name does not end the round; the build is
        // still tried and reported.
        engine::CaptureLogSink log;
        engine::GameObject* object = templates.Instantiate(name, {}, engine::Quaternion::Identity(), nullptr);
        EXPECT_NE(object, nullptr) << field << ": no packed template \"" << name << "\"";
        EXPECT_FALSE(log.Contains("", engine::LogLevel::Error)) << name << " logged an error while it was built";
    }
}

// Works from the bundles instead of from the configurations, so templates that no configuration
// names are covered too. A JSON asset that is neither a controller nor a material is taken to be a
// template. A new kind of JSON asset in these bundles would fail here until the filter below knows
// it.
TEST_F(PresentationTemplates, EveryPackedTemplateBuildsWithKnownComponentsOnly) {
    int built = 0;
    for (const auto& bundle : kTemplateBundles) {
        const auto file = Bundle(bundle);
        ASSERT_NE(file, nullptr) << bundle;
        for (const auto& entry : file->Entries()) {
            // Templates are JSON assets; the bundle's pictures (PNG bytes) are not.
            if (entry.kind != kq::lib::assetbundles::AssetKind::Json) continue;
            // The JSON is looked up by name across both bundles, not in the bundle being walked.
            // This gives the right answer as long as the two bundles do not share an asset name.
            if (IsController(TemplateBundleJson(entry.name)) || IsMaterial(TemplateBundleJson(entry.name))) continue;
            engine::CaptureLogSink log;
            EXPECT_NE(templates.Instantiate(entry.name, {}, engine::Quaternion::Identity(), nullptr), nullptr) << entry.name;
            EXPECT_FALSE(log.Contains("", engine::LogLevel::Error)) << entry.name;
            ++built;
        }
    }
    // Guards against passing with hardly anything built, as would happen if the filter above began
    // to skip real templates.
    EXPECT_GE(built, 40);
}

TEST_F(PresentationTemplates, TheShippedAimLineDrawsAShotWithItsSegmentsPointsTrailAndSwirl) {
    tween::TweenManager tweens{loop};
    const auto aim = Config<AimLineConfiguration>();
    ASSERT_TRUE(aim);
    // This test uses a bus of its own with just the shot signals, apart from the container's bus
    // that the fixture set up. The signals are declared before the AimLineManager receives the
    // bus.
    di::SignalBus bus;
    kq::lib::bubbleshooter::signals::DeclareShotSignals(bus);
    engine::CaptureLogSink log;
    // The game's factory over the packed templates, keeping the aim line it made.
    class Kept final : public kq::qb::bubbleshooter::IAimLineViewFactory {
    public:
        explicit Kept(INamedTemplateFactory& templates) : factory(templates) {}
        kq::qb::bubbleshooter::IAimLineView* CreateAimLine(const std::string& prefab) override {
            // The view is stored and returned in one step. The manager gets its aim line as usual,
            // while the test keeps a pointer to the very same object to look inside it. A second
            // call would replace the pointer with the newer view.
            return made = factory.CreateAimLine(prefab);
        }
        kq::qb::bubbleshooter::IAimLinePointView* CreatePoint(const std::string& prefab) override {
            return factory.CreatePoint(prefab);
        }
        kq::qb::bubbleshooter::AimLineViewFactory factory;
        kq::qb::bubbleshooter::IAimLineView* made = nullptr;
    } factory{templates};
    // The manager works with the bus, the configuration and the factory declared above it, so as a
    // later local it is destroyed before them. The factory's made pointer is read after
    // Initialize, because it stays null until an aim line has been requested.
    kq::qb::bubbleshooter::AimLineManager manager{bus, *aim, factory};
    manager.Initialize();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    auto* view = dynamic_cast<kq::qb::bubbleshooter::AimLineView*>(factory.made);
    ASSERT_NE(view, nullptr);
    // Every reference of the template is wired.
    EXPECT_TRUE(view->hopperRoot && view->aimRoot && view->trailRoot && view->backgroundGlow && view->swirlVfx);
    EXPECT_EQ(view->tintedVfx.size(), 1u);
    EXPECT_EQ(view->vfxTrails.size(), 1u);
    EXPECT_GT(view->vfxTrailFadeDuration, 0.0f);
    // The path drawn below needs two segments and the test also looks at a third, so the assertion
    // on the size protects the indexing. All of them must be hidden before the first Draw, or a
    // segment seen later would prove nothing.
    const auto segments = view->LineSegments();
    ASSERT_GE(segments.size(), 4u);
    for (auto* segment : segments) EXPECT_FALSE(segment->IsVisible());

    // A bubble shot with one bounce: two legs drawn, the trail of the bubble line, no swirl.
    auto bubble = std::make_shared<kq::lib::rack::HexCellEntity>();
    bubble->AddComponent<kq::lib::rack::components::tags::ColoredBubbleTag>();
    bubble->AddComponent<kq::lib::rack::components::BubbleColorComponent>()->Color = kq::lib::rack::BubbleColor::Color2;
    // Three points make two legs: segment 0 runs from (0, 0) to (-4, 6) and segment 1 from there
    // to (-1, 11). Segment 2 has no leg to show and must stay hidden. PointCount is then expected
    // to be 3.
    manager.Draw(bubble, {{0, 0, 0}, {-4, 6, 0}, {-1, 11, 0}});
    EXPECT_TRUE(segments[0]->IsVisible());
    EXPECT_TRUE(segments[1]->IsVisible());
    EXPECT_FALSE(segments[2]->IsVisible());
    // The list gives segments by their base type. This cast is unchecked and relies on AimLineView
    // filling the list with AimLineSegmentView objects; a view with segments of another class
    // would need a checked cast here.
    auto* line = static_cast<kq::qb::bubbleshooter::AimLineSegmentView*>(segments[0])->LineRenderer();
    ASSERT_NE(line, nullptr);
    EXPECT_NE(line->SharedMaterial(), nullptr) << "the segment material of AimLineConfiguration is packed";
    EXPECT_TRUE(view->trailRoot->GetGameObject().ActiveSelf());
    EXPECT_NE(view->vfxTrails[0]->SharedMaterial(), nullptr) << "the trail material of AimLineConfiguration is packed";
    // The swirl has to be inactive while the trail root is active. That distinguishes the look of
    // an ordinary coloured bubble from a state in which all the effects of the template are simply
    // switched on.
    EXPECT_FALSE(view->swirlVfx->GetGameObject().ActiveSelf());
    EXPECT_EQ(view->aimRoot->Position(), (Vector3{0, 0, 0}));
    EXPECT_EQ(manager.PointCount(), 3);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(PresentationTemplates, TheShippedBlurHasItsTwoLayers) {
    const auto won = Config<GameWonSequenceConfiguration>();
    ASSERT_TRUE(won);
    engine::GameObject* object = templates.Instantiate(won->BlurTransitionPrefab(), {}, engine::Quaternion::Identity(), nullptr);
    ASSERT_NE(object, nullptr);
    auto* blur = object->GetComponent<kq::qb::bubbleshooter::BlurTransitionView>();
    ASSERT_NE(blur, nullptr);
    ASSERT_TRUE(blur->background && blur->foreground);
    // A larger local z means further back. With equal values the two layers would have no defined
    // order, and the strict comparison fails in that case as well.
    EXPECT_GT(blur->background->GetTransform().LocalPosition().z, blur->foreground->GetTransform().LocalPosition().z)
        << "the background layer lies behind the foreground";
}

TEST_F(PresentationTemplates, ThePlatformHoldsTheCharacterRootEverySpawnPointAndTheCelebrationContainer) {
    di::SignalBus bus;
    bus.DeclareSignal<kq::lib::startup::OrderedInitStatusSignal>();
    PlatformManager platform(&templates, config, bus, nullptr, nullptr, scenes);
    platform.Initialize();
    // The sink is opened before the signal is fired, so messages logged while the platform is
    // being made in answer to it are caught.
    engine::CaptureLogSink log;
    // The view is asked for after this signal, and the signal is fired after Initialize, when the
    // manager is ready to hear it. Reversing the two would leave the manager without the start-up
    // message.
    bus.Fire(kq::lib::startup::OrderedInitStatusSignal(100.0f, "", true, false));
    auto* view = platform.PlatformContainerView();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(log.Contains("not found", engine::LogLevel::Error)) << "the packed platform template is used";
    // The nodes are the template's own, not ones the view makes on first use.
    auto& root = view->GetTransform();
    // These lookups come before the call to CritterBabySpawnPoints below. A view that makes a
    // missing node on first use would otherwise create it first, and the check would pass on a
    // template that lacks it.
    for (const char* name : {PlatformContainerView::CharacterRootName, PlatformContainerView::CritterBabySpawnPointsName,
                             PlatformContainerView::EndLevelCelebrationContainerName}) {
        EXPECT_NE(root.Find(name), nullptr) << name;
    }
    const auto& points = view->CritterBabySpawnPoints();
    EXPECT_GE(static_cast<int>(points.size()), config.MaxNumberVisibleCritterBabies());
    // Positions are rounded to hundredths before they are compared, so points that nearly coincide
    // count as one: x values of 0.499 and 0.501 both become 50. Height is left out, so two points
    // one above the other also count as the same place.
    std::set<std::pair<int, int>> places;
    for (const auto* point : points) {
        places.insert({static_cast<int>(std::lround(point->LocalPosition().x * 100)),
                       static_cast<int>(std::lround(point->LocalPosition().z * 100))});
    }
    EXPECT_EQ(places.size(), points.size()) << "no two babies stand in one place";
}

TEST_F(PresentationTemplates, TheLauncherViewLinksItsSlotsAndItsCounter) {
    auto& rig = scenes.CreateObject("Rig").GetTransform();
    const HopperViewConfiguration layout = Config<HopperViewConfiguration>().value_or(HopperViewConfiguration{});
    HopperViewFactory factory(&templates, config, layout, scenes);
    engine::CaptureLogSink log;
    // The cast is to a reference, so a view of another class throws instead of giving null. The
    // sink above is already open and catches what the factory logs while it builds the launcher.
    auto& view = dynamic_cast<HopperView&>(factory.CreateHopperView(rig));
    EXPECT_FALSE(log.Contains("", engine::LogLevel::Error));
    EXPECT_FALSE(log.Contains("", engine::LogLevel::Warning)) << "the template carries its own HopperView";
    for (auto* slot : {view.primarySlot, view.secondarySlot, view.tertiarySlot, view.quaternarySlot}) EXPECT_NE(slot, nullptr);
    ASSERT_NE(view.bubbleRemainingCountText, nullptr);
    ASSERT_NE(view.bubbleInfiniteRemaining, nullptr);
    // Setting a finite count has to switch the infinity sign off. Both counter objects are
    // asserted before this, because the call and the check after it rely on them.
    view.SetBubbleRemainingCount(12);
    EXPECT_FALSE(view.bubbleInfiniteRemaining->ActiveSelf());
}

// ---- animators ------------------------------------------------------------------------------------

int Hash(const char* name) { return anim::StringToHash(name); }

// Runs the animator in frames of 1/60 s until the state changes; the seconds it took, or -1.
double SecondsUntilStateLeaves(anim::Animator& animator, double limit = 10.0) {
    // The state is recognised by the hash of its full path on layer 0, so a transition from a
    // state back into itself goes unnoticed. Some callers ignore the result and use the function
    // just to let the current state run out.
    const int state = animator.GetCurrentAnimatorStateInfo(0).FullPathHash;
    // The limit of 10 seconds comes to 600 frames, and a state left in frame 90 gives 1.5. The -1
    // returned after the last frame cannot match a positive clip length, so callers that compare
    // the result fail instead of waiting forever.
    for (int frame = 1; frame <= static_cast<int>(limit * 60); ++frame) {
        animator.Update(1.0f / 60.0f);
        if (animator.GetCurrentAnimatorStateInfo(0).FullPathHash != state) return frame / 60.0;
    }
    return -1.0;
}

TEST_F(PresentationTemplates, EveryCharacterModelPlaysTheIntroAndTheTaggedEndOfLevelStates) {
    const auto file = Bundle("commons_grulks");
    ASSERT_NE(file, nullptr);
    int models = 0;
    for (const auto& entry : file->Entries()) {
        // Controllers are all that is skipped here, so anything else in commons_grulks has to be a
        // character model. A picture or a material added to this bundle would end the test at the
        // assertion below.
        if (IsController(TemplateBundleJson(entry.name))) continue;
        engine::GameObject* model = templates.Instantiate(entry.name, {}, engine::Quaternion::Identity(), nullptr);
        ASSERT_NE(model, nullptr) << entry.name;
        auto* view = model->GetComponent<GrulkView>();
        ASSERT_NE(view, nullptr) << entry.name << " is no character model";
        ASSERT_NE(view->CachedAnimator(), nullptr) << entry.name;
        ++models;
        // A fresh animator on the model's controller, stepped by hand.
        const auto controller = ControllerOf(entry.name);
        ASSERT_NE(controller, nullptr) << entry.name;
        anim::Animator animator(controller);
        // The names are checked one by one before any state is tried, so a missing parameter is
        // reported by name and not as a transition that mysteriously fails to happen.
        for (const char* parameter : {"EnterBubbleShooter", "Aiming", "Worried", "RackResolve", "HitPositive", "HitGood",
                                      "HitGreat", "HitNegative", "LevelWin", "LevelFail", "PowerUp",
                                      "PowerUpAnticipation", "ReturnToIdle", "Idle"}) {
            EXPECT_TRUE(animator.HasParameter(Hash(parameter))) << entry.name << " lacks " << parameter;
        }
        // The first update lets the animator settle in its starting state. After that, setting the
        // trigger and updating by one frame must be enough to reach the intro, so a transition
        // that takes longer than 1/60 s fails here.
        animator.Update(1.0f / 60.0f);
        EXPECT_FALSE(animator.GetCurrentAnimatorStateInfo(0).IsName("level_intro")) << "the intro waits to be entered";
        animator.SetTrigger(Hash("EnterBubbleShooter"));
        animator.Update(1.0f / 60.0f);
        const auto intro = animator.GetCurrentAnimatorStateInfo(0);
        ASSERT_TRUE(intro.IsName("level_intro")) << entry.name;
        EXPECT_TRUE(intro.IsTag("Intro"));
        // The tolerance of 0.05 s is three frames of 1/60 s. It covers the frame already spent on
        // entering the state and the rounding up to whole frames.
        EXPECT_NEAR(SecondsUntilStateLeaves(animator), intro.Length, 0.05) << "the intro ends after its clip";

        // The end of the level after a shot that was graded and a continue that was bought before.
        for (const char* end : {"LevelWin", "LevelFail"}) {
            // Both endings start from an animator of their own, so the win cannot influence the
            // failure. The triggers fired first imitate a level that has been played, and one left
            // pending would show by cutting the end state short.
            anim::Animator ending(controller);
            ending.Update(1.0f / 60.0f);
            for (const char* earlier : {"EnterBubbleShooter", "HitGood", "ReturnToIdle"}) {
                ending.SetTrigger(Hash(earlier));
                ending.Update(1.0f / 60.0f);
            }
            // The result is not needed. The call lets the state reached by the earlier triggers
            // finish, so the end trigger does not arrive in its first frame. If that state never
            // ends, the animator simply runs for the full 10 seconds.
            SecondsUntilStateLeaves(ending);
            ending.SetTrigger(Hash(end));
            ending.Update(1.0f / 60.0f);
            const auto state = ending.GetCurrentAnimatorStateInfo(0);
            EXPECT_TRUE(state.IsTag(end)) << entry.name << ": " << end << " enters a state tagged " << end;
            EXPECT_GT(state.Length, 0.0f);
            // Compares the time spent in the end state with its own length, which shows that
            // nothing interrupts it. A clip longer than the default limit of 10 seconds would fail
            // too, because the helper then returns -1.
            EXPECT_NEAR(SecondsUntilStateLeaves(ending), state.Length, 0.05) << entry.name << ": " << end << " plays its whole clip";
        }
    }
    // The number of voice groups is a constant of AudioManager, so adding a model to the bundle or
    // a group to the code calls for the other as well.
    EXPECT_EQ(models, kq::lib::audio::AudioManager::voiceGroupCount) << "one model per voice group's base character";
}

// One rig recipe makes every model, each with its own look: no two models share their body's
// colour and size. Every state of the level controller plays a clip as long as the state, and the
// Idle trigger enters the idle variations, among which the randomiser picks (each variation comes
// up); the intro and the idle variations announce themselves for the character's voice.
TEST_F(PresentationTemplates, TheCharacterModelsLookDistinctAndTheirControllerAnimatesAndVoicesItsStates) {
    const auto file = Bundle("commons_grulks");
    ASSERT_NE(file, nullptr);
    std::set<std::string> looks;
    int models = 0;
    for (const auto& entry : file->Entries()) {
        if (IsController(TemplateBundleJson(entry.name))) continue;
        engine::GameObject* model = templates.Instantiate(entry.name, {}, engine::Quaternion::Identity(), nullptr);
        ASSERT_NE(model, nullptr) << entry.name;
        const engine::Transform* body = model->GetTransform().Find("Rig")->Find("Body");
        ASSERT_NE(body, nullptr) << entry.name << " has no Rig/Body";
        const auto* skin = body->GetGameObject().GetComponent<render::SpriteRenderer>();
        ASSERT_NE(skin, nullptr) << entry.name << ": the body draws nothing";
        ASSERT_NE(skin->Sprite(), nullptr) << entry.name;
        // The look is reduced to text of red, green, blue, width and height. Transparency and the
        // picture itself do not count, and the stream keeps six significant digits, so a smaller
        // difference does not make two models distinct.
        std::ostringstream look;
        look << skin->Color().r << "/" << skin->Color().g << "/" << skin->Color().b << "/" << skin->Size().x << "/" << skin->Size().y;
        // Inserting into the set reports whether the text was new, so the failure names the later
        // of two equal models. The loop continues and finds further duplicates.
        EXPECT_TRUE(looks.insert(look.str()).second) << entry.name << " looks like another model";
        ++models;
    }
    EXPECT_GT(models, 1);

    const auto controller = ControllerOf("GrulkModel_01");
    ASSERT_NE(controller, nullptr);
    // Covers the first layer alone, the one whose states these tests read. A state whose clip is
    // shorter or longer than the state itself would freeze or be cut off, which is why the lengths
    // have to agree closely.
    for (const auto& state : controller->Layers().at(0).States) {
        ASSERT_NE(state.Clip, nullptr) << state.Name << " plays no clip";
        EXPECT_NEAR(state.Clip->Length(), state.Length, 1e-4) << state.Name;
    }

    // The handler records animation and variation numbers as they are fired. The list is cleared
    // in each round below, so a count always concerns one trigger.
    std::vector<std::pair<int, int>> voiced;  // (animation, variation)
    container.Bus().Subscribe<kq::qb::bubbleshooter::GrulkPresentedOnscreenSignal>(
        &voiced, [&voiced](const kq::qb::bubbleshooter::GrulkPresentedOnscreenSignal& s) {
            voiced.emplace_back(static_cast<int>(s.GrulkAnimationParameters), s.GrulkAnimationVariationIndex);
        });
    anim::Animator animator(controller);
    // The states announce themselves through behaviours that get their bus from this container.
    // They are created before the first update; an animator without them, as in the other tests,
    // runs the same states silently.
    animator.CreateBehaviours(&container);
    animator.Update(1.0f / 60.0f);
    animator.SetTrigger(Hash("EnterBubbleShooter"));
    animator.Update(1.0f / 60.0f);
    ASSERT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("level_intro"));
    // The whole list is compared, so this also shows that the starting state announced nothing in
    // the update before, and that the intro speaks just once.
    EXPECT_EQ(voiced, (std::vector<std::pair<int, int>>{{18, 0}})) << "the intro announces EnterBubbleShooter";
    SecondsUntilStateLeaves(animator);
    std::set<std::string> variations;
    // Since the choice is random, it is repeated until both variations can be expected. If the two
    // were equally likely and independent, 24 rounds would miss one of them about once in 8
    // million runs.
    for (int i = 0; i < 24; ++i) {
        // Every round has to begin in idle: the first after the intro has ended, the later ones
        // after the previous variation has run out. A variation that led elsewhere would stop the
        // test here.
        ASSERT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("idle"));
        voiced.clear();
        animator.SetTrigger(Hash("Idle"));
        animator.Update(1.0f / 60.0f);
        const auto now = animator.GetCurrentAnimatorStateInfo(0);
        for (const char* name : {"idle_variation_0", "idle_variation_1"}) {
            if (now.IsName(name)) variations.insert(name);
        }
        ASSERT_EQ(voiced.size(), 1u) << "an idle variation announces itself once";
        EXPECT_EQ(voiced[0].first, 1);
        // Lets the variation play to its end, which must bring the animator back to idle for the
        // assertion at the top of the next round.
        SecondsUntilStateLeaves(animator);
    }
    EXPECT_EQ(variations, (std::set<std::string>{"idle_variation_0", "idle_variation_1"}));
}

// The screens that show a character model (result and tutorial popups, the costume choice) drive
// its own controller by their triggers, from the state the model waits in.
TEST_F(PresentationTemplates, TheCharacterModelTakesTheScreensTriggers) {
    // The triggers are fired in order, one frame apart, and the state is checked after the last
    // one. A pair such as EnterFTUE and ExitFTUE must therefore end in idle, not in the entry
    // state it began from.
    struct Case {
        std::vector<const char*> triggers;
        const char* state;
    };
    const std::vector<Case> cases = {
        {{"EnterCelebration"}, "celebration"},
        {{"EnterFTUE"}, "ftue"},
        {{"EnterFTUE", "ExitFTUE"}, "idle"},
        {{"EnterCharacterCustomisation"}, "customisation"},
        {{"EnterCharacterCustomisation", "ExitCharacterCustomisation"}, "idle"},
        {{"ChangeCostume"}, "change_costume"},
    };
    const auto controller = ControllerOf("GrulkModel_03");
    ASSERT_NE(controller, nullptr);
    for (const Case& c : cases) {
        // A fresh animator is used for each case, because the triggers have to work from the entry
        // state. Reusing one would start the next case wherever the last had ended.
        anim::Animator animator(controller);
        animator.Update(1.0f / 60.0f);
        ASSERT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("entry"));
        std::string path;
        for (const char* trigger : c.triggers) {
            path += std::string(trigger) + " ";
            animator.SetTrigger(Hash(trigger));
            animator.Update(1.0f / 60.0f);
        }
        EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName(c.state)) << path << "-> " << c.state;
    }
    // Turned round into the new costume, the model poses for the choice again.
    anim::Animator animator(controller);
    animator.Update(1.0f / 60.0f);
    animator.SetTrigger(Hash("ChangeCostume"));
    animator.Update(1.0f / 60.0f);
    // The frame before this entered the costume change. Running that state out, without a further
    // trigger, has to lead to the customisation pose.
    SecondsUntilStateLeaves(animator);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("customisation"));
}

TEST_F(PresentationTemplates, TheCritterAnimatorsHaveTheTriggersTheFamilyDrives) {
    struct Case {
        const char* field;
        std::string prefab;
        std::vector<const char*> triggers;
    };
    // The trigger lists differ: releasing a baby belongs to the mother and the intro to the baby.
    // The template names come from the fixture's configuration, so a renamed prefab is followed
    // here without a change.
    const std::vector<Case> cases = {
        {"motherCritterPrefab", config.MotherCritterPrefab(), {"Idle", "BabyRelease", "CritterWin", "CritterFail"}},
        {"babyCritterPrefab", config.BabyCritterPrefab(), {"BabyIntro", "CritterWin", "CritterFail", "Idle"}},
    };
    for (const auto& c : cases) {
        engine::GameObject* critter = templates.Instantiate(c.prefab, {}, engine::Quaternion::Identity(), nullptr);
        ASSERT_NE(critter, nullptr) << c.field;
        EXPECT_NE(critter->GetComponent<anim::AnimatorComponent>(), nullptr) << c.field;
        const auto controller = ControllerOf(c.prefab);
        ASSERT_NE(controller, nullptr) << c.field;
        // The state must differ after the trigger, and that holds for Idle as well. A controller
        // that started in the very state Idle leads to would fail, so a critter needs a separate
        // starting state.
        for (const char* trigger : c.triggers) {
            // From the state the critter starts in, each trigger moves it on.
            anim::Animator animator(controller);
            animator.Update(1.0f / 60.0f);
            EXPECT_TRUE(animator.HasParameter(Hash(trigger))) << c.field << " lacks " << trigger;
            const int before = animator.GetCurrentAnimatorStateInfo(0).FullPathHash;
            animator.SetTrigger(Hash(trigger));
            animator.Update(1.0f / 60.0f);
            EXPECT_NE(animator.GetCurrentAnimatorStateInfo(0).FullPathHash, before) << c.field << ": " << trigger;
        }
    }
}

// The escort object's template puts it in the cell every escort level leaves free for it.
TEST_F(PresentationTemplates, TheEscortObjectStartsInAFreeCellNearTheBottomOfEveryEscortLevel) {
    const auto levels = Bundle("commons_levels");
    ASSERT_NE(levels, nullptr);
    int escortLevels = 0;
    for (const auto& entry : levels->Entries()) {
        const auto text = levels->Text(entry.name);
        // Assets that do not read as a level and levels of other modes are skipped without a
        // failure. The count after the loop makes sure that some escort level was tested at all.
        const auto level = text ? kq::qb::level::LevelModel::FromJson(*text) : std::nullopt;
        if (!level || level->GameModeModel.GameModeType != kq::qb::GameModeType::EscortMode) continue;
        ++escortLevels;
        // The grid is made anew for each level because the row counts differ. PlaceRack then sets
        // the shared RackPosition from the size of that grid, so it must run before the position
        // is read below; a value left from the previous level would shift the cell.
        kq::lib::rack::HexGridService grid(config);
        grid.CreateHexGrid(level->RowCount);
        kq::lib::rack::RackAnchors::PlaceRack(config, grid.Columns(), grid.Rows());
        auto& rackRoot = scenes.CreateObject("Rack");
        rackRoot.GetTransform().SetPosition(kq::lib::rack::RackAnchors::RackPosition);
        engine::GameObject* escort = templates.Instantiate(config.EscortObjectPrefab(), {}, engine::Quaternion::Identity(),
                                                           &rackRoot.GetTransform());
        ASSERT_NE(escort, nullptr);
        // Made under the rack's root, which stands at cell (0, 0): the template's own place is its
        // offset from there.
        const auto prefab = engine::Template::FromJson(TemplateBundleJson(config.EscortObjectPrefab()), "escort");
        ASSERT_TRUE(prefab);
        // The template's root position is an offset from the rack, so adding the rack's position
        // gives a world position, which the grid turns into column and row. The instance made
        // above serves to show that the template builds; the cell is worked out from the template
        // itself.
        const engine::Vector2Int cell =
            grid.ConvertWorldToOffsetCoordinates(kq::lib::rack::RackAnchors::RackPosition + prefab->Root().position);
        // Odd rows are one column shorter, which is what the subtraction of the lowest bit of y
        // expresses. On a board of 11 columns an even row accepts x from 0 to 10 and an odd row
        // from 0 to 9.
        EXPECT_TRUE(cell.y >= 0 && cell.y < grid.Rows() && cell.x >= 0 && cell.x < grid.Columns() - (cell.y & 1))
            << entry.name << ": the escort object stands off the board";
        // With 12 rows the escort has to start in row 10 or 11, as the check above already keeps
        // it below the number of rows.
        EXPECT_GE(cell.y, level->RowCount - 2) << entry.name << ": the escort starts near the bottom";
        for (const auto& record : level->RackEntities) {
            EXPECT_FALSE(record.Coordinates == cell) << entry.name << ": the escort start cell is taken";
        }
    }
    EXPECT_GT(escortLevels, 0);
}

// ---- sounds ---------------------------------------------------------------------------------------

// Every sound-group id the game's code plays in the foundation and the level.
std::vector<std::string> PlayedSoundIds() {
    using kq::lib::audio::AudioGameState;
    using kq::lib::audio::AudioManager;
    // This list is kept by hand: a sound the code starts to play under a new literal name has to
    // be added. Names that exist as constants are taken from their classes, so renaming those is
    // followed automatically. Repeated names do no harm.
    std::vector<std::string> ids = {
        "button_generic", "button_switch", "fx_special_rocketlaunch", "fx_bubble_launch", "ui_chest_button_unlock",
        "ui_grulk_unlocked", "fx_special_colorchange", "fx_special_paint", "fx_special_bubbledrop",
        "fx_special_explosion", "fx_matching_nomatch", "ui_desperatebuy_popup", "ui_desperatebuy_continue",
        "fx_matching_largedrop", "fx_target_switch", "fx_targeting_loop", "fx_powerup_activate", "ui_victory_start",
        "ms_village", "amb_village", "amb_forest", "fx_thief_suck_bubble", "tovik_hello",
        "tovik_whirl", "tovik_arrive", "moon_hello", AudioManager::BubblePopGroup, CritterRescueFamilyManager::BabyJumpSound};
    // The match sounds depend on how many bubbles were matched, so three sizes are sampled, and
    // the rule for choosing stays in MatchSoundId.
    for (const std::size_t matched : {3u, 5u, 9u}) ids.push_back(BubbleShooterSoundReactions::MatchSoundId(matched));
    // The HUD's reward flights: their start and each particle's landing.
    for (const char* id : {::qb::ui::doobering::CurrencyDisplayViewController::EmitSound,
                           ::qb::ui::doobering::CurrencyDisplayViewController::ReceiveSound,
                           ::qb::ui::metagame::LevelViewController::EmitSound, ::qb::ui::metagame::LevelViewController::ReceiveSound})
        ids.push_back(id);
    // The tutorial's dialog and popup, and the power-up lesson's presentation and landing.
    for (const char* id : {kq::qb::ftue::BaseFTUEState::DialogSound, kq::qb::ftue::BaseFTUEState::PopupSound,
                           kq::qb::ftue::states::PowerUpState::IntroduceSound, kq::qb::ftue::states::PowerUpState::InstallSound})
        ids.push_back(id);
    // Five modes with three states each add 15 music names. They come from the same function the
    // game asks, so a mode without a packed track is found here.
    for (int mode = 0; mode <= 4; ++mode) {
        for (const auto state : {AudioGameState::Gameplay, AudioGameState::GameplayDefeat, AudioGameState::GameplayVictory}) {
            ids.push_back(AudioManager::GetMusicEventIdForGameMode(state, static_cast<kq::qb::GameModeType>(mode)));
        }
    }
    // Played with the playing music's harmonic suffix, or none.
    for (const std::string suffix : {"", "_grk111", "_grk101", "_grk206"}) {
        // Each suffix adds eight names: two for each of the three stars, the dust and the cupcake.
        // One of them is "ui_victory_star1_grk111". Four suffixes, counting the plain one, make
        // 32.
        for (int star = 1; star <= 3; ++star) {
            ids.push_back("ui_victory_star" + std::to_string(star) + suffix);
            ids.push_back("fx_victory_star_sing" + std::to_string(star) + suffix);
        }
        ids.push_back("fx_magic_dust" + suffix);
        ids.push_back("fx_cupcake_pop" + suffix);
    }
    // Each voice action of each voice group, and the plain action every unknown character falls back to.
    for (const std::string action : {"anm_hitsuccess", "anm_hitgood", "anm_hitgreat", "anm_levelwin", "anm_levelfail",
                                     "anm_powerup", "anm_changecostume", "anm_enter", "anm_levelstart"}) {
        // The plain action is added once, then one name per voice group with the group's word
        // after an underscore. Raising voiceGroupCount therefore asks for nine more groups in the
        // packed audio.
        ids.push_back(action);
        for (int group = 0; group < AudioManager::voiceGroupCount; ++group) {
            ids.push_back(action + "_" + AudioManager::VoiceWord(group));
        }
    }
    return ids;
}

TEST(PresentationSounds, EverySoundTheCodePlaysHasAGroupWhoseClipsSdlMixerDecodes) {
    const auto audioBundle = Bundle("commons_audio");
    ASSERT_NE(audioBundle, nullptr);
    const auto description = audioBundle->Text("AudioSystem");
    ASSERT_TRUE(description);
    // The loader asks for clips by name, and they come from the same bundle as the description. A
    // name that is not packed gives nothing, which the clip assertion in the loop below can then
    // expose.
    const audio::ClipSource clips = [&audioBundle](const std::string& name) -> std::optional<std::vector<std::uint8_t>> {
        const auto* entry = audioBundle->Find(name);
        if (entry == nullptr) return std::nullopt;
        const auto bytes = audioBundle->Bytes(*entry);
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    };
    engine::CaptureLogSink log;
    const auto system = audio::AudioTemplateLoader::Load(std::string_view(*description), clips);
    ASSERT_NE(system, nullptr) << "the packed audio system does not load";

    // SDL chooses its audio driver when audio is opened, so the variable has to be set before
    // that. The dummy driver lets the test run on a machine without sound hardware.
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "dummy", 1), 0);
    std::string error;
    auto output = audio::SdlAudioOutput::Open(error, true);
    ASSERT_NE(output, nullptr) << error;

    // The map holds pointers into the loaded system, so that object must stay alive and its list
    // of groups unchanged while the map is in use. If two groups share a name, the later one is
    // the one tested.
    std::map<std::string, const audio::SoundGroupDesc*> groups;
    for (const auto& group : system->groups) groups[group.name] = &group;
    std::set<std::string> decoded;
    for (const auto& id : PlayedSoundIds()) {
        const auto it = groups.find(id);
        if (it == groups.end()) {
            // A missing group is recorded and the loop goes on, so one run lists all the missing
            // names. The rest of the body needs a group and is skipped.
            ADD_FAILURE() << "no sound group \"" << id << "\"";
            continue;
        }
        EXPECT_FALSE(it->second->variations.empty()) << id;
        for (const auto& variation : it->second->variations) {
            ASSERT_NE(variation.clip, nullptr) << id;
            EXPECT_GT(variation.clip->Duration(), 0.0) << id;
            // Groups may share a clip, but decoding is judged by the chunk count rising by one,
            // and a clip loaded earlier need not raise it again. Clips already seen are therefore
            // left out.
            if (!decoded.insert(variation.clip->assetName).second) continue;
            const std::size_t before = output->LoadedChunks();
            output->LoadClip(*variation.clip);
            EXPECT_EQ(output->LoadedChunks(), before + 1) << variation.clip->assetName << " does not decode";
        }
    }
    EXPECT_FALSE(log.Contains("", engine::LogLevel::Error));
    // Asserted first, since the lookup that follows throws for an unknown name.
    ASSERT_NE(groups.count(kq::lib::audio::AudioManager::BubblePopGroup), 0u);
    EXPECT_GE(groups.at(kq::lib::audio::AudioManager::BubblePopGroup)->variations.size(), 4u)
        << "the rising pop run needs a row of variations";
    EXPECT_TRUE(groups.at("fx_targeting_loop")->loop) << "the aiming sound loops until aiming ends";
}

// ---- texts ----------------------------------------------------------------------------------------

// Every text key the start-up and the level read, with where it comes from.
std::vector<std::string> ReadTextKeys() {
    // Starts with the duration texts of the start-up and adds the rest in groups. Where a class
    // can supply the key it is asked for it, so this list follows a change there; the literal keys
    // further down have to be kept in step by hand.
    std::vector<std::string> keys(std::begin(kq::qb::bootstrap::BootstrapSceneManager::DURATION_KEYS),
                                  std::end(kq::qb::bootstrap::BootstrapSceneManager::DURATION_KEYS));
    // Seven powers with a name and a description each give 14 keys, the 14 in the minimum that the
    // test below demands.
    for (int power = 1; power <= 7; ++power) {
        const auto type = static_cast<grulkpowers::GrulkPowerType>(power);
        keys.push_back(grulkpowers::ToLocaName(type));
        keys.push_back(grulkpowers::ToLocaDescription(type));
    }
    // A configuration that does not read contributes no keys and causes no failure at this point.
    // The same holds for the power-up panel below.
    if (const auto modes = Config<GameModesConfiguration>()) {
        for (const auto& mode : modes->gameModeConfigurations) keys.push_back(mode.DescriptionLocaKey());
    }
    if (const auto hud = Config<PowerUpHudConfiguration>()) {
        for (const auto& powerUp : hud->powerUps) {
            keys.push_back(powerUp.name);
            keys.push_back(powerUp.description);
        }
    }
    // The metagame shell's screens: the navigation bar, the HUD, the quit question, the daily bonus.
    for (int panel = 0; panel < qb::ui::metagame::PanelIndex::Count; ++panel) {
        keys.push_back(qb::ui::metagame::MetagameCanvasController::NavigationTextKey(panel));
    }
    for (const char* key : {"metagame_hud_lives", "metagame_hud_language", "metagame_hud_world", "metagame_quit_title",
                            "metagame_quit_text", "metagame_quit_quit", "metagame_quit_continue",
                            "metagame_dailybonus_title", "metagame_dailybonus_ready", "metagame_dailybonus_next",
                            "metagame_dailybonus_continue"}) {
        keys.push_back(key);
    }
    return keys;
}

// The "{n}" placeholders of a format, in order.
std::vector<std::string> Placeholders(const std::string& text) {
    // Matches a number in braces with an optional format, such as "{0}" or "{1:N0}", but not a
    // word such as "{name}". The format is part of what is returned, so "{1}" and "{1:N0}" are
    // different placeholders. The expression is static because compiling it for each text would be
    // slow.
    static const std::regex placeholder(R"(\{\d+(:[^}]*)?\})");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it) {
        found.push_back(it->str());
    }
    return found;
}

TEST(PresentationTexts, EveryKeyReadExistsInEveryLanguageWithTheDefaultLanguagesPlaceholders) {
    using namespace kq::lib::localisation;
    const auto loca = Bundle("commons_loca");
    ASSERT_NE(loca, nullptr);
    const auto mappingText = loca->Text(LocaMappingConfig::AssetName);
    ASSERT_TRUE(mappingText);
    const auto mapping = JsonRecord::FromJsonValue<LocaMappingConfig>(Json::parse(*mappingText, nullptr, false));
    ASSERT_TRUE(mapping);
    std::set<Languages> listed;
    for (const auto& language : mapping->languages) {
        // The insertion fails for a language listed before, which reports the duplicate, while the
        // set still holds it once. The later loop thus visits each language a single time.
        EXPECT_TRUE(listed.insert(language.LocaLanguage).second) << LanguageCode(language.LocaLanguage) << " twice";
        EXPECT_FALSE(language.LanguageName.empty());
    }
    EXPECT_EQ(listed.size(), 7u) << "every shipped language is listed";
    // The default language has to be in the list itself. The comparison of placeholders depends on
    // it: a key missing from the default dictionary is reported when the loop reaches that
    // language.
    EXPECT_EQ(listed.count(mapping->DefaultLanguage()), 1u);

    // A dictionary that is missing or does not read becomes an empty map. The loop then reports
    // the language as having none and goes on to list its keys as lacking, instead of failing
    // here.
    const auto dictionary = [&loca](Languages language) {
        const auto text = loca->Text(LocaDictionary::LANGUAGE_ASSET_PREFIX + LanguageCode(language));
        const auto read = text ? JsonRecord::FromJsonValue<LocaDictionary>(Json::parse(*text, nullptr, false)) : std::nullopt;
        return read ? read->GetDictionary() : std::unordered_map<std::string, std::string>{};
    };
    const auto fallback = dictionary(mapping->DefaultLanguage());
    const auto keys = ReadTextKeys();
    // The minimum comes to 25 keys and keeps the test from passing over a nearly empty list.
    ASSERT_GE(keys.size(), 7u + 14u + 4u);
    for (const Languages language : listed) {
        const auto phrases = dictionary(language);
        EXPECT_FALSE(phrases.empty()) << LanguageCode(language) << " has no dictionary";
        for (const auto& key : keys) {
            const auto it = phrases.find(key);
            if (it == phrases.end() || it->second.empty()) {
                ADD_FAILURE() << LanguageCode(language) << " lacks \"" << key << "\"";
                // An empty text counts as missing. The placeholders are not compared in that case,
                // so one fault does not show up as two.
                continue;
            }
            const auto base = fallback.find(key);
            if (base != fallback.end()) {
                // The lists are compared in order. A translation that turns "{0} of {1}" into "{1}
                // of {0}" fails just as one that drops a placeholder does.
                EXPECT_EQ(Placeholders(it->second), Placeholders(base->second)) << LanguageCode(language) << " " << key;
            }
        }
    }
}

}  // namespace

namespace {

// The shipped view configurations: each shown kind reads as the class its view reads, the coloured
// bubble's palette covers every colour a bubble carries, six critters in colour order, the pool
// holds the largest level's board and the launcher's slots, and every template named is packed.
TEST(EntityViewContent, EachShownKindReadsAsItsViewsConfigurationWithPaletteCrittersAndPool) {
    namespace bs = kq::qb::bubbleshooter;
    // A registry local to the test is filled with the game's classes. The collection is created by
    // its full name and read through that registry, because the entries are of different classes
    // that the JSON has to select.
    kq::lib::registry::ClassRegistry classes;
    kq::contexts::RegisterGameClasses(classes);
    const Json json = ConfigJson("EntityViewConfigurationCollection");
    ASSERT_FALSE(json.is_discarded());
    auto made = classes.Create<kq::lib::configuration::IConfiguration>("KQ.QB.BubbleShooter.EntityViewConfigurationCollection");
    auto collection = std::dynamic_pointer_cast<bs::EntityViewConfigurationCollection>(made);
    ASSERT_TRUE(collection);
    std::string error;
    ASSERT_TRUE(classes.Read<kq::lib::configuration::IConfiguration>(json, *collection, error)) << error;

    namespace tags = kq::lib::rack::components::tags;
    // The configuration is looked up by the type of the entity's tag. The cast gives null when the
    // kind has no entry and also when its entry was read as some other class, so one assertion
    // covers both.
    const auto colored = dynamic_cast<const bs::ColoredBubbleEntityViewConfiguration*>(
        collection->GetConfig(std::type_index(typeid(tags::ColoredBubbleTag))));
    ASSERT_NE(colored, nullptr);
    for (int c = 1; c <= 7; ++c) {
        EXPECT_TRUE(colored->Colors().GetBubbleColorConfig(static_cast<kq::lib::rack::BubbleColor>(c))) << "colour " << c;
    }
    std::size_t largest = 0;
    // The levels are read from the source tree, not from the packed bundle. Files that do not
    // parse, or hold no rack entities, are passed over, so other files in the folder do no harm.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QB_SOURCE_DIR) + "/content/commons_levels")) {
        std::ifstream in(entry.path());
        const Json level = Json::parse(in, nullptr, false);
        if (level.is_object() && level.contains("RackEntities")) largest = std::max(largest, level["RackEntities"].size());
    }
    // The pool must cover the fullest board and three bubbles more: if the largest level held 120
    // entities, the initial size would have to be at least 123.
    EXPECT_GE(colored->MemoryPoolSettings().InitialSize, static_cast<int>(largest) + 3);

    const auto rescue = dynamic_cast<const bs::RescueCharacterBubbleEntityViewConfiguration*>(
        collection->GetConfig(std::type_index(typeid(tags::RescueCharacterTag))));
    ASSERT_NE(rescue, nullptr);
    // The critter's picture is numbered by colour, so colour 4 must name "tex_critter_4". A colour
    // without a critter becomes an empty text, which cannot match and is reported instead of
    // throwing.
    for (int c = 1; c <= 6; ++c) {
        EXPECT_EQ(rescue->GetCritter(static_cast<kq::lib::rack::BubbleColor>(c)).value_or(""), "tex_critter_" + std::to_string(c));
    }
    const struct {
        std::type_index tag;
        bool isRightClass;
    } overlays[] = {
        {typeid(tags::ColorBombTag), dynamic_cast<const bs::ColorBombEntityViewConfiguration*>(collection->GetConfig(typeid(tags::ColorBombTag))) != nullptr},
        {typeid(tags::ColorRemoverTag), dynamic_cast<const bs::ColorRemoverEntityViewConfiguration*>(collection->GetConfig(typeid(tags::ColorRemoverTag))) != nullptr},
        {typeid(tags::ClearVisibleRackTag), dynamic_cast<const bs::ClearVisibleRackEntityViewConfiguration*>(collection->GetConfig(typeid(tags::ClearVisibleRackTag))) != nullptr},
        {typeid(tags::MultiMatcherTag), dynamic_cast<const bs::MultiMatcherEntityViewConfiguration*>(collection->GetConfig(typeid(tags::MultiMatcherTag))) != nullptr},
    };
    // The casts were already made while the table was filled, so this loop just reports the
    // results. The type's own name in the message tells which overlay has the wrong class or no
    // entry.
    for (const auto& overlay : overlays) EXPECT_TRUE(overlay.isRightClass) << overlay.tag.name();
    for (const auto& entry : json["viewConfigs"]) {
        // A template counts as packed when either template bundle holds it as readable JSON. It is
        // not built here; this check is about the name.
        const std::string prefab = entry["config"]["prefab"].get<std::string>();
        EXPECT_FALSE(TemplateBundleJson(prefab).is_discarded()) << prefab << " is not packed";
    }
}

}  // namespace
