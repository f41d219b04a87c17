#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "engine/scene/scene_object.h"
#include "game/weapons/model/weapon_types.h"

namespace karvex {
class Material;
}

namespace karvex::weapons {

class RifleViewPreset;

KARVEX_ENUM(WeaponSlotType, Scope, Muzzle, Silencer, Clip, Ammo, Body, Grip);

/// The root of a weapon's menu model, which fits the parts of the weapon's upgrades into its slots, which its template
/// places.
class WeaponStore : public Component {
public:
    void Describe(Fields& fields) override;

    Ref<WeaponData> Data() const { return _data; }
    void SetData(const Ref<WeaponData>& weapon);
    /// Shows the parts that the player has.
    void ResetParts();
    /// Previews one part; those without a model of their own are ignored. `delayed` is not read: the part is fitted
    /// at once either way.
    void SetPart(std::string_view partName, const Ref<SceneObject>& partTemplate, bool delayed = false);
    /// An empty one leaves that part as it is.
    void SetParts(const Ref<SceneObject>& scope, const Ref<SceneObject>& muzzle, const Ref<SceneObject>& clip,
                  const Ref<SceneObject>& bullet);
    /// Plays the object's entrance again: a move starts over, any other tween goes on from where it is.
    static void RestartTweenerAnimation(SceneObject& object);
    /// Every part ever made is hidden; `SetParts` then shows those in use.
    void HideAllCachedParts();

    std::vector<Ref<Transform>> GetSlots(WeaponSlotType type) const { return GetSlots(EnumName(type)); }
    std::vector<Ref<Transform>> GetSlots(std::string_view partName) const;
    /// The model's own copies, which may be changed.
    std::vector<Ref<karvex::Material>> GetPartMaterials(std::string_view partName) const;
    /// Also the slot of the body and the grip.
    Ref<Transform> Body() const { return _body; }
    void SetBody(const Ref<Transform>& body) { _body = body; }
    /// The first is the spare one on the ground.
    const std::vector<Ref<Transform>>& ClipSlots() const { return _clipSlots; }
    void SetClipSlots(std::vector<Ref<Transform>> slots) { _clipSlots = std::move(slots); }
    Ref<Transform> MuzzleSlot() const { return _muzzleSlot; }
    void SetMuzzleSlot(const Ref<Transform>& slot) { _muzzleSlot = slot; }
    Ref<Transform> ScopeSlot() const { return _scopeSlot; }
    void SetScopeSlot(const Ref<Transform>& slot) { _scopeSlot = slot; }
    /// Whether the spare clip, the bullets and their shadows lie beside the weapon. Set it before the data.
    bool ShowGroundClip() const { return _showGroundClip; }
    void SetShowGroundClip(bool show) { _showGroundClip = show; }
    /// Whether every shadow on the ground is hidden, as a character that holds the model has them.
    bool HideAllBlobs() const { return _hideAllBlobs; }
    void SetHideAllBlobs(bool hide) { _hideAllBlobs = hide; }
    Ref<RifleViewPreset> ViewPreset() const { return _viewPreset; }
    /// The shadows on the ground: those of the spare clip, and all of them.
    std::vector<Ref<SceneObject>> Blobs() const;
    std::vector<Ref<SceneObject>> AllBlobs() const;
    /// The body and the parts that are shown.
    std::vector<Ref<SceneObject>> AllObjects() const;

private:
    void OnDestroy() override;
    /// The cached instance for the template, made in the slot the first time; the caller shows and fits it.
    Ref<SceneObject> Cached(std::map<Ref<SceneObject>, Ref<SceneObject>>& cache, const Ref<SceneObject>& partTemplate,
                            const Ref<Transform>& slot);
    /// One instance a slot, made the first time; the caller shows and fits them.
    std::vector<Ref<SceneObject>>& Cached(std::map<Ref<SceneObject>, std::vector<Ref<SceneObject>>>& cache,
                                          const Ref<SceneObject>& partTemplate,
                                          const std::vector<Ref<Transform>>& slots);

    Ref<Transform> _muzzleSlot;
    Ref<Transform> _scopeSlot;
    std::vector<Ref<Transform>> _clipSlots;
    std::vector<Ref<Transform>> _bulletSlots;
    Ref<Transform> _body;
    Ref<RifleViewPreset> _viewPreset;

public:
    /// For a character that holds the model to hide.
    std::vector<Ref<SceneObject>> HideOnAttachToPlayer;

private:
    Ref<SceneObject> _scope;
    Ref<SceneObject> _muzzle;
    std::vector<Ref<SceneObject>> _clips;
    std::vector<Ref<SceneObject>> _bullets;
    Ref<SceneObject> _scopeTemplate;
    Ref<SceneObject> _muzzleTemplate;
    Ref<SceneObject> _clipTemplate;
    Ref<SceneObject> _bulletTemplate;
    Ref<WeaponData> _data;
    bool _showGroundClip = true;
    // The instances of each template ever shown, kept hidden while another is.
    std::map<Ref<SceneObject>, Ref<SceneObject>> _scopeCache;
    std::map<Ref<SceneObject>, Ref<SceneObject>> _muzzleCache;
    std::map<Ref<SceneObject>, std::vector<Ref<SceneObject>>> _clipsCache;
    std::map<Ref<SceneObject>, std::vector<Ref<SceneObject>>> _bulletsCache;
    bool _hideAllBlobs = false;
};

}  // namespace karvex::weapons
