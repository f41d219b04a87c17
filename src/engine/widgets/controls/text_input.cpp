/*
 * Lets one input at a time own the keyboard and edits its text at the end. While it has the focus,
 * each update first looks for a touch elsewhere, then reads typed text, Backspace and Enter.
 * Typing, erasing and a changed limit run through `SetText`, which filters, stores and shows the
 * text before it tells the handlers. Losing the focus runs through `Unfocus`, which raises
 * `EditEnded`.
 */
#include "engine/widgets/controls/text_input.h"

#include "engine/input/input.h"
#include "engine/math/scalar.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/text/utf8.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"

namespace karvex {
namespace {

constexpr float RepeatDelay = 0.4F;
constexpr float RepeatInterval = 0.05F;

Global<Ref<TextInput>> focused;

}  // namespace

KARVEX_COMPONENT(TextInput);

bool TextInput::IsAnyFocused() {
    return *focused != nullptr;
}

void TextInput::Describe(Fields& fields) {
    Selectable::Describe(fields);
    fields("text", _text);
    fields("limit", _limit);
    fields("digitsOnly", _digitsOnly);
    fields("secret", _secret);
    fields("onChange", _onChange);
    fields("onSubmit", _onSubmit);
    fields.Method("Focus", &TextInput::Focus);
}

void TextInput::CheckContent(ContentReport& report) {
    _onChange.Check(*this, report);
    _onSubmit.Check(*this, report);
}

void TextInput::SetText(const std::string& text) {
    std::u32string characters = DecodeUtf8(text);
    std::erase_if(characters, [this](char32_t character) {
        return _digitsOnly ? character < U'0' || character > U'9' : character < U' ' || character == 0x7F;
    });
    // Counts code points rather than bytes, so the cut cannot split a character's UTF-8 sequence:
    // a limit of 3 turns "añbc" into "añb".
    if (_limit > 0 && std::ssize(characters) > _limit) characters.resize(static_cast<std::size_t>(_limit));
    const std::string accepted = EncodeUtf8(characters);
    // Compares after filtering, so a letter typed into a digits-only input raises no change.
    if (accepted == _text) return;
    _text = accepted;
    ShowText();
    _onChange.Invoke(*this, accepted);
    ValueChanged(accepted);
}

void TextInput::SetCharacterLimit(int limit) {
    _limit = limit;
    SetText(_text);
}

bool TextInput::IsFocused() const {
    return *focused == this;
}

void TextInput::Focus() {
    if (IsFocused() || !IsUsable()) return;
    if (*focused) (*focused)->Unfocus();
    *focused = this;
    ShowText();
}

void TextInput::Unfocus() {
    if (!IsFocused()) return;
    // Cleared before the signal, so that listeners find the keyboard free and a nested `Unfocus`
    // returns at once.
    focused->Reset();
    ShowText();
    EditEnded(std::string(_text));
}

void TextInput::OnPointerClick(const PointerEvent&) {
    Focus();
}

void TextInput::OnCreate() {
    Selectable::OnCreate();
    ShowText();
}

void TextInput::OnDisable() {
    Selectable::OnDisable();
    Unfocus();
}

void TextInput::OnUpdate() {
    if (!IsFocused()) return;
    for (const Touch& touch : Input::Touches()) {
        const bool isElsewhere = !GetRect().ContainsScreenPoint(touch.position);
        if (touch.phase == TouchPhase::Began && isElsewhere) return Unfocus();
    }
    ShowCaret();
    ReadKeys();
}

void TextInput::ReadKeys() {
    if (!Input::Text().empty()) SetText(_text + Input::Text());
    const float now = Time::UnscaledTime();
    if (Input::KeyDown(Key::Backspace) || (Input::KeyHeld(Key::Backspace) && now >= _nextErase)) {
        // Pressed at 10 s, Backspace erases at once, again from 10.4 s on, then in steps of 0.05
        // s, at most once an update.
        _nextErase = now + (Input::KeyDown(Key::Backspace) ? RepeatDelay : RepeatInterval);
        Erase();
    }
    if (Input::KeyDown(Key::Enter)) {
        // Copied because a listener to `EditEnded`, which `Unfocus` raises, may change `_text`.
        // Submitting last lets a handler focus this input again without losing it here.
        const std::string text = _text;
        Unfocus();
        _onSubmit.Invoke(*this, text);
        Submitted(text);
    }
}

void TextInput::Erase() {
    std::u32string characters = DecodeUtf8(_text);
    if (!characters.empty()) characters.pop_back();
    SetText(EncodeUtf8(characters));
}

void TextInput::ShowText() {
    if (const Ref<SceneObject> text = FindPart("Text")) {
        Label& label = text->GetOrAddComponent<Label>();
        label.SetMarkup(false);
        if (_secret) {
            std::string dots;
            for (std::size_t count = DecodeUtf8(_text).size(); count > 0; --count) dots += "\u2022";
            label.SetText(dots);
        } else {
            label.SetText(_text);
        }
    }
    ShowPart("Placeholder", _text.empty() && !IsFocused());
    ShowPart("Focus", IsFocused());
    ShowCaret();
}

void TextInput::ShowCaret() {
    if (const Ref<SceneObject> caret = FindPart("Caret")) {
        // Shown for the first 0.6 s of each second while focused; unscaled time keeps it blinking
        // when the game's time stands still.
        caret->GetOrAddComponent<Widget>().SetAlpha(IsFocused() && Repeat(Time::UnscaledTime(), 1) < 0.6F ? 1 : 0);
    }
}

}  // namespace karvex
