/*
 * Passes each press, release and click first to the handlers set in content and then, with the
 * event, to a signal; drags go to signals alone.
 */
#include "engine/widgets/controls/event_trigger.h"

namespace karvex {

KARVEX_COMPONENT(EventTrigger);

void EventTrigger::Describe(Fields& fields) {
    fields("onPress", _onPress);
    fields("onRelease", _onRelease);
    fields("onClick", _onClick);
}

void EventTrigger::CheckContent(ContentReport& report) {
    for (const Handlers* handlers : {&_onClick, &_onPress, &_onRelease}) handlers->Check(*this, report);
}

void EventTrigger::OnPointerDown(const PointerEvent& event) {
    _onPress.Invoke(*this);
    Pressed(event);
}

void EventTrigger::OnPointerUp(const PointerEvent& event) {
    _onRelease.Invoke(*this);
    Released(event);
}

void EventTrigger::OnPointerClick(const PointerEvent& event) {
    _onClick.Invoke(*this);
    Clicked(event);
}

bool EventTrigger::AcceptsDrag(const PointerEvent&) {
    // A subscriber to one of the three signals is enough to claim the drag.
    return DragBegan.HasSubscribers() || Dragged.HasSubscribers() || DragEnded.HasSubscribers();
}

}  // namespace karvex
