// A template sets the screen frame's fields on the screen classes registered through
// RegisterScreenClass, and the click guard's on "UI.MultipleButtonClickPreventer".
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/Template.hpp"
#include "platform/engine/TemplateInstantiator.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiComponents.hpp"
#include "ui/framework/BaseConfirmationPopupCanvasController.hpp"
#include "ui/framework/BasePopupCanvasController.hpp"
#include "ui/framework/FrameworkComponents.hpp"
#include "ui/framework/MultipleButtonClickPreventer.hpp"
#include "ui/framework/ScreenClassFields.hpp"

namespace {

namespace fw = qb::ui::framework;

// Adds nothing to its base, so whatever a template sets on it is a field of the frame. The same
// holds for the two classes below.
class Popup : public fw::BasePopupCanvasController {};
class Confirm : public fw::BaseConfirmationPopupCanvasController {};
class Root : public fw::BaseCanvasController {};

// A screen of the class with its fields, over children "Content" (a canvas group), "Fill", "Yes"
// and "No" (buttons; "Yes" guarded).
std::string ScreenTemplate(const std::string& className, const std::string& fields) {
    // Class name and fields are pasted into the JSON unescaped, so the fields must be a complete
    // object, "{}" at the least. The "ref" values used by the tests name the children listed here.
    return R"({"name": "Screen", "components": [{"class": "UI.RectTransform"}, {"class": "UI.Canvas"},
      {"class": ")" + className + R"(", "fields": )" + fields + R"(}],
      "children": [
        {"name": "Content", "components": [{"class": "UI.RectTransform"}, {"class": "UI.CanvasGroup"}]},
        {"name": "Fill", "components": [{"class": "UI.RectTransform"}, {"class": "UI.Button"}]},
        {"name": "Yes", "components": [{"class": "UI.RectTransform"}, {"class": "UI.Button"},
          {"class": "UI.MultipleButtonClickPreventer", "fields": {"automaticallyReactivateButton": false,
                                                                   "preventClickEventsForSeconds": 1.5}}]},
        {"name": "No", "components": [{"class": "UI.RectTransform"}, {"class": "UI.Button"}]}]})";
}

// Holds what is needed to turn template text into live screens. The constructor registers the UI
// components, the click guard and the screen classes, because a template names its components by
// their registered names.
struct Screens {
    Screens() {
        // The scene is loaded and a frame is run first, so that it is in place before Make creates
        // objects.
        scenes.RegisterScene("s", 0, {});
        scenes.LoadScene("s", engine::LoadSceneMode::Additive);
        loop.RunFrame();
        ui::RegisterComponents(registry);
        fw::RegisterClickGuard(registry);
        fw::RegisterClickGuard(registry);  // a second registration changes nothing
        fw::RegisterScreenClass<Popup>(registry, "Test.Popup");
        fw::RegisterScreenClass<Confirm>(registry, "Test.Confirm");
        fw::RegisterScreenClass<Root>(registry, "Test.Root");
    }
    // Each call parses its own template and returns the root object. "Screen" is the name the
    // reference test later looks for in the log.
    engine::GameObject& Make(const std::string& className, const std::string& fields) {
        const auto source = engine::Template::Parse(ScreenTemplate(className, fields), "Screen");
        EXPECT_TRUE(source.has_value());
        return instantiator.Instantiate(*source);
    }
    // The result of Find is used directly, so the name must be that of an existing child.
    static engine::GameObject& Child(engine::GameObject& screen, const char* name) {
        return screen.GetTransform().Find(name)->GetGameObject();
    }
    static ui::Button* ButtonOf(engine::GameObject& screen, const char* name) { return Child(screen, name).GetComponent<ui::Button>(); }

    // The order of these members matters: the scene manager takes the loop, and the instantiator
    // takes the scenes and the registry, so each must be built after what it refers to.
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    engine::ComponentRegistry registry;
    engine::TemplateInstantiator instantiator{scenes, registry};
};

TEST(ScreenClassFields, ATemplateSetsTheFieldsItsClassHasAndIgnoresTheRest) {
    Screens s;
    engine::CaptureLogSink log;
    // The same full set goes to all three classes. Its flags are all false, the opposite of the
    // defaults checked further down, so a false flag proves that the template was read.
    const std::string all = R"({"contentCanvasGroup": {"ref": "Content"}, "isDismissable": false,
        "overlayFillDismissButton": {"ref": "Fill"}, "acceptButton": {"ref": "Yes"}, "cancelButton": {"ref": "No"},
        "dismissOnAccept": false, "dismissOnCancel": false})";

    engine::GameObject& confirmObject = s.Make("Test.Confirm", all);
    auto* confirm = confirmObject.GetComponent<Confirm>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_FALSE(confirm->isDismissable);
    EXPECT_FALSE(confirm->dismissOnAccept);
    EXPECT_FALSE(confirm->dismissOnCancel);
    // Compares addresses, so the reference must resolve to the button of this very screen.
    EXPECT_EQ(confirm->OverlayFillDismissButton(), Screens::ButtonOf(confirmObject, "Fill"));
    EXPECT_EQ(confirm->AcceptButton(), Screens::ButtonOf(confirmObject, "Yes"));
    EXPECT_EQ(confirm->CancelButton(), Screens::ButtonOf(confirmObject, "No"));
    EXPECT_EQ(confirm->ContentCanvasGroup(), Screens::Child(confirmObject, "Content").GetComponent<ui::CanvasGroup>());

    // A popup has no confirmation fields and a root no dismissal: what they lack is not read.
    engine::GameObject& popupObject = s.Make("Test.Popup", all);
    auto* popup = popupObject.GetComponent<Popup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->isDismissable);
    EXPECT_EQ(popup->OverlayFillDismissButton(), Screens::ButtonOf(popupObject, "Fill"));
    engine::GameObject& rootObject = s.Make("Test.Root", all);
    EXPECT_EQ(rootObject.GetComponent<Root>()->ContentCanvasGroup(),
              Screens::Child(rootObject, "Content").GetComponent<ui::CanvasGroup>());
    // Covers all three screens: fields a class lacks are passed over without an error, such as
    // "acceptButton" on the popup.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);

    // Nothing set: the defaults of the frame.
    auto* plain = s.Make("Test.Confirm", "{}").GetComponent<Confirm>();
    // An empty field object leaves the flags true and the accept button null.
    EXPECT_TRUE(plain->isDismissable);
    EXPECT_TRUE(plain->dismissOnAccept);
    EXPECT_TRUE(plain->dismissOnCancel);
    EXPECT_EQ(plain->AcceptButton(), nullptr);

    // The click guard's fields.
    auto* guard = Screens::Child(confirmObject, "Yes").GetComponent<fw::MultipleButtonClickPreventer>();
    ASSERT_NE(guard, nullptr);
    // These values come from the component on the child "Yes", so fields are applied below the
    // root of a template as well.
    EXPECT_FALSE(guard->automaticallyReactivateButton);
    EXPECT_FLOAT_EQ(guard->preventClickEventsForSeconds, 1.5f);
}

TEST(ScreenClassFields, AReferenceThatNamesNothingIsAnErrorNamingTheTemplateAndLeavesTheField) {
    Screens s;
    engine::CaptureLogSink log;
    // A reference can fail in two ways. "Nowhere" matches no child, while "Content" and "Fill"
    // exist but lack the component the field needs: the first has no button, the second no canvas
    // group.
    const struct {
        const char* fields;
        const char* named;
    } cases[] = {
        {R"({"acceptButton": {"ref": "Nowhere"}, "cancelButton": {"ref": "No"}})", "acceptButton"},
        {R"({"overlayFillDismissButton": {"ref": "Content"}})", "overlayFillDismissButton"},
        {R"({"contentCanvasGroup": {"ref": "Fill"}})", "contentCanvasGroup"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        // The log collects over all cases, so the errors of this case show only as growth over the
        // count taken here.
        const std::size_t before = log.Count(engine::LogLevel::Error);
        engine::GameObject& object = s.Make("Test.Confirm", c.fields);
        auto* confirm = object.GetComponent<Confirm>();
        // A bad reference does not stop the screen from being made; the component is still there
        // with the field unset.
        ASSERT_NE(confirm, nullptr);
        EXPECT_GT(log.Count(engine::LogLevel::Error), before);
        EXPECT_TRUE(log.Contains("Screen")) << "the error names the template";
        EXPECT_TRUE(log.Contains(c.named));
        // Holds in each case, as both buttons are either named by a bad reference or not
        // mentioned. The valid "cancelButton" in the first case does not make up for the bad one
        // beside it.
        EXPECT_EQ(confirm->AcceptButton(), nullptr);
        EXPECT_EQ(confirm->OverlayFillDismissButton(), nullptr);
    }
}

}  // namespace
