/*
 * Passes an event on to the configured reactions, at most once a frame if content asks for that.
 */
#include "framework/core/components/event_forwarder.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"

namespace karvex::core {

void EventForwarder::Describe(Fields& fields) {
    fields("_onlyOncePerFrame", _onlyOncePerFrame);
    fields("_engineEvent", _engineEvent);
}

void EventForwarder::CheckContent(ContentReport& report) {
    _engineEvent.Check(*this, report);
}

bool EventForwarder::CanReact() const {
    return Enabled() && GetSceneObject().ActiveSelf();
}

void EventForwarder::Forward() {
    if (_onlyOncePerFrame && _lastInvokedFrame == Time::FrameCount()) return;
    // Set before the reactions run, so that one leading back here in the same frame stops at the
    // check above.
    _lastInvokedFrame = Time::FrameCount();
    _engineEvent.Invoke(*this);
}

}  // namespace karvex::core
