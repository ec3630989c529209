/*
 * Edits one line of text in code points and mirrors it into a label and a placeholder. Typed text
 * passes through Type, which filters with Accepts; keys go through Press. Both end an edit in
 * Changed, which redraws by Show and then notifies, while the setters skip the filter. The caret
 * is a count of code points between 0 and the length of the text, so code that replaces the text
 * must move the caret with it.
 */
#include "platform/ui/InputField.hpp"

#include <SDL2/SDL.h>

#include <vector>

#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TextRenderer.hpp"

namespace ui {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Join(const std::vector<std::string_view>& cps, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to && i < cps.size(); ++i) out += cps[i];
    return out;
}

}  // namespace

void InputField::SetText(std::string text) {
    // The comparison is made after the cut to the limit: with a limit of 3 and the text "abc",
    // setting "abcd" stores "abc" again and notifies nobody.
    const std::string old = text_;
    SetTextWithoutNotify(std::move(text));
    if (text_ != old) onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string text) {
    auto cps = SplitCodePoints(text);
    if (characterLimit > 0 && cps.size() > static_cast<std::size_t>(characterLimit)) {
        text = Join(cps, 0, static_cast<std::size_t>(characterLimit));
        // The pieces are views into the text just replaced, so they have to be split anew before
        // they are used again.
        cps = SplitCodePoints(text);
    }
    text_ = std::move(text);
    caret_ = static_cast<int>(cps.size());
    Show();
}

void InputField::SetTextComponent(Label* label) {
    textComponent_ = engine::ObjectRef<Label>(label);
    Show();
}

void InputField::SetPlaceholder(Label* label) {
    placeholder_ = engine::ObjectRef<Label>(label);
    Show();
}

// The second argument is the text left of the caret, not the whole text. Sizes are in bytes, so a
// size above 1 means a character outside ASCII: Name takes it, Alphanumeric and IntegerNumber
// refuse it.
bool InputField::Accepts(std::string_view cp, const std::string& before) const {
    if (cp == "\n" || cp == "\r" || cp == "\t") return false;  // a single line
    if (cp.size() == 1 && static_cast<unsigned char>(cp[0]) < 0x20) return false;
    switch (contentType) {
        case ContentType::Standard:
            return true;
        case ContentType::IntegerNumber:
            return (cp.size() == 1 && IsDigit(cp[0])) || (cp == "-" && before.empty());
        case ContentType::Alphanumeric:
            return cp.size() == 1 && (IsAsciiLetter(cp[0]) || IsDigit(cp[0]));
        case ContentType::Name:
            if (cp == " ") return !before.empty() && !before.ends_with(' ');
            if (cp == "'") return !before.empty() && !before.ends_with('\'');
            return cp.size() > 1 || IsAsciiLetter(cp[0]);  // letters of any script
    }
    return false;
}

void InputField::Type(std::string_view typed) {
    if (!IsInteractable()) return;
    auto cps = SplitCodePoints(text_);
    bool changed = false;
    for (std::string_view cp : SplitCodePoints(typed)) {
        // A full field ends the loop, while a refused character is only skipped, so pasting "1a2"
        // into a number field still adds "12".
        if (characterLimit > 0 && cps.size() >= static_cast<std::size_t>(characterLimit)) break;
        const std::string before = Join(cps, 0, static_cast<std::size_t>(caret_));
        if (!Accepts(cp, before)) continue;
        std::string piece(cp);
        // Names start every word with a capital.
        if (contentType == ContentType::Name && piece.size() == 1 && IsAsciiLetter(piece[0]) &&
            (before.empty() || before.ends_with(' ')) && piece[0] >= 'a') {
            piece[0] = static_cast<char>(piece[0] - 'a' + 'A');
        }
        text_ = before + piece + Join(cps, static_cast<std::size_t>(caret_), cps.size());
        // Splits again because the old views point into the replaced text, and the next round
        // needs the new count for the limit.
        cps = SplitCodePoints(text_);
        ++caret_;
        changed = true;
    }
    // One notification for the whole typed string, and none when nothing was accepted.
    if (changed) Changed();
}

void InputField::Press(input::Key key) {
    if (!IsInteractable()) return;
    auto cps = SplitCodePoints(text_);
    const int count = static_cast<int>(cps.size());
    switch (key) {
        case input::Key::Backspace:
            if (caret_ == 0) return;
            // With "abc" and the caret at 2 this joins "a" and "c", and the caret goes to 1.
            // Delete drops the code point after the caret instead, so there the caret stays.
            text_ = Join(cps, 0, static_cast<std::size_t>(caret_ - 1)) + Join(cps, static_cast<std::size_t>(caret_), cps.size());
            --caret_;
            Changed();
            return;
        case input::Key::Delete:
            if (caret_ >= count) return;
            text_ = Join(cps, 0, static_cast<std::size_t>(caret_)) + Join(cps, static_cast<std::size_t>(caret_ + 1), cps.size());
            Changed();
            return;
        case input::Key::Left:
            if (caret_ > 0) --caret_;
            break;
        case input::Key::Right:
            if (caret_ < count) ++caret_;
            break;
        case input::Key::Home:
            caret_ = 0;
            break;
        case input::Key::End:
            caret_ = count;
            break;
        case input::Key::Return: {
            // A copy, because a listener may set a new text while the submitted one is still being
            // handed round.
            const std::string submitted = text_;
            onSubmit.Invoke(submitted);
            // Focus is looked up after the listeners ran, so a change they made to it counts. A
            // field that the event system does not hold as focused ends its editing directly.
            if (EventSystem* events = EventSystem::Current(); events != nullptr && events->Focused() == this) {
                events->SetFocused(nullptr);
            } else {
                OnFocus(false);
            }
            return;
        }
    }
    Show();
}

void InputField::OnFocus(bool focused) {
    // Repeated calls with the same state stop here, so onEndEdit runs once per editing.
    if (focused_ == focused) return;
    focused_ = focused;
    // Without SDL's video subsystem there is no text input to switch; focus still works for text
    // delivered through OnText.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        if (focused) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
    if (!focused) onEndEdit.Invoke(text_);
    Show();
}

void InputField::Changed() {
    // Shown first, so listeners find the label already up to date.
    Show();
    onValueChanged.Invoke(text_);
}

void InputField::Show() {
    if (Label* label = textComponent_.Get()) {
        if (focused_) {
            const auto cps = SplitCodePoints(text_);
            // The caret mark exists only in the label, never in the stored text: "abc" with the
            // caret at 1 shows as "a|bc".
            label->SetText(Join(cps, 0, static_cast<std::size_t>(caret_)) + "|" +
                           Join(cps, static_cast<std::size_t>(caret_), cps.size()));
        } else {
            label->SetText(text_);
        }
    }
    if (Label* placeholder = placeholder_.Get()) placeholder->SetEnabled(text_.empty() && !focused_);
}

}  // namespace ui
