/*
 * Fits a weapon's model with its scope, muzzle, clips and bullets, each an instance of a part
 * template placed in a slot of the model. `SetData` and `ResetParts` take the templates from the
 * weapon's upgraded parameters, `SetPart` takes a single one, and both ways end in `SetParts`,
 * which hides every cached part and then shows the current ones. Instances are kept by template,
 * so going back to an earlier part makes no new object. The remaining methods look up slots,
 * materials and objects for effects on the model.
 */
#include "game/weapons/views/weapon_store.h"

#include "engine/render/renderer.h"
#include "engine/tween/transform_tweeners.h"
#include "engine/tween/tweener.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/views/rifle_view_preset.h"

namespace karvex::weapons {

KARVEX_COMPONENT(WeaponStore);

namespace {

/// Makes the part a child of the slot, in its place.
void AttachToSlot(SceneObject& part, const Ref<Transform>& slot) {
    part.GetTransform().SetParent(slot, false);
    part.GetTransform().SetLocalPose(Vector3::Zero, Quaternion::Identity, Vector3::One);
}

// Rewinds before activating, so that a part appears at the start of its entrance and not where the
// last one left it.
void RestartAndShow(const std::vector<Ref<SceneObject>>& parts) {
    for (const Ref<SceneObject>& part : parts) {
        WeaponStore::RestartTweenerAnimation(*part);
        part->SetActive(true);
    }
}

}  // namespace

void WeaponStore::RestartTweenerAnimation(SceneObject& object) {
    const Ref<Tweener> tween = object.GetComponent<Tweener>();
    if (!tween) return;
    tween->SetEnabled(true);
    // Only a position tween is rewound; one of another kind is enabled and goes on from where it
    // stands.
    if (dynamic_cast<TweenPosition*>(tween.Get())) tween->ResetToStart();
}

void WeaponStore::HideAllCachedParts() {
    for (const auto* cache : {&_scopeCache, &_muzzleCache}) {
        for (const auto& [partTemplate, part] : *cache) part->SetActive(false);
    }
    for (const auto* cache : {&_clipsCache, &_bulletsCache}) {
        for (const auto& [partTemplate, parts] : *cache) {
            for (const Ref<SceneObject>& part : parts) part->SetActive(false);
        }
    }
}

Ref<SceneObject> WeaponStore::Cached(std::map<Ref<SceneObject>, Ref<SceneObject>>& cache,
                                     const Ref<SceneObject>& partTemplate, const Ref<Transform>& slot) {
    // A model without the slot shows no such part.
    if (!slot) return nullptr;
    // The lookup adds an empty entry for a new template, filled just below through the reference.
    // The slot is checked before this, so that no empty entry stays behind for
    // `HideAllCachedParts` to dereference.
    Ref<SceneObject>& part = cache[partTemplate];
    if (!part) {
        part = Instantiate(partTemplate, slot);
        // The camera that draws the model draws only its layer, which a template does not know.
        part->SetLayerRecursively(slot->GetSceneObject().Layer());
    }
    return part;
}

std::vector<Ref<SceneObject>>& WeaponStore::Cached(std::map<Ref<SceneObject>, std::vector<Ref<SceneObject>>>& cache,
                                                   const Ref<SceneObject>& partTemplate,
                                                   const std::vector<Ref<Transform>>& slots) {
    std::vector<Ref<SceneObject>>& parts = cache[partTemplate];
    // Part i belongs to slot i, an order that `SetParts` relies on when it puts the parts back in
    // their slots. A model without such slots gets an empty list.
    if (parts.empty()) {
        for (const Ref<Transform>& slot : slots) {
            const Ref<SceneObject> part = parts.emplace_back(Instantiate(partTemplate, slot));
            part->SetLayerRecursively(slot->GetSceneObject().Layer());
        }
    }
    return parts;
}

void WeaponStore::OnDestroy() {
    for (const auto* cache : {&_scopeCache, &_muzzleCache}) {
        for (const auto& [partTemplate, part] : *cache) Destroy(part);
    }
    for (const auto* cache : {&_clipsCache, &_bulletsCache}) {
        for (const auto& [partTemplate, parts] : *cache) {
            for (const Ref<SceneObject>& part : parts) Destroy(part);
        }
    }
    _scopeCache.clear();
    _muzzleCache.clear();
    _clipsCache.clear();
    _bulletsCache.clear();
}

void WeaponStore::Describe(Fields& fields) {
    fields("_muzzleSlot", _muzzleSlot);
    fields("_scopeSlot", _scopeSlot);
    fields("_clipSlots", _clipSlots);
    fields("_bulletSlots", _bulletSlots);
    // `AllObjects` dereferences the body unchecked, while a model may lack a scope or muzzle slot.
    fields.Required("_body", _body);
    fields("_viewPreset", _viewPreset);
    fields("HideOnAttachToPlayer", HideOnAttachToPlayer);
}

void WeaponStore::SetData(const Ref<WeaponData>& weapon) {
    _data = weapon;
    ResetParts();
}

void WeaponStore::ResetParts() {
    // A model put in a scene before it is given its weapon shows only its body until then.
    if (!_data) return;
    const Params params = _data->UpgradedParams();
    SetParts(params.GetTemplateForPart("Scope"), params.GetTemplateForPart("Muzzle"), params.GetTemplateForPart("Clip"),
             params.GetTemplateForPart("Ammo"));
}

// The other parts are passed as empty templates, which leaves their present instances in place.
// "Body" and "Grip" match no branch, so nothing changes for them.
void WeaponStore::SetPart(std::string_view partName, const Ref<SceneObject>& partTemplate, bool /*delayed*/) {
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
    // Everything goes dark first, and each current part is shown again below, so changing one part
    // replays the entrance of all. When scope A gives way to B, A is hidden here, B is shown, and
    // the muzzle and clips return; A stays cached.
    HideAllCachedParts();
    // An empty template keeps the present scope rather than removing it. A new one on a model
    // without a scope slot leaves `_scope` empty, hence the check that follows.
    if (scope && scope != _scopeTemplate) {
        _scopeTemplate = scope;
        _scope = Cached(_scopeCache, scope, _scopeSlot);
        if (_scope) AttachToSlot(*_scope, _scopeSlot);
    }
    if (_scope) RestartAndShow({_scope});

    if (muzzle && muzzle != _muzzleTemplate) {
        _muzzleTemplate = muzzle;
        _muzzle = Cached(_muzzleCache, muzzle, _muzzleSlot);
        if (_muzzle) {
            _muzzle->SetActive(true);
            AttachToSlot(*_muzzle, _muzzleSlot);
        }
    }
    if (_muzzle) RestartAndShow({_muzzle});

    _clipTemplate = clip;
    // Unlike the scope and muzzle, clips are put back in their slots even when the template is the
    // same as before.
    if (clip) {
        _clips = Cached(_clipsCache, clip, _clipSlots);
        for (std::size_t index = 0; index < _clips.size(); ++index) {
            _clips[index]->SetActive(true);
            AttachToSlot(*_clips[index], _clipSlots[index]);
        }
    }
    if (_hideAllBlobs) {
        for (const Ref<SceneObject>& blob : AllBlobs()) blob->SetActive(false);
    }
    RestartAndShow(_clips);
    // The clip in the first slot is the one on the ground. This has to follow `RestartAndShow`,
    // which activates every clip: of two clips, the first is hidden again and the second stays.
    if (!_showGroundClip && !_clips.empty()) {
        _clips.front()->SetActive(false);
        for (const Ref<SceneObject>& blob : Blobs()) blob->SetActive(false);
    }

    // While the ground clip is off, a new bullet template is not recorded either, so it still
    // counts as new in a later call with the ground clip on.
    if (bullet && bullet != _bulletTemplate && _showGroundClip) {
        _bulletTemplate = bullet;
        _bullets = Cached(_bulletsCache, bullet, _bulletSlots);
        for (std::size_t index = 0; index < _bullets.size(); ++index) {
            if (!_bullets[index]->ActiveSelf()) _bullets[index]->SetActive(true);
            AttachToSlot(*_bullets[index], _bulletSlots[index]);
        }
    }
    RestartAndShow(_bullets);
}

std::vector<Ref<Transform>> WeaponStore::GetSlots(std::string_view partName) const {
    if (partName == "Clip") return _clipSlots;
    if (partName == "Ammo") return _bulletSlots;
    Ref<Transform> slot;
    if (partName == "Scope") slot = _scopeSlot;
    if (partName == "Muzzle" || partName == "Silencer") slot = _muzzleSlot;
    if (partName == "Body" || partName == "Grip") slot = _body;
    // A missing slot or an unknown name gives an empty list, so that callers loop over nothing
    // instead of meeting a null slot.
    return slot ? std::vector{slot} : std::vector<Ref<Transform>>();
}

std::vector<Ref<Material>> WeaponStore::GetPartMaterials(std::string_view partName) const {
    // The slot's own material first, then those of every renderer under it, the slot's own among them. Every material
    // of a renderer is listed, not its first alone, so that a part drawn with several of them glows or fades whole.
    std::vector<Ref<Material>> materials;
    for (const Ref<Transform>& slot : GetSlots(partName)) {
        // This material comes round again in the loop below: a slot drawn with a and b, over a
        // child drawn with c, lists a twice and b and c once each. Code that uses the list must
        // bear the repeat.
        if (const Ref<Renderer> own = slot->GetComponent<Renderer>(); own && !own->OwnMaterials().empty()) {
            materials.push_back(own->OwnMaterials().front());
        }
        for (const Ref<Renderer>& renderer : slot->GetComponentsInChildren<Renderer>()) {
            for (const Ref<Material>& material : renderer->OwnMaterials()) materials.push_back(material);
        }
    }
    return materials;
}

std::vector<Ref<SceneObject>> WeaponStore::Blobs() const {
    std::vector<Ref<SceneObject>> blobs = AllBlobs();
    // Only the exact name stays: of "Blob" and "Blob2", `AllBlobs` gives both and this gives the
    // first.
    std::erase_if(blobs, [](const Ref<SceneObject>& blob) { return blob->Name() != "Blob"; });
    return blobs;
}

std::vector<Ref<SceneObject>> WeaponStore::AllBlobs() const {
    std::vector<Ref<SceneObject>> blobs;
    // Looks at the model's direct children only; a blob nested deeper is not found.
    for (const Transform* child : GetTransform().ChildPointers()) {
        if (child->Name().starts_with("Blob")) blobs.emplace_back(&child->GetSceneObject());
    }
    return blobs;
}

// Lists the current parts whether active or not, so a hidden ground clip is among them.
std::vector<Ref<SceneObject>> WeaponStore::AllObjects() const {
    // A muzzle or scope that was never shown is left out rather than listed empty: the weapon showcase adds a glow to
    // every object listed, and an empty entry would fail there.
    std::vector<Ref<SceneObject>> objects{&_body->GetSceneObject()};
    for (const Ref<SceneObject>& part : {_muzzle, _scope}) {
        if (part) objects.push_back(part);
    }
    objects.insert(objects.end(), _clips.begin(), _clips.end());
    objects.insert(objects.end(), _bullets.begin(), _bullets.end());
    return objects;
}

}  // namespace karvex::weapons
