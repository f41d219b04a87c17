#include "game/weapons/views/weapon_store.h"

#include "engine/render/renderer.h"
#include "engine/tween/tweener.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/views/rifle_view_preset.h"

namespace karvex::weapons {

KARVEX_COMPONENT(WeaponStore);

void WeaponStore::Fitting::Show(const Ref<SceneObject>& partTemplate, const std::vector<Ref<Transform>>& slots) {
    if (partTemplate) {
        std::vector<Ref<SceneObject>>& instances = _instances[partTemplate];
        if (instances.empty()) {
            for (const Ref<Transform>& slot : slots) {
                const Ref<SceneObject> instance = instances.emplace_back(Instantiate(partTemplate, slot));
                instance->GetTransform().SetLocalPose(Vector3::Zero, Quaternion::Identity, Vector3::One);
                instance->SetLayerRecursively(slot->GetSceneObject().Layer());
            }
        }
        if (instances != _shown) {
            for (const Ref<SceneObject>& instance : _shown) instance->SetActive(false);
            _shown = instances;
        }
    }
    // What stays on show enters again with what changed, as the model is put together anew at every change.
    for (const Ref<SceneObject>& instance : _shown) {
        instance->SetActive(true);
        if (const Ref<Tweener> entrance = instance->GetComponent<Tweener>()) entrance->Replay();
    }
}

void WeaponStore::Describe(Fields& fields) {
    fields("_muzzleSlot", _muzzleSlot);
    fields("_scopeSlot", _scopeSlot);
    fields("_clipSlots", _clipSlots);
    fields("_bulletSlots", _bulletSlots);
    fields.Required("_body", _body);
    fields("_viewPreset", _viewPreset);
    fields("HideOnAttachToPlayer", HideOnAttachToPlayer);
}

void WeaponStore::SetData(const Ref<WeaponData>& weapon) {
    _data = weapon;
    ResetParts();
}

void WeaponStore::ResetParts() {
    if (!_data) return;
    const Params params = _data->UpgradedParams();
    SetParts(params.GetTemplateForPart("Scope"), params.GetTemplateForPart("Muzzle"), params.GetTemplateForPart("Clip"),
             params.GetTemplateForPart("Ammo"));
}

void WeaponStore::SetPart(std::string_view partName, const Ref<SceneObject>& partTemplate) {
    if (partName == "Scope") {
        SetParts(partTemplate, {}, {}, {});
    } else if (partName == "Muzzle" || partName == "Silencer") {
        SetParts({}, partTemplate, {}, {});
    } else if (partName == "Clip") {
        SetParts({}, {}, partTemplate, {});
    } else if (partName == "Ammo") {
        SetParts({}, {}, {}, partTemplate);
    }
}

void WeaponStore::SetParts(const Ref<SceneObject>& scope, const Ref<SceneObject>& muzzle, const Ref<SceneObject>& clip,
                           const Ref<SceneObject>& bullet) {
    _scope.Show(scope, GetSlots("Scope"));
    _muzzle.Show(muzzle, GetSlots("Muzzle"));
    _clips.Show(clip, _clipSlots);
    if (!ShowGroundClip && !_clips.Shown().empty()) _clips.Shown().front()->SetActive(false);
    _bullets.Show(ShowGroundClip ? bullet : nullptr, _bulletSlots);
    if (HideAllBlobs || !ShowGroundClip) {
        for (const Ref<SceneObject>& blob : HideAllBlobs ? AllBlobs() : Blobs()) blob->SetActive(false);
    }
}

std::vector<Ref<Transform>> WeaponStore::GetSlots(std::string_view partName) const {
    if (partName == "Clip") return _clipSlots;
    if (partName == "Ammo") return _bulletSlots;
    Ref<Transform> slot;
    if (partName == "Scope") slot = _scopeSlot;
    if (partName == "Muzzle" || partName == "Silencer") slot = _muzzleSlot;
    if (partName == "Body" || partName == "Grip") slot = _body;
    return slot ? std::vector{slot} : std::vector<Ref<Transform>>();
}

std::vector<Ref<Material>> WeaponStore::GetPartMaterials(std::string_view partName) const {
    // Each material once, the slot's own among those under it: its users set a colour on all of them, which a second
    // entry for the same material would only repeat.
    std::vector<Ref<Material>> materials;
    for (const Ref<Transform>& slot : GetSlots(partName)) {
        for (const Ref<Renderer>& renderer : slot->GetComponentsInChildren<Renderer>()) {
            for (const Ref<Material>& material : renderer->OwnMaterials()) materials.push_back(material);
        }
    }
    return materials;
}

std::vector<Ref<SceneObject>> WeaponStore::Blobs() const {
    std::vector<Ref<SceneObject>> blobs = AllBlobs();
    std::erase_if(blobs, [](const Ref<SceneObject>& blob) { return blob->Name() != "Blob"; });
    return blobs;
}

std::vector<Ref<SceneObject>> WeaponStore::AllBlobs() const {
    std::vector<Ref<SceneObject>> blobs;
    for (const Transform* child : GetTransform().ChildPointers()) {
        if (child->Name().starts_with("Blob")) blobs.emplace_back(&child->GetSceneObject());
    }
    return blobs;
}

std::vector<Ref<SceneObject>> WeaponStore::AllObjects() const {
    std::vector<Ref<SceneObject>> objects{&_body->GetSceneObject()};
    for (const Fitting* fitting : {&_muzzle, &_scope, &_clips, &_bullets}) {
        objects.insert(objects.end(), fitting->Shown().begin(), fitting->Shown().end());
    }
    return objects;
}

}  // namespace karvex::weapons
