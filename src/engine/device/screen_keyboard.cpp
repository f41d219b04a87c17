#include "engine/device/screen_keyboard.h"

#include <algorithm>
#include <utility>

#include "engine/content/resources.h"
#include "engine/input/input.h"
#include "engine/math/scalar.h"
#include "engine/scene/engine.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/text/markup.h"
#include "engine/text/utf8.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"

namespace karvex {
namespace {

// As a text field repeats a held Backspace.
constexpr float RepeatDelay = 0.4F;
constexpr float RepeatInterval = 0.05F;

struct Keyboards {
    std::shared_ptr<ScreenKeyboard> showing;
    /// The strip's own canvas, and the strip on it; none while no keyboard shows.
    Ref<SceneObject> stripRoot;
    Ref<ScreenKeyboardStrip> strip;
};

Global<Keyboards> keyboards;

void ShowStrip() {
    if (keyboards->strip) return;
    const Ref<SceneObject> original = Resources::Load<SceneObject>(ScreenKeyboardStrip::TemplateName);
    if (!original) return;
    // Over every panel there is, as the device's keyboard is over the game, and kept while scenes change under it.
    const int depth = std::max(1, Panel::HighestDepth().value_or(0) + 1);
    SceneObject& root = Canvas::Create("ScreenKeyboardLayer", depth).GetSceneObject();
    root.KeepAcrossScenes();
    const Ref<SceneObject> view = Instantiate(original, root.GetTransform());
    view->SetName("ScreenKeyboard");
    keyboards->stripRoot = &root;
    keyboards->strip = view->GetComponent<ScreenKeyboardStrip>();
}

void HideStrip() {
    keyboards->strip = {};
    if (const Ref<SceneObject> root = std::exchange(keyboards->stripRoot, {})) Destroy(*root);
}

bool StripCovers(Vector2 screenPoint) {
    const Ref<ScreenKeyboardStrip> strip = keyboards->strip;
    return strip && strip->Covers(screenPoint);
}

}  // namespace

KARVEX_COMPONENT(ScreenKeyboardStrip);

std::shared_ptr<ScreenKeyboard> ScreenKeyboard::Open(const std::string& text, ScreenKeyboardType type,
                                                     bool autocorrection, bool multiline) {
    auto keyboard = std::make_shared<ScreenKeyboard>(type, autocorrection, multiline);
    keyboard->SetText(text);
    if (const std::shared_ptr<ScreenKeyboard> earlier = keyboards->showing) earlier->End(Status::LostFocus);
    keyboards->showing = keyboard;
    KeyboardCapture::SetTaken(true);
    ShowStrip();
    return keyboard;
}

std::shared_ptr<ScreenKeyboard> ScreenKeyboard::Showing() {
    return keyboards->showing;
}

void ScreenKeyboard::SetText(const std::string& text) {
    std::u32string characters = DecodeUtf8(text);
    std::erase_if(characters, [this](char32_t character) {
        return (character < U' ' && !(_multiline && character == U'\n')) || character == 0x7F;
    });
    _text = EncodeUtf8(characters);
}

void ScreenKeyboard::Close() {
    if (IsVisible()) End(Status::LostFocus);
}

void ScreenKeyboard::End(Status status) {
    _status = status;
    if (keyboards->showing.get() != this) return;
    // The registry may hold the last handle to this keyboard: it goes once this call is over.
    const std::shared_ptr<ScreenKeyboard> self = std::exchange(keyboards->showing, {});
    KeyboardCapture::SetTaken(false);
    HideStrip();
}

void ScreenKeyboard::Erase() {
    std::u32string characters = DecodeUtf8(_text);
    if (characters.empty()) return;
    characters.pop_back();
    _text = EncodeUtf8(characters);
}

void ScreenKeyboard::ReadPhysicalKeyboard() {
    const std::shared_ptr<ScreenKeyboard> keyboard = keyboards->showing;
    if (!keyboard) return;
    // A touch that lands on the game beside the strip goes on to the game, and takes the keyboard away.
    for (const Touch& touch : Input::Touches()) {
        if (touch.phase == TouchPhase::Began && !StripCovers(touch.position)) return keyboard->End(Status::LostFocus);
    }
    if (KeyboardCapture::KeyDown(Key::Escape)) return keyboard->End(Status::Canceled);
    if (!KeyboardCapture::Text().empty()) keyboard->SetText(keyboard->_text + KeyboardCapture::Text());
    const float now = Time::UnscaledTime();
    const bool erases = KeyboardCapture::KeyDown(Key::Backspace);
    if (erases || (KeyboardCapture::KeyHeld(Key::Backspace) && now >= keyboard->_nextErase)) {
        keyboard->_nextErase = now + (erases ? RepeatDelay : RepeatInterval);
        keyboard->Erase();
    }
    if (KeyboardCapture::KeyDown(Key::Enter)) {
        if (keyboard->_multiline) {
            keyboard->SetText(keyboard->_text + "\n");
        } else {
            keyboard->End(Status::Done);
        }
    }
}

// Once this frame's input is read, and before anything of the game reads the keyboard's text.
KARVEX_FRAME_HOOK(phase::Input, ScreenKeyboard::ReadPhysicalKeyboard, -90);

void ScreenKeyboardStrip::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("_band", _band);
    fields.Required("_text", _text);
    fields.Required("_done", _done);
    fields.Method("OnDone", &ScreenKeyboardStrip::OnDone);
}

bool ScreenKeyboardStrip::Covers(Vector2 screenPoint) const {
    return _band->ContainsScreenPoint(screenPoint);
}

// After the game's updates, which may have changed the text, such as to trim it.
void ScreenKeyboardStrip::OnLateUpdate() {
    const std::shared_ptr<ScreenKeyboard> keyboard = ScreenKeyboard::Showing();
    const std::string text = keyboard ? keyboard->Text() : std::string();
    const bool caretShown = Repeat(Time::UnscaledTime(), 1) < 0.6F;
    if (_filled && text == _shown && caretShown == _caretShown) return;
    _filled = true;
    _shown = text;
    _caretShown = caretShown;
    // The caret keeps its place when hidden, so that the text does not move as it blinks.
    _text->SetText(EscapeMarkup(text) + (caretShown ? "<color=accent>|</color>" : "<color=clear>|</color>"));
}

void ScreenKeyboardStrip::OnDone() {
    if (const std::shared_ptr<ScreenKeyboard> keyboard = ScreenKeyboard::Showing())
        keyboard->End(ScreenKeyboard::Status::Done);
}

}  // namespace karvex
