#pragma once

#include <map>
#include <utility>
#include <vector>

#include "base/signal.h"
#include "engine/render/property_block.h"
#include "engine/routines/routine_handle.h"
#include "engine/scene/scene_object.h"
#include "game/gear/gear_types.h"
#include "game/world/people/visuals/character_utils.h"

namespace karvex {
class Animator;
class AnimatorController;
}  // namespace karvex

namespace karvex::ui {
class AvatarDescription;
}

namespace karvex::weapons {
class WeaponData;
}

namespace karvex::gear {

using ui::AvatarDescription;
class DecalData;
class GearData;
class PatternData;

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
    /// The item whose model the slot wears, or none.
    Ref<GearData> GearIn(GearSlot slot) const;
    const Ref<Animator>& AffectedAnimator() const { return _affectedAnimator; }
    const Ref<SceneObject>& CharacterObject() const { return _curCharacterObject; }
    /// Where the current skeleton carries weapons; none without one.
    const Ref<AvatarDescription>& GetAvatarDescription() const { return _curCharacterAvatarDescription; }
    world::BoneMapping GetBonesByNameForCurCharacter() const;
    /// Swaps the models that must look different beside another worn item.
    void HandleGearReplace();

private:
    void UpdateRig(const RigCharacterInfo& rigInfo);
    void UpdateAnimator(const RigCharacterInfo& rigInfo);
    void RefreshAnimator();
    Ref<SceneObject> AttachToRig(const Ref<SceneObject>& gearTemplate);

    std::vector<RigCharacterInfo> _rigCharacterInfo;
    // No builder's template sets one: the skeleton's own animator takes its place when it brings one, so each use
    // checks.
    Ref<Animator> _affectedAnimator;
    std::map<GearSlot, Ref<SceneObject>> _gearRootBySlot;
    std::map<GearSlot, Ref<GearData>> _gearDataBySlot;
    PvpCharacter _curCharacter = PvpCharacter::None;
    Ref<SceneObject> _curCharacterObject;
    Ref<AvatarDescription> _curCharacterAvatarDescription;
};

/// For the developers: dresses the builder of the same object in a fixed list of gear, as the man or as the woman.
class GearedCharacterBuilderTest : public Component {
public:
    void Describe(Fields& fields) override;

    void SetMan() { Dress(PvpCharacter::Man); }
    void SetWoman() { Dress(PvpCharacter::Woman); }
    /// The first listed item of each slot, with its model for that character and no particular ethnicity.
    static GearedCharacterBuilder::TemplateBySlot ToTemplateBySlot(const std::vector<Ref<GearData>>& gears,
                                                                   PvpCharacter character);

private:
    void Dress(PvpCharacter character);

    std::vector<Ref<GearData>> _gearsToAdd;
};

/// The slots drawn with one slot singled out: those kept opaque beside it, and those faded.
struct SlotAndDependencies {
    GearSlot slot = GearSlot::HeadTop;
    std::vector<GearSlot> transparentDependencies;
    std::vector<GearSlot> opaqueDependencies;

    void Describe(Fields& fields);
};

/// Keeps a builder dressed in the player's equipped gear, following the gear manager, and shows it opaque. It may
/// also carry the selected weapon on the body, and fade all of it but one slot.
class CharacterModelManager : public Component {
public:
    /// The dressing with the equipped gear has ended.
    Signal<> OnCharacterUpdated;
    /// The fade value of faded gear.
    float GearAlpha = 0.05F;
    /// The shader value that fades the gear: 1 opaque, lower more transparent.
    static const PropertyId GearFade;

    void Describe(Fields& fields) override;
    /// Dresses the builder in the equipped gear, at once or once its content is here, which it asks for; later changes
    /// of gear or character follow by themselves.
    void ResetCharacter();
    /// Gives every material of the model full opacity, undoing any fade a screen left on it.
    void SetAllOpaque();
    /// Fades every part of the model.
    void SetAllTransparent();
    /// Draws the slot's item opaque, or faded when `inverted`; with `setDependencies` also the slots kept opaque or
    /// faded beside it. Nothing for a slot without an item on the model, or, with `onlyTier0`, for an item above tier
    /// 0.
    void HighlightMaterials(GearSlot slot, bool setDependencies, bool inverted, bool onlyTier0);
    /// Draws the figure's own body opaque, with the slots kept opaque or faded beside `slot`: the body wears the look
    /// of each slot's default item, which has no model of its own. Worn models and the weapon keep their fade.
    void HighlightBody(GearSlot slot);
    const Ref<GearedCharacterBuilder>& Builder() const { return _characterBuilder; }

    /// Puts one item on for a look, with the set, replacement and boost rules of the rest; nothing is equipped. The
    /// item names its own slot: `slot` is not read.
    void ChangeModelGear(GearSlot slot, const Ref<GearData>& gear);
    /// Paints the clothes whatever the boost's time left: the gear store's preview of one.
    void ApplyPattern(const PatternData& pattern);
    void ApplyDecal(const DecalData& decal);
    /// The item whose model each slot wears.
    const std::map<GearSlot, Ref<GearData>>& EquippedData() const { return _equippedData; }
    /// The builder's object for each slot.
    const std::map<GearSlot, Ref<SceneObject>>& EquippedGears() const { return _characterBuilder->GearBySlot(); }
    /// Dresses one slot again in its equipped item, or in the slot's default one.
    void UpdateGearView(GearSlot slot);
    /// Applies again what depends on the whole of what is worn: the sets, the replacements, the pattern and the decal.
    void OnGearChanged();
    /// Puts an object on, or takes the slot's off, on the builder alone: no item is recorded.
    void AddGearObject(GearSlot slot, const Ref<SceneObject>& gearTemplate);
    void RemoveGearObject(GearSlot slot);
    /// The weapon the model carries: the profile's selected one.
    static Ref<weapons::WeaponData> SelectWeapon();

    /// Re-dresses this long after a change of the equipped gear, once for several changes within it; 0 at once.
    void SetRedressDelay(float seconds) { _redressDelay = seconds; }
    /// Carries the profile's selected weapon on the body, following its changes.
    void SetShowsWeapon(bool shows);
    const Ref<SceneObject>& Weapon() const { return _weapon; }
    const Ref<weapons::WeaponData>& CurrentWeapon() const { return _currentWeapon; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnEquippedGearChanged(GearSlot slot, Ref<GearData> gear);
    Routine WaitAndSetGears();
    /// Puts the equipped gear on at once; `ResetCharacter` runs it once the gear's content is there.
    void Dress();
    Routine DressWhenContentIsReady();
    /// The dressing steps of one item: on, the face's ethnicity, sets, replacements, boosts.
    void DressSlot(const Ref<GearData>& gear);
    void EquipGear(const Ref<GearData>& gear, GearEthnicity ethnicity);
    void UnequipGear(GearSlot slot);
    void RedressForEthnicity(GearEthnicity ethnicity);
    /// Swaps the slot's model, or takes it off when the other is missing.
    void Replace(GearSlot slot, const Ref<SceneObject>& model, const Ref<GearData>& gear);
    void ApplyAlternateSets();
    void ApplyReplacements();
    /// The applied pattern and decal, each while it has time left.
    void ApplyBoostsWithTimeLeft();
    void SetFade(GearSlot slot, float fade);
    void BuildDependencies();
    void RequestWeapon();
    Routine PlaceWeaponWhenReady(Ref<weapons::WeaponData> weapon);
    void PlaceWeapon(const Ref<weapons::WeaponData>& weapon);
    void DestroyWeapon();

    Ref<GearedCharacterBuilder> _characterBuilder;
    std::map<GearSlot, Ref<GearData>> _equippedData;
    std::vector<SlotAndDependencies> _dependenciesWhenHighlighting;
    std::map<GearSlot, std::vector<GearSlot>> _transparentDependencies;
    std::map<GearSlot, std::vector<GearSlot>> _opaqueDependencies;
    bool _dependenciesBuilt = false;
    float _redressDelay = 0;
    RoutineHandle _setGearsAfterDelayRoutine;
    RoutineHandle _dressWhenReady;
    bool _showsWeapon = false;
    RoutineHandle _weaponRequest;
    Ref<SceneObject> _weapon;
    Ref<weapons::WeaponData> _currentWeapon;
};

}  // namespace karvex::gear
