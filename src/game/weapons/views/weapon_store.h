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

/// The root of a weapon's menu model, which fits the parts of the weapon's upgrades into its slots.
class WeaponStore : public Component {
public:
    /// Whether the spare clip, the bullets and their shadows lie beside the weapon. Set it before the data.
    bool ShowGroundClip = true;
    bool HideAllBlobs = false;
    /// For a character that holds the model to hide.
    std::vector<Ref<SceneObject>> HideOnAttachToPlayer;

    void Describe(Fields& fields) override;

    Ref<WeaponData> Data() const { return _data; }
    void SetData(const Ref<WeaponData>& weapon);
    /// Shows the parts that the player has.
    void ResetParts();
    /// Previews one part; those without a model of their own are ignored.
    void SetPart(std::string_view partName, const Ref<SceneObject>& partTemplate);
    /// An empty one leaves that part as it is.
    void SetParts(const Ref<SceneObject>& scope, const Ref<SceneObject>& muzzle, const Ref<SceneObject>& clip,
                  const Ref<SceneObject>& bullet);

    std::vector<Ref<Transform>> GetSlots(WeaponSlotType type) const { return GetSlots(EnumName(type)); }
    std::vector<Ref<Transform>> GetSlots(std::string_view partName) const;
    /// The model's own copies, which may be changed.
    std::vector<Ref<karvex::Material>> GetPartMaterials(std::string_view partName) const;
    Ref<Transform> Body() const { return _body; }
    Ref<RifleViewPreset> ViewPreset() const { return _viewPreset; }
    /// The shadows on the ground: those of the spare clip, and all of them.
    std::vector<Ref<SceneObject>> Blobs() const;
    std::vector<Ref<SceneObject>> AllBlobs() const;
    /// The body and the parts that are shown.
    std::vector<Ref<SceneObject>> AllObjects() const;

private:
    /// The instances of one kind of part: one for each slot and each template that was ever shown.
    class Fitting {
    public:
        void Show(const Ref<SceneObject>& partTemplate, const std::vector<Ref<Transform>>& slots);
        const std::vector<Ref<SceneObject>>& Shown() const { return _shown; }

    private:
        std::map<Ref<SceneObject>, std::vector<Ref<SceneObject>>> _instances;
        std::vector<Ref<SceneObject>> _shown;
    };

    Ref<Transform> _muzzleSlot;
    Ref<Transform> _scopeSlot;
    /// The first is the spare one on the ground.
    std::vector<Ref<Transform>> _clipSlots;
    std::vector<Ref<Transform>> _bulletSlots;
    Ref<Transform> _body;
    Ref<RifleViewPreset> _viewPreset;

    Ref<WeaponData> _data;
    Fitting _scope;
    Fitting _muzzle;
    Fitting _clips;
    Fitting _bullets;
};

}  // namespace karvex::weapons
