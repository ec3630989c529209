/*
 * Checks typing into a text field and the query helpers that look at a UI tree from outside. The
 * field tests build a canvas holding a field with a text label and a placeholder, then either call
 * the field's typing and key methods directly or drive it through a scripted touch source, the
 * touch layer and the event system. The field's text and its label's text are compared separately,
 * because the label also carries the caret. The query test builds one small tree and switches
 * single conditions to see which of them change the answers.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "UiFixture.hpp"
#include "platform/input/ScriptedTouchSource.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/RichTextLabel.hpp"
#include "platform/ui/UiQuery.hpp"

namespace {

using engine::Color;
using input::Key;
using ui::InputField;
using uitest::UiScene;

struct FieldScene : UiScene {
    FieldScene() {
        canvas = &AddCanvas(0, "Screen");
        canvas->GetGameObject().AddComponent<ui::GraphicRaycaster>();
        auto& image = AddImage(canvas->GetGameObject(), "Field", {0, 0}, {200, 40}, Color::White());
        field = &image.GetGameObject().AddComponent<InputField>();
        auto& text = AddNode(image.GetGameObject(), "Text", {0, 0}, {200, 40}).AddComponent<ui::Label>();
        auto& placeholder = AddNode(image.GetGameObject(), "Placeholder", {0, 0}, {200, 40}).AddComponent<ui::Label>();
        placeholder.SetText("Your name");
        field->SetTextComponent(&text);
        field->SetPlaceholder(&placeholder);
        label = &text;
        // The local reference hides the member of the same name, so the member has to be reached
        // through this.
        this->placeholder = &placeholder;
    }
    ui::Canvas* canvas;
    InputField* field;
    ui::Label* label;
    ui::Label* placeholder;
};

// A limit of 0 means no limit, as the uncut rows show. With a limit of 5, "Größenänderung" stops
// at "Größe", which is five code points but seven bytes, so a limit counted in bytes would cut it
// earlier.
TEST(InputField, ContentTypesAndTheLimitInCodePointsDecideWhatIsTyped) {
    struct Case {
        InputField::ContentType type;
        int limit;
        const char* typed;
        const char* text;
    };
    // Some filters depend on what stands before the typed character. A minus counts only at the
    // start, so "-12a3-4" gives "-1234". A name drops a space at the start or after another space,
    // and gets a capital after a space but not after an apostrophe.
    const Case cases[] = {
        {InputField::ContentType::Standard, 0, "Hello, world!", "Hello, world!"},
        {InputField::ContentType::Standard, 0, "two\nlines", "twolines"},
        {InputField::ContentType::Standard, 5, "Größenänderung", "Größe"},
        {InputField::ContentType::Standard, 3, "Привет", "При"},
        {InputField::ContentType::IntegerNumber, 0, "-12a3-4", "-1234"},
        {InputField::ContentType::Alphanumeric, 0, "ab_c 1ü2", "abc12"},
        {InputField::ContentType::Name, 0, "anna  maria o'neil", "Anna Maria O'neil"},
        {InputField::ContentType::Name, 0, " jörg", "Jörg"},
    };
    for (const Case& c : cases) {
        FieldScene scene;
        scene.field->contentType = c.type;
        scene.field->characterLimit = c.limit;
        scene.field->Type(c.typed);
        EXPECT_EQ(scene.field->Text(), c.text) << c.typed;
    }
}

TEST(InputField, BackspaceDeleteAndTheCaretWorkOnWholeCodePoints) {
    FieldScene scene;
    scene.field->Type("Grüß");
    EXPECT_EQ(scene.field->Caret(), 4);
    scene.field->Press(Key::Backspace);
    EXPECT_EQ(scene.field->Text(), "Grü");
    scene.field->Press(Key::Backspace);
    EXPECT_EQ(scene.field->Text(), "Gr") << "the two bytes of ü go at once";
    // The caret stands at 2 here, so the text becomes "GrЖизнь". Home and Right then put the caret
    // at 1, and Delete takes the "r" after it, not the "G" before it.
    scene.field->Type("Жизнь");
    scene.field->Press(Key::Home);
    scene.field->Press(Key::Right);
    scene.field->Press(Key::Delete);
    EXPECT_EQ(scene.field->Text(), "GЖизнь");
    scene.field->Press(Key::End);
    scene.field->Press(Key::Left);
    scene.field->Type("x");
    EXPECT_EQ(scene.field->Text(), "GЖизнxь");
    // The caret stands at 6, after the "x", so six presses empty everything before it and the
    // other fourteen must do nothing. The "ь" after the caret stays.
    for (int i = 0; i < 20; ++i) scene.field->Press(Key::Backspace);
    EXPECT_EQ(scene.field->Text(), "ь");
    EXPECT_EQ(scene.field->Caret(), 0);
}

TEST(InputField, ATapFocusesTypedTextComesFromTheTouchLayerAndReturnSubmits) {
    FieldScene scene;
    ui::EventSystem events;
    input::TouchInput touch;
    events.Attach(touch);
    input::ScriptedTouchSource script;
    // The first argument is the frame in which the input arrives, and each call of step below
    // plays one frame, so the number of step calls has to match this script.
    script.Tap(0, "Screen/Field").Type(1, "Zoë").Press(2, Key::Backspace).Type(3, "e").Press(4, Key::Return).Type(5, "ignored");
    touch.SetSource(&script);
    std::vector<std::string> submitted;
    scene.field->onSubmit.AddListener([&](const std::string& t) { submitted.push_back(t); });
    // The touch layer has to read the script before the event system handles the frame; the other
    // way round, each input would reach the field one step late.
    const auto step = [&] {
        touch.Update(1.0f / 60.0f);
        events.Update(touch);
    };
    step();
    EXPECT_TRUE(scene.field->IsFocused());
    EXPECT_FALSE(scene.placeholder->Enabled());
    step();
    EXPECT_EQ(scene.label->Text(), "Zoë|") << "the caret shows while focused";
    // Two frames pass before the check: Backspace turns "Zoë" into "Zo", then the typed "e" makes
    // it "Zoe".
    step();
    step();
    EXPECT_EQ(scene.field->Text(), "Zoe");
    step();
    EXPECT_EQ(submitted, (std::vector<std::string>{"Zoe"}));
    EXPECT_FALSE(scene.field->IsFocused());
    step();
    EXPECT_EQ(scene.field->Text(), "Zoe") << "not focused: typing goes nowhere";
    EXPECT_EQ(scene.label->Text(), "Zoe");
}

TEST(UiQuery, FindsByPathAndTellsTextShownInteractableAndScreenRect) {
    UiScene scene;
    auto& canvas = scene.AddCanvas(0, "Screen");
    canvas.GetGameObject().AddComponent<ui::GraphicRaycaster>();
    // The two pairs are opposite corners, not a place and a size, so this frame is 100 by 50 and
    // starts at (10, 10).
    auto& frame = scene.AddNode(canvas.GetGameObject(), "Frame", {10, 10}, {110, 60});
    auto& ok = scene.AddImage(frame, "Ok", {0, 0}, {50, 20}, Color::White());
    auto& button = ok.GetGameObject().AddComponent<ui::Button>();
    auto& caption = scene.AddNode(ok.GetGameObject(), "Caption", {0, 0}, {50, 20}).AddComponent<ui::RichTextLabel>();
    caption.SetText("<b>OK</b> <color=#FF0000>now</color>");
    auto& hidden = scene.AddNode(frame, "Hidden", {0, 0}, {10, 10});
    hidden.AddComponent<ui::CanvasGroup>().alpha = 0.0f;

    engine::GameObject* found = ui::UiQuery::Find("Screen/Frame/Ok");
    ASSERT_EQ(found, &ok.GetGameObject());
    EXPECT_EQ(ui::UiQuery::Find("Screen/Frame/Nope"), nullptr);
    EXPECT_EQ(ui::UiQuery::Find("Other/Frame/Ok"), nullptr);
    EXPECT_EQ(ui::UiQuery::FindByName("Caption").size(), 1u);
    EXPECT_EQ(ui::UiQuery::PathOf(caption.GetGameObject()), "Screen/Frame/Ok/Caption");
    EXPECT_EQ(ui::UiQuery::TextOf(*found), "OK now");
    // Ok starts at the frame's corner, so (0, 0) in the frame is (10, 10) on the screen, followed
    // by its size of 50 by 20.
    EXPECT_EQ(ui::UiQuery::ScreenRect(*found), (engine::Rect{10, 10, 50, 20}));
    EXPECT_TRUE(ui::UiQuery::IsShown(*found));
    EXPECT_FALSE(ui::UiQuery::IsShown(hidden)) << "faded out";
    ui::EventSystem events;
    EXPECT_TRUE(ui::UiQuery::IsInteractable(caption.GetGameObject())) << "through its button";
    events.SetInputLocked(true);
    EXPECT_FALSE(ui::UiQuery::IsInteractable(*found)) << "the lock";
    events.SetInputLocked(false);
    button.interactable = false;
    EXPECT_FALSE(ui::UiQuery::IsInteractable(*found));
    button.interactable = true;
    // The raycaster stays disabled from here on, which is why the dump below reports the button as
    // not interactable although its own flag is true again.
    canvas.GetGameObject().GetComponent<ui::GraphicRaycaster>()->SetEnabled(false);
    EXPECT_FALSE(ui::UiQuery::IsInteractable(*found)) << "the raycaster";

    const nlohmann::json dump = ui::UiQuery::Dump();
    std::vector<std::string> paths;
    for (const auto& node : dump) paths.push_back(node["path"]);
    // Parents come before their children, and the faded-out node is left out. The indices 2 and 3
    // below rely on this order.
    EXPECT_EQ(paths, (std::vector<std::string>{"Screen", "Screen/Frame", "Screen/Frame/Ok", "Screen/Frame/Ok/Caption"}));
    EXPECT_EQ(dump[3]["text"], "OK now");
    EXPECT_EQ(dump[2]["interactable"], false);
}

}  // namespace
