#pragma once

#include <memory>
#include <string>

#include "base/ref.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace karvex {
class Button;
class Label;
class RectTransform;
class SceneObject;

/// The layouts a keyboard opens with; the game asks only for the usual one.
enum class ScreenKeyboardType { Default };

/// The device's on-screen keyboard, as the game holds it while the player types: the game reads its text, may change
/// it, and learns from its status how the typing ended. One shows at a time: opening another takes the keyboard from
/// the one showing. A handle keeps its text and its status after it has closed.
///
/// On a desktop the keyboard is the physical one. While a handle shows, what is typed goes to it and not to the game
/// (`KeyboardCapture`), and a strip along the bottom of the screen shows its text with a Done button: Enter is Done on
/// a single line, Escape (the back key) puts it away, and a touch elsewhere takes it away.
class ScreenKeyboard {
public:
    enum class Status {
        /// Showing, being typed on.
        Visible,
        /// The player pressed Done.
        Done,
        /// The player put it away.
        Canceled,
        /// It was taken away: by a touch elsewhere, by another keyboard opening, or by the game closing it.
        LostFocus,
    };

    /// Shows a new keyboard holding that text.
    static std::shared_ptr<ScreenKeyboard> Open(const std::string& text,
                                                ScreenKeyboardType type = ScreenKeyboardType::Default,
                                                bool autocorrection = true, bool multiline = false);
    /// The keyboard showing, if any.
    static std::shared_ptr<ScreenKeyboard> Showing();

    const std::string& Text() const { return _text; }
    /// Control characters are dropped, and line breaks too unless it takes several lines.
    void SetText(const std::string& text);

    Status GetStatus() const { return _status; }
    bool IsVisible() const { return _status == Status::Visible; }
    /// Takes a showing keyboard away (`LostFocus`); a closed one stays as it ended.
    void Close();

    ScreenKeyboardType Type() const { return _type; }
    /// A physical keyboard has nothing to correct; the wish is kept for the device's own keyboard.
    bool Autocorrection() const { return _autocorrection; }
    bool Multiline() const { return _multiline; }

    /// For the physical keyboard, once a frame: applies what it typed for the showing keyboard.
    static void ReadPhysicalKeyboard();

    ScreenKeyboard(ScreenKeyboardType type, bool autocorrection, bool multiline)
        : _type(type), _autocorrection(autocorrection), _multiline(multiline) {}

private:
    friend class ScreenKeyboardStrip;

    void End(Status status);
    void Erase();

    std::string _text;
    Status _status = Status::Visible;
    ScreenKeyboardType _type;
    bool _autocorrection;
    bool _multiline;
    float _nextErase = 0;
};

/// The desktop's keyboard strip, the template "device/ScreenKeyboard": the text of the keyboard showing, a blinking
/// caret after it, and the Done button.
class ScreenKeyboardStrip : public Component {
public:
    static constexpr const char* TemplateName = "device/ScreenKeyboard";

    void Describe(Fields& fields) override;

    /// Whether a point of the screen lies on the strip, where touches are its own.
    bool Covers(Vector2 screenPoint) const;

private:
    void OnLateUpdate() override;
    void OnDone();

    Ref<RectTransform> _band;
    Ref<Label> _text;
    Ref<Button> _done;
    std::string _shown;
    bool _caretShown = false;
    bool _filled = false;
};

}  // namespace karvex
