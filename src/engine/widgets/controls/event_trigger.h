#pragma once

#include "base/signal.h"
#include "engine/widgets/handlers.h"
#include "engine/widgets/pointer.h"
#include "engine/widgets/widget_system.h"

namespace karvex {

/// Reports every pointer event on its rectangle, without any look of its own.
class EventTrigger : public WidgetComponent, public PressHandler, public DragHandler {
public:
    Signal<const PointerEvent&> Pressed;
    Signal<const PointerEvent&> Released;
    Signal<const PointerEvent&> Clicked;
    Signal<const PointerEvent&> DragBegan;
    Signal<const PointerEvent&> Dragged;
    Signal<const PointerEvent&> DragEnded;

    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;
    /// Only while someone listens, so that a scroll view around it still gets its drags.
    bool AcceptsDrag(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override { DragBegan(event); }
    void OnDrag(const PointerEvent& event) override { Dragged(event); }
    void OnEndDrag(const PointerEvent& event) override { DragEnded(event); }

private:
    Handlers _onPress;
    Handlers _onRelease;
    Handlers _onClick;
};

}  // namespace karvex
