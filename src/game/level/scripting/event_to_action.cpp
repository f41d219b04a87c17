/*
 * Turns events from the mission's bus into actions. The base class listens from its creation to
 * its destruction and passes each event to IsDue, which the kinds override with their own
 * condition. IsDue also records counts, ticks and cancellations, so it has to be asked exactly
 * once per event. None of these records is reset here.
 */
#include "game/level/scripting/event_to_action.h"

#include <algorithm>

#include "game/campaign/model/level_data.h"
#include "game/level/controller/level_controller.h"

namespace karvex::level {
namespace {

// Gives the end iterator when no pattern matches, so the caller must compare before using it as a
// position.
auto FirstMatch(const std::vector<Event>& patterns, const Event& event) {
    return std::ranges::find_if(patterns, [&](const Event& pattern) { return pattern.VerifyTo(event); });
}

}  // namespace

KARVEX_COMPONENT(EventToAction);
KARVEX_COMPONENT(EventCountToAction);
KARVEX_COMPONENT(CancelableEventToAction);
KARVEX_COMPONENT(FailBasedEvent);
KARVEX_COMPONENT(MultipleEventToAction);
KARVEX_COMPONENT(EventsWithPrerequisites);

void EventAction::DescribeAction(Fields& fields) {
    fields("_action", _action);
}

void EventAction::OnCreate() {
    // A script made before its scene's bus listens from the bus's creation on, so that it hears the mission start.
    EventManager::InstanceReady(this, [this] { EventManager::Listen(this, &EventAction::HandleNotifEvent); });
}

void EventAction::OnDestroy() {
    // The component can go before the bus exists, so the waiting callback, which holds `this`, is
    // withdrawn first. The bus may also be gone already, hence the test that follows.
    EventManager::RemoveInstanceReady(this);
    if (const Ref<EventManager> bus = EventManager::Instance())
        bus->NotifEvent.Unsubscribe(this, &EventAction::HandleNotifEvent);
}

void EventAction::HandleNotifEvent(const Event& event) {
    // IsDue stands last, so an event that comes while the component is off is neither counted nor
    // remembered.
    if (Enabled() && GetSceneObject().ActiveSelf() && IsDue(event)) _action.PerformAction(GetSceneObject());
}

void EventToAction::Describe(Fields& fields) {
    DescribeTrigger(fields);
    DescribeAction(fields);
}

void EventToAction::DescribeTrigger(Fields& fields) {
    fields("_triggerEvent", _triggerEvent);
}

void EventCountToAction::Describe(Fields& fields) {
    EventToAction::Describe(fields);
    fields("_count", _count);
}

// With a `_count` of 3, matching events one and two return false, and the third and later ones
// true. Events that do not match leave the count alone.
bool EventCountToAction::IsDue(const Event& event) {
    if (!EventToAction::IsDue(event)) return false;
    ++_currentCount;
    return VerifyAllFired();
}

void CancelableEventToAction::Describe(Fields& fields) {
    DescribeTrigger(fields);
    fields("_cancelEvent", _cancelEvent);
    DescribeAction(fields);
}

bool CancelableEventToAction::IsDue(const Event& event) {
    // Checked before the trigger, so an event that matches both cancels and does not act.
    if (_cancelEvent.VerifyTo(event)) _cancelled = true;
    return !_cancelled && EventToAction::IsDue(event);
}

void FailBasedEvent::Describe(Fields& fields) {
    EventToAction::Describe(fields);
    fields("_retriesToTrigger", _retriesToTrigger);
}

bool FailBasedEvent::IsDue(const Event& event) {
    // Read again at each event, so the current number of fails decides. With a threshold of 2, one
    // fail is too few and two are enough.
    const Ref<campaign::LevelData> level = LevelController::Data();
    // A scene played without a level of the campaign has no fails to count, and so never reaches the threshold.
    return level && level->NumberOfFails() >= _retriesToTrigger && EventToAction::IsDue(event);
}

void MultipleEventToAction::Describe(Fields& fields) {
    fields("_triggerEvents", _triggerEvents);
    fields("_cancelEvents", _cancelEvents);
    DescribeAction(fields);
}

void MultipleEventToAction::OnCreate() {
    // Sized before the base starts listening, because IsDue indexes this list by pattern.
    _eventsFired.assign(_triggerEvents.size(), false);
    EventAction::OnCreate();
}

bool MultipleEventToAction::VerifyAllFired() const {
    return std::ranges::all_of(_eventsFired, std::identity());
}

// For the patterns A, A, B, the first two A events tick one pattern each, a third A ticks none,
// and B completes the set. After that no pattern is open, so it cannot act twice. An empty pattern
// list never acts.
bool MultipleEventToAction::IsDue(const Event& event) {
    if (MatchesAny(_cancelEvents, event)) _cancelled = true;
    // One event ticks one pattern, the first that it matches and that is still waited for.
    for (std::size_t index = 0; index < _triggerEvents.size(); ++index) {
        if (_eventsFired[index] || !_triggerEvents[index].VerifyTo(event)) continue;
        _eventsFired[index] = true;
        return VerifyAllFired() && !_cancelled;
    }
    return false;
}

void EventsWithPrerequisites::Describe(Fields& fields) {
    fields("_triggerEvents", _triggerEvents);
    fields("_prerequisiteEvents", _prerequisiteEvents);
    fields("_cancelEvents", _cancelEvents);
    DescribeAction(fields);
}

void EventsWithPrerequisites::OnCreate() {
    // One flag for each prerequisite, not for each trigger, and again ready before the first event
    // can arrive.
    _eventsFired.assign(_prerequisiteEvents.size(), false);
    EventAction::OnCreate();
}

// Prerequisites are ticked before the trigger is tested, so one event can be both the last
// prerequisite and the trigger. A trigger that comes too early is dropped and must come again.
bool EventsWithPrerequisites::IsDue(const Event& event) {
    if (MatchesAny(_cancelEvents, event)) _cancelled = true;
    if (const auto match = FirstMatch(_prerequisiteEvents, event); match != _prerequisiteEvents.end()) {
        _eventsFired[match - _prerequisiteEvents.cbegin()] = true;
    }
    return !_cancelled && MatchesAny(_triggerEvents, event) && VerifyAllFired();
}

// True for an empty list, so without prerequisites each trigger acts at once.
bool EventsWithPrerequisites::VerifyAllFired() const {
    return std::ranges::all_of(_eventsFired, std::identity());
}

}  // namespace karvex::level
