#include "game/level/scene/trigger_forward.h"

#include "engine/physics/collider.h"

namespace karvex::level {
namespace {

void Deliver(Component& receiver, const std::string& message, Collider& other) {
    if (message == "OnTriggerEnter") return receiver.OnTriggerEnter(other);
    if (message == "OnTriggerStay") return receiver.OnTriggerStay(other);
    if (message == "OnTriggerExit") return receiver.OnTriggerExit(other);
    receiver.CallMethod(message, &other);
}

}  // namespace

KARVEX_COMPONENT(TriggerForward);

void TriggerForward::Describe(Fields& fields) {
    fields("forwards", _forwards);
    fields("_onTriggerEnterMethod", _onTriggerEnterMethod);
    fields("_onTriggerStayMethod", _onTriggerStayMethod);
    fields("_onTriggerExitMethod", _onTriggerExitMethod);
}

void TriggerForward::OnTriggerEnter(Collider& other) {
    Forward(other, &ITriggerForward::OnForwardTriggerEnter, _onTriggerEnterMethod);
}

void TriggerForward::OnTriggerStay(Collider& other) {
    Forward(other, &ITriggerForward::OnForwardTriggerStay, _onTriggerStayMethod);
}

void TriggerForward::OnTriggerExit(Collider& other) {
    Forward(other, &ITriggerForward::OnForwardTriggerExit, _onTriggerExitMethod);
}

void TriggerForward::OnStart() {
    // An entry of the list left empty in the scene is skipped.
    for (const Ref<SceneObject>& object : _forwards) {
        if (!object) continue;
        if (const Ref<ITriggerForward> receiver = object->GetComponent<ITriggerForward>()) {
            _iForwards.push_back(receiver);
        } else if (object != &GetSceneObject()) {
            // Its own object, listed by mistake, would hear the message as a contact of its own and forward it again
            // without end.
            _mForwards.push_back(object);
        }
    }
}

void TriggerForward::Forward(Collider& other, void (ITriggerForward::*operation)(Collider&),
                             const std::string& message) const {
    // A receiver or object destroyed since the start (a car that has left the road) is passed over.
    for (const Ref<ITriggerForward>& receiver : _iForwards) {
        if (receiver) (*receiver.*operation)(other);
    }
    if (message.empty()) return;
    for (const Ref<SceneObject>& object : _mForwards) {
        if (object) object->ForEachComponent([&](Component& receiver) { Deliver(receiver, message, other); });
    }
}

}  // namespace karvex::level
