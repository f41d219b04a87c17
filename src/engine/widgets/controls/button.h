#pragma once

#include <string>

#include "base/signal.h"
#include "engine/widgets/controls/selectable.h"
#include "engine/widgets/handlers.h"

namespace karvex {

class Label;

/// A control that is tapped or held.
class Button : public Selectable {
public:
    Signal<> Clicked;
    Signal<> Pressed;
    /// Follows every `Pressed`, whether or not it ends in a click.
    Signal<> Released;

    /// Raised before any button's own handlers; the click sound listens here.
    static Signal<Button&>& AnyClicked();

    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;

    /// Does what a tap does, if the button is usable.
    void Click();
    /// The first label in it; empty when there is none.
    Ref<Label> GetLabel() const;
    /// Whether it asks to be spared the click sound.
    bool IsSilent() const { return _silent; }
    void SetSilent(bool silent) { _silent = silent; }
    /// What content asked to be called on a click; a feature may lend the button to its own calls for a while.
    const Handlers& OnClickHandlers() const { return _onClick; }
    void SetOnClickHandlers(Handlers handlers) { _onClick = std::move(handlers); }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

protected:
    /// Runs before the handlers.
    virtual void OnClick() {}

private:
    Handlers _onClick;
    Handlers _onPress;
    Handlers _onRelease;
    bool _silent = false;
    int _reportedPresses = 0;
};

}  // namespace karvex
