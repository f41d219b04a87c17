#pragma once

#include <optional>

#include "base/enum.h"
#include "engine/math/color.h"
#include "engine/widgets/pointer.h"
#include "engine/widgets/widget_system.h"

namespace karvex {

KARVEX_ENUM(ControlState, Normal, Pressed, Disabled);

/// How a control's state changes the drawing of everything in it.
struct ControlLook {
    Color tint = Color::White;
    float saturation = 1;
    float scale = 1;
};

/// The base of controls. Pressed, it is drawn darker and smaller; switched off, grey. Children named "Enabled" and
/// "Disabled" are shown in those states.
class Selectable : public WidgetComponent, public PressHandler {
public:
    void Describe(Fields& fields) override;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    /// Interactable, enabled, and in no group that forbids it.
    bool IsUsable() const;
    ControlState State() const;

    Color StateColor(ControlState state) const;
    /// Multiplies the colours of the whole control in that state.
    void SetStateColor(ControlState state, Color color);
    /// How the whole control is drawn in its present state.
    virtual ControlLook Look() const;
    /// Where the state's tint is drawn: this rectangle and what it holds, in place of the whole control. None is the
    /// whole control; the pressed scale and the grey of a disabled control stay on the whole control.
    const Ref<RectTransform>& HighlightTarget() const { return _highlightTarget; }
    void SetHighlightTarget(Ref<RectTransform> target);

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

protected:
    explicit Selectable(float pressedScale = 0.96F) : _pressedScale(pressedScale) {}

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowStateParts();

    bool _interactable = true;
    Color _normalColor = Color::White;
    Color _pressedColor{0.8F, 0.8F, 0.8F};
    std::optional<Color> _disabledColor;
    float _pressedScale;
    int _presses = 0;
    Ref<RectTransform> _highlightTarget;
};

}  // namespace karvex
