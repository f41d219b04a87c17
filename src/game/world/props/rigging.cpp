/*
 * Moves ropes, hooks, a crane and stacked items by writing their transforms each frame. StartCrane
 * enables the rotation tweens on the crane's parts, parents the driver and the container to them,
 * and arms a countdown; when it runs out, OnUpdate hands the container over to physics. The hook
 * takes its position from its anchor in each update, and carries the container as its child.
 */
#include "game/world/props/rigging.h"

#include "engine/physics/rigidbody.h"
#include "engine/scene/time.h"
#include "engine/tween/transform_tweeners.h"
#include "game/level/scene/markers.h"

namespace karvex::world {
namespace {

/// The rope's model is five centimetres long.
constexpr float RopeScalePerMetre = 20;

// An empty part, or one without a TweenRotation, is passed over, so search results can go in
// unchecked.
void StartTurning(const Ref<Component>& part) {
    if (const Ref<TweenRotation> tweener = part ? part->GetComponent<TweenRotation>() : nullptr)
        tweener->SetEnabled(true);
}

}  // namespace

KARVEX_COMPONENT(AbsseillingRope);
KARVEX_COMPONENT(Hook);
KARVEX_COMPONENT(Arm1Body);
KARVEX_COMPONENT(Arm2Body);
KARVEX_COMPONENT(CraneController);
KARVEX_COMPONENT(ObjectOffseter);

void AbsseillingRope::Describe(Fields& fields) {
    fields.Required("_target", _target);
    fields.Method("SetRopeFollow", &AbsseillingRope::SetRopeFollow);
}

void AbsseillingRope::OnUpdate() {
    // A climber taken out of the scene leaves the rope as it last hung.
    if (!_follow || !_target) return;
    GetTransform().LookAt(*_target);
    // LookAt has just turned the Z axis along the rope, so only Z is stretched: at 3 metres the
    // scale is 60, and 60 times 0.05 is 3 again.
    GetTransform().SetLocalScale(
        {1, 1, RopeScalePerMetre * Vector3::Distance(GetTransform().Position(), _target->Position())});
}

void Hook::Describe(Fields& fields) {
    fields.Required("_anchor", _anchor);
}

void Hook::OnCreate() {
    // Signed, and taken once: a hook at 7 under an anchor at 10 keeps -3, so an anchor raised to
    // 12 puts it at 9.
    _yDiff = GetTransform().Position().y - _anchor->Position().y;
}

void Hook::OnUpdate() {
    GetTransform().SetPositionAndRotation(_anchor->Position() + Vector3::Up * _yDiff, Quaternion::Identity);
}

void CraneController::Describe(Fields& fields) {
    fields.Required("_container", _container);
    fields("_person", _person);
    fields("_dropTime", _dropTime);
    fields.Method("StartCrane", &CraneController::StartCrane);
    fields.Method("StopTimer", &CraneController::StopTimer);
}

// A scene may set up a crane without a driver or without some part of its rig: what it has moves.
void CraneController::StartCrane() {
    const Ref<level::CraneBody> crane = FindObjectOfType<level::CraneBody>();
    StartTurning(crane);
    if (crane && _person) _person->SetParent(crane->GetTransform());
    StartTurning(FindObjectOfType<Arm1Body>());
    StartTurning(FindObjectOfType<Arm2Body>());
    if (const Ref<Hook> hook = FindObjectOfType<Hook>()) _container->SetParent(hook->GetTransform());
    _startTimer = true;
}

void CraneController::OnUpdate() {
    if (!_startTimer) return;
    _timer += Time::DeltaTime();
    if (_timer < _dropTime) return;
    _startTimer = false;
    const Ref<Rigidbody> container = _container->GetComponent<Rigidbody>();
    // Gravity does not move a kinematic body, so both settings must change for the container to
    // fall.
    container->SetKinematic(false);
    container->SetUseGravity(true);
}

void ObjectOffseter::Describe(Fields& fields) {
    fields("posOffset", posOffset);
    fields("rotOffset", rotOffset);
    fields.Required("posSlot", posSlot);
    fields("updates", updates);
}

void ObjectOffseter::OnUpdate() {
    const Ref<Transform> parent = GetTransform().Parent();
    const Ref<Transform> body = parent ? parent->Find(parent->Name() + "Body") : nullptr;
    if (!body) return;
    // Counts only the entries placed, so one passed over leaves no gap in the stack.
    float step = 0;
    for (const Ref<Transform>& entry : updates) {
        // An item is placed from its holder's placement: one taken off its holder has none to read, and is left alone.
        if (entry && entry->Parent()) Place(*entry, body, step++);
    }
}

void ObjectOffseter::Place(Transform& entry, const Ref<Transform>& body, float step) {
    const Transform& holder = *entry.Parent();
    // Finding the copy by name keeps it to one per entry; without a match, each frame would add
    // another.
    if (const Ref<Transform> copy = entry.Find(body->Name() + "(Clone)")) {
        bodyInst = &copy->GetSceneObject();
    } else {
        const Ref<Transform> made = Instantiate(body, entry);
        made->SetLocalPosition(body->LocalPosition() - holder.LocalPosition());
        bodyInst = &made->GetSceneObject();
    }
    entry.SetLocalPosition({0, posOffset * step, 0});
    entry.SetLocalEulerAngles({0, rotOffset * step, 0});
    // Set in world space after the entry has moved, since moving the entry would carry its child
    // along.
    entry.GetChild(0).SetPosition(posSlot->Position() + Vector3{0, posOffset * step, holder.Position().z});
    entry.GetChild(0).SetLocalScale(posSlot->LocalScale());
}

}  // namespace karvex::world
