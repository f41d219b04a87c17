// A person's model and what is attached to it.

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/content/resources.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "framework/core/random/random_generator.h"
#include "framework/core/utils/scene_utils.h"
#include "game/world/actions/physics_actions.h"
#include "game/world/current_mission.h"
#include "game/world/movement/uncontroled.h"
#include "game/world/people/person.h"
#include "game/world/people/person_model.h"
#include "game/world/people/visuals/npc_visual_description.h"

namespace karvex::world {
namespace {

constexpr float TossSpeed = 8;

Ref<SceneObject> PlaceOn(const Ref<SceneObject>& instance, const Ref<Transform>& bone) {
    instance->GetTransform().SetParent(bone, false);
    core::KarvexUtils::ResetLocal(instance->GetTransform());
    return instance;
}

}  // namespace

Ref<SceneObject> Person::Attachments::Load(std::string_view name) {
    return name.empty() ? nullptr : Resources::Load<SceneObject>(name);
}

void Person::Attachments::Describe(Fields& fields) {
    fields("AttachToHead", _attachToHead);
    fields("AttachToBody", _attachToBody);
    fields("AttachToLeftHand", _attachToLeftHand);
    fields("AttachToRightHand", _attachToRightHand);
    fields("_attachToHeadResourcePath", _attachToHeadResourcePath);
    fields("_attachToBodyResourcePath", _attachToBodyResourcePath);
    fields("_attachToLeftHandResourcePath", _attachToLeftHandResourcePath);
    fields("_attachToRightHandResourcePath", _attachToRightHandResourcePath);
}

Ref<SceneObject> Person::Load(std::string_view name) const {
    return Resources::Load<SceneObject>(name);
}

Ref<SceneObject> Person::GetTemplate() {
    if (!PersonLoader::NpcVisualDescriptions().empty() && !_npcVisualDatas.empty()) return BuildFromDescription();

    // Each name that loads nothing is drawn no more, so that a list with no loadable name ends in no model.
    for (std::vector<std::string> names = _templateNames; !names.empty();) {
        const std::string name = core::RandomUtils::Sample(names, CurrentMission::Random());
        if (const Ref<SceneObject> found = Load(name)) return found;
        std::erase(names, name);
    }
    return {};
}

Ref<SceneObject> Person::BuildFromDescription() {
    const Ref<PersonModel> built =
        core::RandomUtils::Sample(PersonLoader::NpcVisualDescriptions(), CurrentMission::Random())
            ->Spawn(_npcVisualDatas);
    if (!built) return {};
    _animator = built->GetComponentInChildren<Animator>();
    InitAnimation();
    return &built->GetSceneObject();
}

Ref<PersonModel> Person::CreateModel() {
    const Ref<SceneObject> source = GetTemplate();
    if (!source) return {};
    const Ref<SceneObject> model = source->IsTemplate() ? Instantiate(source, GetTransform()) : source;
    PlaceOn(model, &GetTransform());
    model->GetTransform().SetLocalScale(Vector3::One * _modelScale);
    // A box about the body, whatever the animation does with the limbs.
    for (const Ref<SkinnedMeshRenderer>& skin : model->GetComponentsInChildren<SkinnedMeshRenderer>(true))
        skin->SetLocalBounds(Bounds::FromSize({0, 0.7F, 0}, {2, 2, 2}));
    _isMan = !source->Name().starts_with("Woman");
    return model->GetComponent<PersonModel>();
}

void Person::InitAnimation() {
    if (!_animator && _model) _animator = _model->GetComponentInChildren<Animator>();
    // A model made without an animator has no parameters to draw nor controller to take: it stands as made.
    if (!_animator) return;
    if (_bundlesController) {
        _animator->SetController(_bundlesController);
    } else if (!_controllerName.empty()) {
        _animator->SetController(Resources::Load<AnimatorController>(_controllerName));
    }
    // Drawn after the controller is set: one that replaces no controller starts from its own defaults, and the draw
    // would be lost.
    _animator->SetFloat("RandomNumber", Random::Value());
}

void Person::InitAttachments() {
    if (const Ref<SceneObject> item = _attachments.HeadAttachment()) {
        AttachToHead(item);
    } else {
        AttachSceneryHeadItem();
    }
    if (const Ref<SceneObject> item = _attachments.BodyAttachment()) AttachToBody(item);
    if (const Ref<SceneObject> item = _attachments.LeftHandAttachment()) AttachToLeftHand(item);
    if (const Ref<SceneObject> item = _attachments.RightHandAttachment()) AttachToRightHand(item);
}

void Person::AttachSceneryHeadItem() {
    // Drawn before a woman's head is cleared, as the draw is what tells whether the scenery has any item for her; it
    // reads nothing of the head.
    const Ref<SceneObject> item = CurrentMission::DrawHeadAttachment(_isMan);
    if (!item) return;
    if (!_isMan) {
        for (const Ref<Transform>& child : _model->Head()->Children()) {
            if (!child->GetComponent<Collider>()) Destroy(child->GetSceneObject());
        }
    }
    AttachToHead(item);
}

Ref<SceneObject> Person::CreateAttachemnt(const Ref<SceneObject>& item, const Ref<Transform>& attachTo) {
    return PlaceOn(Instantiate(item, attachTo), attachTo);
}

void Person::AttachToHead(const Ref<SceneObject>& item) {
    _headAttachment = CreateAttachemnt(item, _model->Head());
    _model->SetShowHair(false);
}

void Person::AttachToBody(const Ref<SceneObject>& item) {
    _bodyAttachment = CreateAttachemnt(item, _model->Body());
}

void Person::AttachToLeftHand(const Ref<SceneObject>& item) {
    _leftHandAttachment = CreateAttachemnt(item, _model->LeftHand());
}

void Person::AttachToRightHand(const Ref<SceneObject>& item) {
    _rightHandAttachment = CreateAttachemnt(item, _model->RightHand());
}

void Person::AttachInstanceToHead(const Ref<SceneObject>& instance) {
    _headAttachment = PlaceOn(instance, _model->Head());
    _model->SetShowHair(false);
}

void Person::AttachInstanceToBody(const Ref<SceneObject>& instance) {
    _bodyAttachment = PlaceOn(instance, _model->Body());
}

void Person::AttachInstanceToLeftHand(const Ref<SceneObject>& instance) {
    _leftHandAttachment = PlaceOn(instance, _model->LeftHand());
}

void Person::AttachInstanceToRightHand(const Ref<SceneObject>& instance) {
    _rightHandAttachment = PlaceOn(instance, _model->RightHand());
}

void Person::LeaveAttachment(const Ref<SceneObject>& attachment) {
    // The kill lets go of both hands, and a hand may hold nothing.
    if (!attachment) return;
    const Ref<Collider> collider = attachment->GetComponentInChildren<Collider>();
    SceneObject& leaving = collider ? collider->GetSceneObject() : *attachment;
    leaving.GetTransform().SetParent(Ref<Transform>());
    if (collider) collider->SetEnabled(true);

    Rigidbody& body = leaving.GetOrAddComponent<Rigidbody>();
    body.SetInterpolate(true);
    body.SetKinematic(false);
    body.SetUseGravity(true);

    const Vector3 away = leaving.GetTransform().Position() - BodyHitCollider()->GetTransform().Position();
    const Vector3 change = away.WithY(std::abs(away.y)).Normalized() * _attachmentLeaveSpeed;
    body.AddTorque(change, ForceMode::VelocityChange);
    body.AddForce(change, ForceMode::VelocityChange);
}

// Both are called by name from a mission's action lists, on whatever the person carries: an item that is not the
// kind they need (or no item at all) is left alone.
void Person::LeaveRightHandAttachmentWithStop() {
    if (!_rightHandAttachment) return;
    const Ref<PhysicsActions> physics = _rightHandAttachment->GetComponent<PhysicsActions>();
    const Ref<Rigidbody> body = _rightHandAttachment->GetComponent<Rigidbody>();
    if (!physics || !body) return;
    LeaveRightHandAttachment();
    physics->LockXZPosition();
    body->SetVelocity(Vector3::Up * TossSpeed);
    body->SetAngularVelocity(Vector3::Zero);
}

void Person::CallDelayedUncontrolledOnRightAttachment(float delay) {
    if (!_rightHandAttachment) return;
    const Ref<PhysicsActions> physics = _rightHandAttachment->GetComponent<PhysicsActions>();
    if (physics) physics->SetKinematic(false);
    if (const Ref<Uncontroled> uncontroled = _rightHandAttachment->GetComponent<Uncontroled>())
        uncontroled->Invoke("Enable", delay);
    if (!physics) return;
    physics->Invoke("ResetVelocity", delay);
    physics->Invoke("DeactivateGravityAndKinematic", delay);
    physics->Invoke("MultiplyCollider", 2 * delay);
}

}  // namespace karvex::world
