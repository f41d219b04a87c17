#pragma once

#include "engine/math/vector.h"

namespace karvex {

/// One finger's state, in screen pixels.
struct PointerEvent {
    int touchId = 0;
    Vector2 position;
    Vector2 delta;  ///< Since the previous frame.
    Vector2 pressPosition;
};

/// For components that take presses. A press goes to the nearest object, from the one hit upwards, that has one; that
/// object's whole rectangle takes touches.
class PressHandler {
public:
    virtual ~PressHandler() = default;

    virtual void OnPointerDown(const PointerEvent&) {}
    /// Always follows `OnPointerDown`: on lifting, or when something further up takes the touch for a drag.
    virtual void OnPointerUp(const PointerEvent&) {}
    /// After `OnPointerUp`, when the finger lifted on the same object without dragging.
    virtual void OnPointerClick(const PointerEvent&) {}
};

/// For components that take drags, found the same way.
class DragHandler {
public:
    virtual ~DragHandler() = default;

    /// A refused drag is offered further up.
    virtual bool AcceptsDrag(const PointerEvent&) { return true; }
    /// Whether the drag starts with the first movement, instead of once it can no longer be a tap.
    virtual bool DragsAtOnce() const { return false; }
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    /// Answers whether it used the turn of the wheel.
    virtual bool OnScroll(float /*notches*/) { return false; }
};

/// Delivers the frame's touches to the widgets.
class Pointer {
public:
    /// The event being delivered, or else the last one.
    static const PointerEvent& Current();
    /// Whether that finger came down on a widget.
    static bool IsOverWidget(int touchId);

    /// No new touch is delivered until each block has been lifted.
    static void BlockInput();
    static void UnblockInput();
    static bool IsInputBlocked();
};

}  // namespace karvex
