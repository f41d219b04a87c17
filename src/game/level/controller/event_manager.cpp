/*
 * Keeps the one current event bus of a mission and matches events against patterns. Creating a bus
 * makes it the instance and then runs the handlers that were waiting for one; throwing an event
 * passes it to the current bus, or drops it when there is none.
 */
#include "game/level/controller/event_manager.h"

#include <algorithm>

#include "engine/scene/global.h"

namespace karvex::level {
namespace {

Global<Ref<EventManager>> instance;
Global<Signal<>> instanceReady;

}  // namespace

// Before the level controller and everything else that listens to it.
KARVEX_COMPONENT(EventManager, 200);

void Event::Describe(Fields& fields) {
    fields("eventType", eventType);
    fields("sender", sender);
    fields("parameters", parameters);
}

bool Event::VerifyTo(const Event& other) const {
    // The mismatch must use up the pattern's list: {"A"} matches {"A", "B"}, {"A", "B"} does not
    // match {"A"}, and an empty list matches any parameters.
    return eventType == other.eventType && (!sender || sender == other.sender) &&
           std::ranges::mismatch(parameters, other.parameters).in1 == parameters.end();
}

bool MatchesAny(const std::vector<Event>& patterns, const Event& event) {
    // An empty list of patterns matches nothing.
    return std::ranges::any_of(patterns, [&](const Event& pattern) { return pattern.VerifyTo(event); });
}

Ref<EventManager> EventManager::Instance() {
    return *instance;
}

void EventManager::InstanceReady(Tracked* owner, std::function<void()> handler) {
    if (Instance()) {
        handler();
    } else {
        instanceReady->Subscribe(owner, std::move(handler));
    }
}

void EventManager::RemoveInstanceReady(const Tracked* owner) {
    instanceReady->UnsubscribeAll(owner);
}

void EventManager::ThrowEvent(const Event& event) {
    if (const Ref<EventManager> bus = Instance()) bus->NotifEvent(event);
}

void EventManager::ThrowEvent(EventType type, const Ref<SceneObject>& sender, std::vector<std::string> parameters) {
    ThrowEvent(Event{type, sender, std::move(parameters)});
}

// The instance is set before the signal fires, so that a waiting handler can already subscribe
// through Listen. Clearing the signal afterwards keeps those handlers from running again for the
// next bus.
void EventManager::OnCreate() {
    *instance = this;
    (*instanceReady)();
    instanceReady->Clear();
}

void EventManager::OnDestroy() {
    // The next level's bus may already stand when this one's scene goes: that one stays the instance.
    if (*instance == this) instance->Reset();
}

}  // namespace karvex::level
