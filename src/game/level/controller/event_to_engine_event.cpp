/*
 * Forwards mission events that match a configured pattern to the reactions of its base class. It
 * subscribes as soon as a bus exists, which may be during OnStart or later.
 */
#include "game/level/controller/event_to_engine_event.h"

#include "base/guard.h"

namespace karvex::level {

KARVEX_COMPONENT(EventToEngineEvent);

void EventToEngineEvent::Describe(Fields& fields) {
    fields("_triggerEvent", _triggerEvent);
    EventForwarder::Describe(fields);
}

void EventToEngineEvent::OnStart() {
    EventManager::InstanceReady(this, Guard(this, &EventToEngineEvent::OnEventManagerInstanceReady));
}

void EventToEngineEvent::OnDestroy() {
    // The component may go while still waiting for a bus or after subscribing to one, so both are
    // undone.
    EventManager::RemoveInstanceReady(this);
    if (const Ref<EventManager> bus = EventManager::Instance())
        bus->NotifEvent.Unsubscribe(this, &EventToEngineEvent::HandleNotifEvent);
}

void EventToEngineEvent::OnEventManagerInstanceReady() {
    EventManager::Listen(this, &EventToEngineEvent::HandleNotifEvent);
}

void EventToEngineEvent::HandleNotifEvent(const Event& newEvent) {
    // CanReact is asked first, so a refused event is not compared with the pattern.
    if (CanReact() && _triggerEvent.VerifyTo(newEvent)) Forward();
}

}  // namespace karvex::level
