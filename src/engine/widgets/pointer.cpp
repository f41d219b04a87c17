/*
 * Turns each frame's touches into press, drag and click calls on the handlers of widgets, and
 * passes scrolling on. Deliver keeps a gesture for each touch id and takes it through Begin, Move
 * and End. The gesture remembers what was hit, pressed and dragged, so later calls reach those
 * objects wherever the finger is by then. Blocked input starts no press, drag, click or scroll,
 * but a running drag goes on and releases are still sent.
 */
#include "engine/widgets/pointer.h"

#include <algorithm>
#include <map>

#include "base/log.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/widget_queries.h"

namespace karvex {
namespace {

// In canvas units.
constexpr float DragThreshold = 10;
// Above the drag threshold on purpose of range: a finger that travels 20 units can still click if
// no handler takes the drag.
constexpr float LongestTap = 40;

/// What one finger is doing to the widgets.
struct Gesture {
    PointerEvent event;
    Ref<SceneObject> hit;
    Ref<SceneObject> pressed;
    Ref<SceneObject> dragged;
    bool canClick = true;
};

struct PointerState {
    std::map<int, Gesture> gestures;
    PointerEvent current;
    int blocks = 0;
};

Global<PointerState> state;

/// The nearest object, from `object` upwards, with an enabled handler that passes the test.
template <class Handler>
Ref<SceneObject> FindReceiver(const Ref<SceneObject>& object, FunctionRef<bool(Handler&)> test) {
    if (!object) return {};
    // Handlers are asked in turn until one passes, so a refusal lets an outer object have the
    // event.
    for (const Ref<Handler>& handler : object->GetComponentsInParent<Handler>()) {
        auto* component = handler.template As<Component>();
        if (component && component->IsActiveAndEnabled() && test(*handler)) return &component->GetSceneObject();
    }
    return {};
}

template <class Handler>
void Send(const Ref<SceneObject>& object, void (Handler::*method)(const PointerEvent&), const PointerEvent& event,
          bool evenIfDisabled = false) {
    if (!object) return;
    state->current = event;
    for (const Ref<Handler>& handler : object->GetComponents<Handler>()) {
        // Each handler is tested again inside the loop, as an earlier one may have destroyed or
        // disabled it.
        if (handler && (evenIfDisabled || handler.template As<Component>()->IsActiveAndEnabled())) {
            Log::Catching([&] { (handler.Get()->*method)(event); });
        }
    }
}

void Release(Gesture& gesture) {
    // `pressed` is emptied before the call, so a press is released once only. Handlers disabled
    // since the press are told too.
    Send(std::exchange(gesture.pressed, {}), &PressHandler::OnPointerUp, gesture.event, true);
}

void Begin(Gesture& gesture) {
    gesture.event.pressPosition = gesture.event.position;
    // The hit is kept even while input is blocked, as IsOverWidget and a drag after unblocking
    // rely on it.
    gesture.hit = HitTest(gesture.event.position);
    if (Pointer::IsInputBlocked()) return;
    gesture.pressed = PressReceiver(gesture.hit);
    Send(gesture.pressed, &PressHandler::OnPointerDown, gesture.event);
}

void Move(Gesture& gesture) {
    if (!gesture.dragged && !Pointer::IsInputBlocked()) {
        const float travel = (gesture.event.position - gesture.event.pressPosition).Length() / Canvas::ScaleFactor();
        // Once lost, the click does not come back, even if the finger returns.
        gesture.canClick &= travel < LongestTap;
        gesture.dragged = FindReceiver<DragHandler>(gesture.hit, [&](DragHandler& handler) {
            return (travel >= DragThreshold || handler.DragsAtOnce()) && handler.AcceptsDrag(gesture.event);
        });
        if (!gesture.dragged) return;
        gesture.canClick = false;
        // Another object's drag ends the press at once; an object that drags itself stays pressed
        // until the finger lifts.
        if (gesture.pressed && gesture.dragged != gesture.pressed) Release(gesture);
        // The first delta covers the whole way since the press, so the travel below the threshold
        // is not lost.
        gesture.event.delta = gesture.event.position - gesture.event.pressPosition;
        Send(gesture.dragged, &DragHandler::OnBeginDrag, gesture.event);
    }
    Send(gesture.dragged, &DragHandler::OnDrag, gesture.event);
}

void End(Gesture& gesture, bool canceled) {
    const Ref<SceneObject> pressed = gesture.pressed;
    // Decided before the release, whose handlers may change what lies under the finger. The copy
    // above is needed because Release empties the gesture's own.
    const bool clicks = pressed && gesture.canClick && !canceled && !Pointer::IsInputBlocked() &&
                        PressReceiver(HitTest(gesture.event.position)) == pressed;
    Release(gesture);
    Send(gesture.dragged, &DragHandler::OnEndDrag, gesture.event, true);
    if (clicks) Send(pressed, &PressHandler::OnPointerClick, gesture.event);
}

void Deliver(const Touch& touch) {
    const Vector2 position = touch.position;
    if (touch.phase == TouchPhase::Began) state->gestures[touch.id] = {};
    const auto found = state->gestures.find(touch.id);
    if (found == state->gestures.end()) return;

    Gesture& gesture = found->second;
    // The old position is read before the new event replaces it, which makes the difference the
    // movement since the last delivery.
    gesture.event = {touch.id, position, position - gesture.event.position, gesture.event.pressPosition};
    if (touch.phase == TouchPhase::Began) {
        gesture.event.delta = {};
        Begin(gesture);
    } else if (gesture.event.delta != Vector2::Zero) {
        Move(gesture);
    }
    // A lifting touch that also moved has gone through Move first, so its last step can still rule
    // out the click.
    if (touch.IsLifted()) End(gesture, touch.phase == TouchPhase::Canceled);
}

void DeliverTouches() {
    // A gesture is kept through the frame of its lifting, for `IsOverWidget`.
    std::erase_if(state->gestures, [](const auto& entry) { return !Input::FindTouch(entry.first); });
    for (const Touch& touch : Input::Touches()) Deliver(touch);
    if (Input::Scroll() != 0 && !Pointer::IsInputBlocked()) {
        // OnScroll serves as the test: returning true ends the search upwards.
        FindReceiver<DragHandler>(HitTest(Input::Cursor()),
                                  [](DragHandler& handler) { return handler.OnScroll(Input::Scroll()); });
    }
}

}  // namespace

KARVEX_FRAME_HOOK(phase::Input, DeliverTouches, 100);

const PointerEvent& Pointer::Current() {
    return state->current;
}

bool Pointer::IsOverWidget(int touchId) {
    const auto found = state->gestures.find(touchId);
    return found != state->gestures.end() && found->second.hit;
}

void Pointer::BlockInput() {
    ++state->blocks;
}

void Pointer::UnblockInput() {
    // Blocks are counted, so they nest. The floor keeps a surplus call from canceling a later
    // block.
    state->blocks = std::max(state->blocks - 1, 0);
}

bool Pointer::IsInputBlocked() {
    return state->blocks > 0;
}

}  // namespace karvex
