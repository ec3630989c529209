// The packed tutorial popup, made with the game's registrations: its character is linked, starts
// beside its place, walks in at "EnterFTUE" and out again at "ExitFTUE".
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "apps/standins/Grulk3DRendererStandIn.hpp"
#include "level_ui/tutorial/FTUEPopupCanvasController.hpp"
#include "level_ui/tutorial/TutorialScreenRegistration.hpp"
#include "platform/engine/ComponentMethods.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/Template.hpp"
#include "platform/engine/TemplateInstantiator.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiComponents.hpp"
#include "tests/content/PackedContent.hpp"
#include "ui/framework/ChildPath.hpp"
#include "ui/framework/FrameworkComponents.hpp"

namespace {

using Trigger = kq::qb::bubbleshooter::GrulkAnimationParameters;

TEST(TutorialPopupTemplate, TheCharacterWalksInAtEnterAndOutAtExit) {
    const auto bundle = contenttest::Bundle("commons_ui");
    ASSERT_NE(bundle, nullptr);
    const std::optional<std::string> text = bundle->Text("FTUEPopupCanvas");
    ASSERT_TRUE(text.has_value());
    auto source = engine::Template::Parse(*text, "FTUEPopupCanvas");
    ASSERT_TRUE(source.has_value());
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
    qb::ui::framework::RegisterComponents(registry, methods);
    kq::qb::ftue::RegisterTutorialScreens(registry);
    kq::standins::RegisterGrulk3DRendererStandIn(registry);
    engine::TemplateInstantiator instantiator{scenes, registry};
    instantiator.SetMethods(&methods);
    engine::GameObject& root = instantiator.Instantiate(*source);
    loop.RunFrame();

    auto* popup = root.GetComponent<kq::qb::ftue::FTUEPopupCanvasController>();
    ASSERT_NE(popup, nullptr);
    engine::GameObject* object = qb::ui::framework::FindChild(root, "Frame/Character");
    ASSERT_NE(object, nullptr);
    auto* character = object->GetComponent<kq::standins::Grulk3DRenderer>();
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(popup->grulkRenderer, character);
    auto* rect = object->GetComponent<ui::RectTransform>();
    ASSERT_NE(rect, nullptr);
    const float hiddenX = rect->AnchoredPosition().x;

    popup->grulkRenderer->SetAnimationTrigger(Trigger::EnterFTUE);
    for (int i = 0; i < 60; ++i) loop.RunFrame(1.0 / 60.0);
    EXPECT_TRUE(character->WalkedIn());
    EXPECT_NEAR(rect->AnchoredPosition().x, hiddenX - character->hiddenOffsetX, 1.0f) << "not at its place";

    // A trigger the placeholder has no walk for leaves it where it is.
    popup->grulkRenderer->SetAnimationTrigger(Trigger::EnterCelebration);
    for (int i = 0; i < 60; ++i) loop.RunFrame(1.0 / 60.0);
    EXPECT_NEAR(rect->AnchoredPosition().x, hiddenX - character->hiddenOffsetX, 1.0f);

    popup->grulkRenderer->SetAnimationTrigger(Trigger::ExitFTUE);
    for (int i = 0; i < 60; ++i) loop.RunFrame(1.0 / 60.0);
    EXPECT_FALSE(character->WalkedIn());
    EXPECT_NEAR(rect->AnchoredPosition().x, hiddenX, 1.0f) << "not back beside its place";
    EXPECT_LT(character->hiddenOffsetX, 0.0f);
}

}  // namespace
