#pragma once
// A single-line text field. A tap focuses it (typed text then comes from SDL's text input, or a
// script's "text" and "key" events); a tap elsewhere ends the editing. Typed characters that the
// content type refuses are dropped, and nothing is added past the limit in code points. Backspace
// and Delete remove whole code points, Left/Right/Home/End move the caret, Return submits and
// ends the editing. Its text label shows the text (with a caret while focused); the placeholder
// shows while the text is empty.
#include <string>

#include "platform/engine/ObjectRef.hpp"
#include "platform/ui/Event.hpp"
#include "platform/ui/Selectable.hpp"

namespace ui {

class Label;

class InputField : public Selectable {
public:
    enum class ContentType { Standard = 0, IntegerNumber = 1, Alphanumeric = 2, Name = 3 };

    ContentType contentType = ContentType::Standard;
    // In code points; 0: no limit.
    int characterLimit = 0;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onSubmit;
    Event<const std::string&> onEndEdit;

    const std::string& Text() const { return text_; }
    // Replaces the text (cut to the limit, not filtered), caret at the end; listeners run on a change.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    // Caret position in code points from the start.
    int Caret() const { return caret_; }
    bool IsFocused() const { return focused_; }

    void SetTextComponent(Label* label);
    void SetPlaceholder(Label* label);

    // Inserts typed text at the caret as the content type and the limit allow.
    void Type(std::string_view typed);
    void Press(input::Key key);

    bool TakesFocus() const override { return true; }
    void OnFocus(bool focused) override;
    void OnText(std::string_view text) override { Type(text); }
    void OnKey(input::Key key) override { Press(key); }

private:
    bool Accepts(std::string_view codePoint, const std::string& before) const;
    void Changed();
    void Show();

    std::string text_;
    int caret_ = 0;
    bool focused_ = false;
    engine::ObjectRef<Label> textComponent_;
    engine::ObjectRef<Label> placeholder_;
};

}  // namespace ui
