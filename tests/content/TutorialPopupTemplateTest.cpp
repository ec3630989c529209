// The packed tutorial popup, made with the game's registrations: its character view is the
// character renderer, which shows the first character's packed model at start; the model greets at
// "EnterFTUE" and goes back to idle at "ExitFTUE".
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "level/grulk/GrulkView.hpp"
#include "level/headless/LevelTemplateComponents.hpp"
#include "level_ui/tutorial/FTUEPopupCanvasController.hpp"
#include "level_ui/tutorial/TutorialScreenRegistration.hpp"
#include "platform/animation/AnimatorComponent.hpp"
#include "platform/engine/ComponentMethods.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/Template.hpp"
#include "platform/engine/TemplateInstantiator.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderComponents.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/UiComponents.hpp"
#include "tests/content/PackedContent.hpp"
#include "ui/framework/ChildPath.hpp"
#include "ui/framework/FrameworkComponents.hpp"
#include "ui/framework/UI3DObjectRenderer.hpp"
#include "ui/metagame/Grulk3DRenderer.hpp"
#include "ui/metagame/IGrulksCollectionService.hpp"

namespace {

using Trigger = kq::qb::bubbleshooter::GrulkAnimationParameters;
using kq::qb::bubbleshooter::GrulkCharacter;

// Gives nullopt when the bundle itself can't be had, so callers handle a missing bundle and a
// missing asset in the same way.
std::optional<std::string> GrulkAsset(const std::string& name) {
    const auto bundle = contenttest::Bundle("commons_grulks");
    return bundle != nullptr ? bundle->Text(name) : std::nullopt;
}

// The first character, with its packed model's name.
class Collection final : public qb::ui::metagame::IGrulksCollectionService {
public:
    const qb::ui::metagame::Grulk* GetGrulk(GrulkCharacter character) const override {
        // Any other character gives null, so the test can show a model only for character 1.
        return character == GrulkCharacter{1} ? &first_ : nullptr;
    }

private:
    qb::ui::metagame::Grulk first_{GrulkCharacter{1}, 0, 0, "GrulkModel_01"};
};

TEST(TutorialPopupTemplate, TheCharacterIsThePackedModelAndGreetsBetweenEnterAndExit) {
    const auto bundle = contenttest::Bundle("commons_ui");
    ASSERT_NE(bundle, nullptr);
    const std::optional<std::string> text = bundle->Text("FTUEPopupCanvas");
    ASSERT_TRUE(text.has_value());
    auto source = engine::Template::Parse(*text, "FTUEPopupCanvas");
    ASSERT_TRUE(source.has_value());
    // Has to exist before anything is registered or instantiated: the last checks search it for
    // errors, including those logged while the popup is being made.
    engine::CaptureLogSink log;
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    tween::TweenManager tweens{loop};
    engine::ComponentRegistry registry;
    engine::ComponentMethods methods;
    scenes.RegisterScene("s", 0, {});
    scenes.LoadScene("s", engine::LoadSceneMode::Additive);
    loop.RunFrame();
    ui::RegisterComponents(registry);
    render::RegisterComponents(registry);
    qb::ui::framework::RegisterComponents(registry, methods);
    kq::qb::ftue::RegisterTutorialScreens(registry);
    kq::lib::utils::ComponentInjectors injectors;
    qb::ui::metagame::RegisterGrulk3DRenderer(registry, injectors);
    // Controllers are looked up by name in the characters' bundle, not in the popup's; a name
    // without an asset gives a null controller.
    kq::qb::bubbleshooter::RegisterLevelTemplateComponents(registry, [](const std::string& name) -> std::shared_ptr<const anim::AnimatorController> {
        const auto controller = GrulkAsset(name);
        return controller ? anim::AnimatorController::FromText(*controller) : nullptr;
    });
    Collection collection;
    std::vector<std::string> asked;
    // A second instantiator just for character models. It shares the scenes and the registry with
    // the popup's but has no component callback, so nothing inside a model gets the set-up done
    // below.
    engine::TemplateInstantiator models{scenes, registry};
    // The name is noted before the lookup, so a request that finds nothing is counted too. A
    // missing asset and a template that doesn't parse both give null.
    const auto lookup = [&asked](const std::string& name) -> std::shared_ptr<const engine::Template> {
        asked.push_back(name);
        const auto model = GrulkAsset(name);
        if (!model) return nullptr;
        auto parsed = engine::Template::Parse(*model, name);
        return parsed ? std::make_shared<const engine::Template>(std::move(*parsed)) : nullptr;
    };
    // The callback is handed components of every kind and the cast picks out the character
    // renderer. It gets its collection and model source here, before the first frame after
    // instantiation, because it asks for its model at start.
    engine::TemplateInstantiator instantiator{scenes, registry, [&](engine::Component& c) {
                                                  if (auto* r = dynamic_cast<qb::ui::metagame::Grulk3DRenderer*>(&c)) {
                                                      r->Construct(&collection, nullptr);
                                                      r->SetModelSource(lookup, [&models](const engine::Template& t, engine::Transform& parent)
                                                                                    -> engine::GameObject& { return models.Instantiate(t, &parent); });
                                                  }
                                              }};
    // The table was filled by the framework's registration above and has to be set before
    // Instantiate, which is when the popup is built.
    instantiator.SetMethods(&methods);
    engine::GameObject& root = instantiator.Instantiate(*source);
    // This frame lets the new components start; the model and the studio checked below are looked
    // at only after it.
    loop.RunFrame();

    auto* popup = root.GetComponent<kq::qb::ftue::FTUEPopupCanvasController>();
    ASSERT_NE(popup, nullptr);
    engine::GameObject* object = qb::ui::framework::FindChild(root, "Frame/Character");
    ASSERT_NE(object, nullptr);
    auto* character = object->GetComponent<qb::ui::metagame::Grulk3DRenderer>();
    ASSERT_NE(character, nullptr);
    // The popup's own reference, filled from the template, has to lead to the very component found
    // by path, since the triggers below are sent through the popup.
    EXPECT_EQ(popup->grulkRenderer, character);
    auto* view = object->GetComponent<qb::ui::framework::UI3DObjectRenderer>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->RenderCamera(), nullptr) << "the layout links the view's camera";

    // At start the first character's model stands on the studio's stage, on the view's layer.
    EXPECT_EQ(asked, (std::vector<std::string>{"GrulkModel_01"}));
    EXPECT_EQ(character->CurrentGrulkCharacter(), GrulkCharacter{1});
    ASSERT_NE(character->View(), nullptr);
    engine::GameObject& model = character->View()->GetGameObject();
    EXPECT_EQ(model.Layer(), static_cast<int>(view->layer));
    EXPECT_TRUE(view->RenderCamera()->Draws(model.Layer()));
    // The camera's parent is the studio, and a studio without a parent is a root of its own, no
    // longer under the popup.
    EXPECT_EQ(view->RenderCamera()->GetTransform().Parent()->Parent(), nullptr) << "the studio left the canvas";
    // Taken from the model itself, so the state checks below show that a trigger sent through the
    // popup reaches the animator of the model on the stage.
    anim::Animator& animator = model.GetComponent<anim::AnimatorComponent>()->GetAnimator();

    popup->grulkRenderer->SetAnimationTrigger(Trigger::EnterFTUE);
    // 30 frames of 1/60 s make half a second of animation, time for the transition to end before
    // the state is read.
    for (int i = 0; i < 30; ++i) loop.RunFrame(1.0 / 60.0);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("ftue")) << "greeting";
    EXPECT_TRUE(view->RenderCamera()->Enabled()) << "a frame is asked for every frame while the model shows";

    popup->grulkRenderer->SetAnimationTrigger(Trigger::ExitFTUE);
    // The same half second for the way back; the model has to be in its greeting state first,
    // which the check above has shown.
    for (int i = 0; i < 30; ++i) loop.RunFrame(1.0 / 60.0);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("idle"));
    // The model's pictures and its animator's behaviours are the game's to load; the view and
    // the popup's template must not complain.
    for (const char* part : {"Grulk3DRenderer", "3D object view", "FTUEPopupCanvas"}) {
        // Only errors that mention one of these parts fail the test; errors about other things in
        // the log are let through.
        EXPECT_FALSE(log.Contains(part, engine::LogLevel::Error)) << part;
    }
}

}  // namespace
