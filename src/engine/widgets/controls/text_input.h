#pragma once

#include <string>

#include "base/signal.h"
#include "engine/widgets/controls/selectable.h"
#include "engine/widgets/handlers.h"

namespace karvex {

/// A line that the player types at the end of. It writes to its descendant label "Text", shows its child "Placeholder"
/// while empty and "Focus" while it has the keyboard, and blinks the descendant "Caret". A secret one, such as a
/// password, shows a dot for each character.
class TextInput : public Selectable {
public:
    Signal<const std::string&> ValueChanged;
    /// Enter was pressed.
    Signal<const std::string&> Submitted;
    /// It lost the keyboard, for whatever reason.
    Signal<const std::string&> EditEnded;

    TextInput() : Selectable(1) {}

    /// Whether any input has the keyboard, so that keys should not act as shortcuts.
    static bool IsAnyFocused();

    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;

    const std::string& Text() const { return _text; }
    /// Drops control characters and whatever exceeds the limit.
    void SetText(const std::string& text);
    /// In characters; 0 for none.
    int CharacterLimit() const { return _limit; }
    void SetCharacterLimit(int limit);

    bool IsFocused() const;
    void Focus();
    void Unfocus();

    void OnPointerClick(const PointerEvent& event) override;

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    void OnUpdate() override;
    void ReadKeys();
    void Erase();
    void ShowText();
    void ShowCaret();

    std::string _text;
    int _limit = 0;
    bool _digitsOnly = false;
    bool _secret = false;
    Handlers _onChange;
    Handlers _onSubmit;
    float _nextErase = 0;
};

}  // namespace karvex
