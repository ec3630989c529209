// The shipped world behind the main screen: its configuration names one scene part per panel, in
// panel order, each resolving to its panel; built from the packed templates with the game's
// components, the rig's camera is drawn beneath the screens and listed for the popups' stills,
// and the Village shows the stand-in chapter platform with the camera on its point; the events'
// settings hold the default (Cupcake) platform.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PackedContent.hpp"
#include "apps/standins/ChapterPlatformStandIn.hpp"
#include "apps/standins/MetaStandIns.hpp"
#include "apps/standins/MetagamePanels.hpp"
#include "foundation/engine/EngineComponents.hpp"
#include "platform/engine/ComponentMethods.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/Template.hpp"
#include "platform/engine/TemplateInstantiator.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderComponents.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/UiComponents.hpp"
#include "ui/framework/FrameworkComponents.hpp"
#include "ui/framework/PopupBackground.hpp"
#include "ui/metagame/IVillagePanel.hpp"
#include "ui/metagame/MetagameScreens.hpp"
#include "ui/metagame/environment/EnvironmentComponents.hpp"
#include "ui/metagame/environment/EnvironmentManager.hpp"

namespace {

using namespace contenttest;
namespace mg = qb::ui::metagame;

// Templates of the packed interface bundle through the real instantiator; members injected from
// the container.
class WorldTemplates final : public mg::INamedTemplateFactory {
public:
    // Registration fills one ComponentRegistry that Instantiate and, through a pointer,
    // EnvironmentManager share, so a component class left out here is unknown to both. The scene
    // manager and the container are kept by reference and must outlive this factory.
    WorldTemplates(engine::SceneManager& scenes, di::Container& container) : scenes_(scenes), container_(container) {
        kq::lib::utils::RegisterEngineComponents(components);
        ui::RegisterComponents(components);
        render::RegisterComponents(components);
        qb::ui::framework::RegisterComponents(components, methods);
        mg::RegisterEnvironmentComponents(components, injectors);
        kq::standins::RegisterChapterPlatformStandIn(components);
        mg::RegisterMetagameScreens(components, injectors);
        kq::standins::RegisterMetagamePanelStandIns(components, injectors);
        di::MemberInjectors::Register<qb::ui::framework::CaptureCamera>();
    }
    // Yields null when the bundle, the named asset or a readable template is missing, which
    // callers have to check. Malformed JSON is different: this parse runs with exceptions on, so
    // it throws and fails the test at once.
    engine::GameObject* Instantiate(const std::string& name, engine::Vector3 position, engine::Quaternion rotation,
                                    engine::Transform* parent) override {
        const auto file = Bundle("commons_ui_scenes");
        const auto text = file ? file->Text(name) : std::nullopt;
        if (!text) return nullptr;
        const auto prefab = engine::Template::FromJson(Json::parse(*text), name);
        if (!prefab) return nullptr;
        // The callback runs the member injectors on components as the template is built. Whatever
        // those components ask for must therefore be bound in the container before the first call.
        engine::TemplateInstantiator instantiator(scenes_, components,
                                                  [this](engine::Component& c) { di::MemberInjectors::Inject(container_, c); });
        return &instantiator.Instantiate(*prefab, position, rotation, parent);
    }

    engine::ComponentRegistry components;
    engine::ComponentMethods methods;
    kq::lib::utils::ComponentInjectors injectors;

private:
    engine::SceneManager& scenes_;
    di::Container& container_;
};

TEST(MetagameWorldContent, OnePartPerPanelTheCapturedRigAndTheVillagePlatform) {
    di::Container container;  // the scene's context outlives its objects
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    tween::TweenManager tweens{loop};
    scenes.RegisterScene("metagame", 3, {});
    scenes.LoadScene("metagame");
    loop.RunFrame();

    qb::ui::framework::CameraCaptureService captures;
    kq::standins::ChaptersService chapters;
    container.Bind<qb::ui::framework::CameraCaptureService>().FromInstance(captures);
    container.Bind<mg::IChaptersService>().FromInstance(chapters);
    // The signals are declared on the container's bus before a template is built or the
    // EnvironmentManager receives that bus, so nothing meets an undeclared signal.
    container.Bus().DeclareSignal<mg::MetagamePanelsPositionChangedSignal>();
    container.Bus().DeclareSignal<mg::UpdateGrulkCollectionScrollRectSignal>();
    WorldTemplates templates(scenes, container);
    container.Bind<mg::INamedTemplateFactory>().FromInstance(templates);

    const auto configuration = Config<mg::EnvironmentConfiguration>();
    ASSERT_TRUE(configuration);
    // The loaded record is const, while resolving the canvas types changes it. A mutable copy is
    // made for that, held by a shared pointer because UseConfiguration takes the same object
    // afterwards.
    auto world = std::make_shared<mg::EnvironmentConfiguration>(*configuration);
    world->ResolveCanvasTypes(templates.components);
    // This has to stop the test rather than merely record a failure, because the loop below
    // indexes entries 0 to 4 without a further check.
    ASSERT_EQ(world->sceneControllers.size(), 5u);
    // The order is the panel order, which the end of the test relies on: index 0 is the shop, 2
    // the Village and 3 the challenges.
    const char* panels[] = {"KQ.QB.UI.ShopCanvasController", "KQ.QB.UI.GrulkCollectionCanvasController",
                            mg::IVillagePanel::TypeId, "KQ.QB.UI.ChallengesCanvasController",
                            "KQ.QB.UI.SocialCanvasController"};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(world->sceneControllers[i].CanvasType(), panels[i]) << i;
    const auto events = Config<mg::CollectionEventsUiConfiguration>();
    ASSERT_TRUE(events);
    ASSERT_NE(events->GetConfiguration(mg::CollectibleKind::Cupcake), nullptr);

    mg::EnvironmentManager environment(container.Bus(), nullptr, templates, &templates.components);
    // The configuration is handed over before Initialize, with its canvas types already resolved
    // against the same registry. The scene controllers and the camera rig are read after
    // Initialize.
    environment.UseConfiguration(world);
    environment.Initialize();
    ASSERT_EQ(environment.SceneControllers().size(), 5u);
    mg::MetagameCameraRigView* rig = environment.CameraView();
    ASSERT_NE(rig, nullptr);
    ASSERT_NE(rig->CameraTransform(), nullptr);
    auto* camera = rig->CameraTransform()->GetGameObject().GetComponent<render::Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_LT(camera->Depth(), 0.0f) << "drawn before the screens";
    EXPECT_EQ(camera->GetTransform().Parent(), rig->CameraTarget()) << "the camera sits under its target";
    // The whole list is compared, so a second registered camera fails here just as a missing one
    // does.
    EXPECT_EQ(captures.GetCameras(), std::vector<render::Camera*>{camera}) << "a popup's still captures it";

    mg::ChapterSceneController* village = environment.GetChapterSceneController();
    ASSERT_NE(village, nullptr);
    // The cast gives null both when the Village has no platform and when its platform is of
    // another class, so the assertion below covers the two cases together.
    auto* platform = dynamic_cast<kq::standins::ChapterPlatformView*>(village->ChapterPlatformView());
    ASSERT_NE(platform, nullptr);
    ASSERT_NE(platform->CameraPosition(), nullptr);
    const auto at = platform->CameraPosition()->Position();
    // Only x and y have to agree with the platform's point. The camera's z is left out of the
    // comparison, so its distance from the scene is free to differ.
    EXPECT_NEAR(camera->GetTransform().Position().x, at.x, 1e-4f);
    EXPECT_NEAR(camera->GetTransform().Position().y, at.y, 1e-4f);

    // The Village's scenery lies between its neighbours' along the strip.
    const float shopX = environment.SceneControllers()[0]->CameraPosition().Position().x;
    const float challengesX = environment.SceneControllers()[3]->CameraPosition().Position().x;
    EXPECT_LT(shopX, at.x);
    EXPECT_GT(challengesX, at.x);

    // Gone with its scene: the capture registry forgets the camera.
    scenes.Destroy(rig->GetGameObject());
    loop.RunFrame();
    EXPECT_TRUE(captures.GetCameras().empty());
}

}  // namespace
