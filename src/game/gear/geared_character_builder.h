#pragma once

#include <map>
#include <utility>
#include <vector>

#include "engine/scene/scene_object.h"
#include "game/gear/gear_types.h"
#include "game/world/people/visuals/character_utils.h"

namespace karvex {
class Animator;
class AnimatorController;
}  // namespace karvex

namespace karvex::gear {

class GearData;

/// Puts the man's or the woman's skeleton under its object and dresses it in one skinned model per gear slot.
class GearedCharacterBuilder : public Component {
public:
    struct RigCharacterInfo {
        PvpCharacter CharacterType = PvpCharacter::None;
        Ref<SceneObject> RigTemplate;
        Ref<AnimatorController> controller;

        void Describe(Fields& fields);
    };

    using TemplateBySlot = std::map<GearSlot, std::pair<Ref<SceneObject>, Ref<GearData>>>;

    void Describe(Fields& fields) override;

    /// Switching takes every gear model off; the records of what was worn stay.
    void SetCharacter(PvpCharacter character);
    PvpCharacter CurrentCharacter() const { return _curCharacter; }
    void AddGearBulk(const TemplateBySlot& templates);
    /// Null, and nothing changes, without a template.
    Ref<SceneObject> AddGear(GearSlot slot, const Ref<SceneObject>& gearTemplate, const Ref<GearData>& gearData);
    void RemoveGearIfAttached(GearSlot slot);
    void ClearAllGears();
    bool ContainsSlot(GearSlot slot) const { return _gearRootBySlot.contains(slot); }

    const std::map<GearSlot, Ref<SceneObject>>& GearBySlot() const { return _gearRootBySlot; }
    const Ref<Animator>& AffectedAnimator() const { return _affectedAnimator; }
    const Ref<SceneObject>& CharacterObject() const { return _curCharacterObject; }
    world::BoneMapping GetBonesByNameForCurCharacter() const;
    /// Swaps the models that must look different beside another worn item.
    void HandleGearReplace();

private:
    void UpdateRig(const RigCharacterInfo& rigInfo);
    void UpdateAnimator(const RigCharacterInfo& rigInfo);
    void RefreshAnimator();
    Ref<SceneObject> AttachToRig(const Ref<SceneObject>& gearTemplate);

    std::vector<RigCharacterInfo> _rigCharacterInfo;
    Ref<Animator> _affectedAnimator;
    std::map<GearSlot, Ref<SceneObject>> _gearRootBySlot;
    std::map<GearSlot, Ref<GearData>> _gearDataBySlot;
    PvpCharacter _curCharacter = PvpCharacter::None;
    Ref<SceneObject> _curCharacterObject;
};

/// Keeps a builder dressed in the player's equipped gear, following the gear manager, and shows it opaque.
class CharacterModelManager : public Component {
public:
    void Describe(Fields& fields) override;
    /// Dresses the builder at once; later changes of gear or character follow by themselves.
    void Refresh();
    /// Gives every material of the model full opacity, undoing any fade a screen left on it.
    void SetAllOpaque();
    const Ref<GearedCharacterBuilder>& Builder() const { return _builder; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnGearChanged(GearSlot slot, Ref<GearData> gear);

    Ref<GearedCharacterBuilder> _builder;
};

}  // namespace karvex::gear
