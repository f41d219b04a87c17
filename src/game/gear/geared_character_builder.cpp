#include "game/gear/geared_character_builder.h"

#include <algorithm>
#include <set>

#include "base/guard.h"
#include "base/log.h"
#include "engine/animation/animator.h"
#include "engine/math/quaternion.h"
#include "engine/render/renderer.h"
#include "engine/routines/waits.h"
#include "framework/core/tasks/routine_utils.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/ui/layout/scene_fitters.h"
#include "game/app/app.h"
#include "game/bundles/bundles.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_applier.h"
#include "game/gear/temporary_boost_data.h"
#include "game/graphics/rendering/lit_fade.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/views/weapon_store.h"

namespace karvex::gear {

KARVEX_COMPONENT(GearedCharacterBuilder);
KARVEX_COMPONENT(CharacterModelManager);
KARVEX_COMPONENT(GearedCharacterBuilderTest);

const PropertyId CharacterModelManager::GearFade("_Fade");

namespace {

constexpr float Opaque = 1;
/// The skeleton is hidden this long after a switch, so that it is not seen in its rest pose.
constexpr float AnimatorRefreshSeconds = 0.1F;

}  // namespace

void GearedCharacterBuilder::RigCharacterInfo::Describe(Fields& fields) {
    fields("CharacterType", CharacterType);
    fields.Required("RigTemplate", RigTemplate);
    fields("controller", controller);
}

void GearedCharacterBuilder::Describe(Fields& fields) {
    // The engine's animator reads the bones by name under its own object and skins with every bone a vertex names, so
    // a rig brings no avatar and the builder no skinning quality.
    fields("rigCharacterInfo", _rigCharacterInfo);
    fields("affectedAnimator", _affectedAnimator);
}

void GearedCharacterBuilder::SetCharacter(PvpCharacter character) {
    if (character == _curCharacter) return;
    const auto rig = std::ranges::find(_rigCharacterInfo, character, &RigCharacterInfo::CharacterType);
    if (rig == _rigCharacterInfo.end()) {
        Log::Warning("Could not find rig info for character {0}", EnumName(character));
        return;
    }
    ClearAllGears();
    _curCharacter = character;
    UpdateRig(*rig);
    UpdateAnimator(*rig);
}

void GearedCharacterBuilder::UpdateRig(const RigCharacterInfo& rigInfo) {
    if (_curCharacterObject) Destroy(_curCharacterObject);
    _curCharacterObject = Instantiate(rigInfo.RigTemplate, GetTransform());
    _curCharacterAvatarDescription = _curCharacterObject->GetComponentInChildren<AvatarDescription>(true);
    _curCharacterObject->SetLayerRecursively(GetSceneObject().Layer());
}

void GearedCharacterBuilder::UpdateAnimator(const RigCharacterInfo& rigInfo) {
    // The engine's animator drives only the bones under its own object, so a skeleton that brings its own animator is
    // driven by that one; another is given the rig's controller.
    if (const Ref<Animator> own = _curCharacterObject->GetComponent<Animator>()) _affectedAnimator = own;
    if (_affectedAnimator && rigInfo.controller) _affectedAnimator->SetController(rigInfo.controller);
    RefreshAnimator();
}

void GearedCharacterBuilder::RefreshAnimator() {
    StartRoutine(core::RoutineUtils::RunOverTime(AnimatorRefreshSeconds,
                                                 Guard(this, [this](float) { _curCharacterObject->SetActive(false); }),
                                                 Guard(this, [this] {
                                                     _curCharacterObject->SetActive(true);
                                                     if (_affectedAnimator) _affectedAnimator->Rebind();
                                                 })));
}

world::BoneMapping GearedCharacterBuilder::GetBonesByNameForCurCharacter() const {
    return _curCharacterObject ? world::CharacterUtils::GetNameToBoneMapping(*_curCharacterObject)
                               : world::BoneMapping{};
}

Ref<SceneObject> GearedCharacterBuilder::AddGear(GearSlot slot, const Ref<SceneObject>& gearTemplate,
                                                 const Ref<GearData>& gearData) {
    if (!gearTemplate) return nullptr;
    RemoveGearIfAttached(slot);
    const Ref<SceneObject> gear = AttachToRig(gearTemplate);
    _gearRootBySlot[slot] = gear;
    if (gearData) _gearDataBySlot[slot] = gearData;
    return gear;
}

Ref<SceneObject> GearedCharacterBuilder::AttachToRig(const Ref<SceneObject>& gearTemplate) {
    const Ref<SceneObject> copy = Instantiate(gearTemplate);
    // Before a character is chosen there is no skeleton; the model then hangs under the builder, and the next choice of
    // character takes it off again.
    Transform& parent = _curCharacterObject ? _curCharacterObject->GetTransform() : GetTransform();
    SceneObject& root =
        world::CharacterUtils::AttachSkinnedMeshToSkeleton(*copy, GetBonesByNameForCurCharacter(), parent);
    root.SetLayerRecursively(parent.GetSceneObject().Layer());
    DestroyImmediate(copy);
    return &root;
}

void GearedCharacterBuilder::AddGearBulk(const TemplateBySlot& templates) {
    for (const auto& [slot, entry] : templates) AddGear(slot, entry.first, entry.second);
    HandleGearReplace();
}

void GearedCharacterBuilder::RemoveGearIfAttached(GearSlot slot) {
    const auto gear = _gearRootBySlot.find(slot);
    if (gear == _gearRootBySlot.end()) return;
    if (gear->second) DestroyImmediate(gear->second);
    _gearRootBySlot.erase(gear);
}

void GearedCharacterBuilder::ClearAllGears() {
    for (const GearSlot slot : EnumValues<GearSlot>()) RemoveGearIfAttached(slot);
}

void GearedCharacterBuilder::HandleGearReplace() {
    GearSet worn;
    for (const auto& [slot, gear] : _gearDataBySlot) worn[slot] = gear;
    for (const auto& [targetSlot, target] : _gearDataBySlot) {
        for (const auto& [slot, data] : _gearDataBySlot) {
            if (data == target || data->GearReplaceObjs().empty()) continue;
            Ref<SceneObject> dependency;
            if (!data->HasVisualDependencyTo(*target, _curCharacter, dependency, worn)) continue;
            RemoveGearIfAttached(slot);
            AddGear(slot, dependency, nullptr);
        }
    }
}

Ref<GearData> GearedCharacterBuilder::GearIn(GearSlot slot) const {
    if (!_gearRootBySlot.contains(slot)) return {};
    const auto found = _gearDataBySlot.find(slot);
    return found == _gearDataBySlot.end() ? Ref<GearData>() : found->second;
}

void GearedCharacterBuilderTest::Describe(Fields& fields) {
    fields("gearsToAdd", _gearsToAdd);
    fields.Method("SetMan", &GearedCharacterBuilderTest::SetMan);
    fields.Method("SetWoman", &GearedCharacterBuilderTest::SetWoman);
}

GearedCharacterBuilder::TemplateBySlot GearedCharacterBuilderTest::ToTemplateBySlot(
    const std::vector<Ref<GearData>>& gears, PvpCharacter character) {
    GearedCharacterBuilder::TemplateBySlot templates;
    for (const Ref<GearData>& gear : gears) {
        if (gear) templates.try_emplace(gear->Slot(), gear->GetTemplate(GearEthnicity::None, character), gear);
    }
    return templates;
}

void GearedCharacterBuilderTest::Dress(PvpCharacter character) {
    const Ref<GearedCharacterBuilder> builder = GetComponent<GearedCharacterBuilder>();
    // Placed on an object without a builder, the developers' outfit has nothing to dress and does nothing.
    if (!builder) return;
    builder->SetCharacter(character);
    builder->AddGearBulk(ToTemplateBySlot(_gearsToAdd, character));
}

void SlotAndDependencies::Describe(Fields& fields) {
    fields("slot", slot);
    fields("transparentDependencies", transparentDependencies);
    fields("opaqueDependencies", opaqueDependencies);
}

void CharacterModelManager::Describe(Fields& fields) {
    fields.Required("characterBuilder", _characterBuilder);
    fields("GearAlpha", GearAlpha);
    fields("dependenciesWhenHighlighting", _dependenciesWhenHighlighting);
}

void CharacterModelManager::OnEnable() {
    // Kept without a known case: a scene enabled while the application is being torn down leaves the model bare.
    if (!App::IsValid()) return;
    ResetCharacter();
    App::GearManager().EquippedGearChanged.Subscribe(this, &CharacterModelManager::OnEquippedGearChanged);
    // A change between the man and the woman dresses the other figure at once, rather than at the next change of gear.
    App::GearManager().CharacterChanged.Subscribe(this, &CharacterModelManager::ResetCharacter);
    if (_showsWeapon) {
        App::User().SelectedWeaponChanged.Subscribe(this, [this] { RequestWeapon(); });
        RequestWeapon();
    }
}

void CharacterModelManager::OnDisable() {
    StopRoutine(_setGearsAfterDelayRoutine);
    StopRoutine(_dressWhenReady);
    StopRoutine(_weaponRequest);
    DestroyWeapon();
    if (!App::IsValid()) return;
    App::GearManager().EquippedGearChanged.Unsubscribe(this, &CharacterModelManager::OnEquippedGearChanged);
    App::GearManager().CharacterChanged.Unsubscribe(this, &CharacterModelManager::ResetCharacter);
    App::User().SelectedWeaponChanged.UnsubscribeAll(this);
}

void CharacterModelManager::ResetCharacter() {
    StopRoutine(_dressWhenReady);
    // The equipped gear's content first: an item dressed without it would leave its slot bare until the next change.
    // The model asks for that content itself rather than waiting for something else to have it downloaded: the same
    // model is the home screen's booth character, and nothing there downloads gear, so it would stand undressed until
    // the idle background downloads happened to reach each item. That one routine is the whole wait: no list of
    // dressings is kept for the content's arrival, and a later request replaces an earlier one that still waits.
    const bundles::BundleSet needed = App::Bundles().GetEquippedGearBundles();
    if (!App::Bundles().IsReady(needed) && IsActiveAndEnabled()) {
        App::Bundles().Request(needed);
        _dressWhenReady = StartRoutine(DressWhenContentIsReady());
        return;
    }
    Dress();
}

Routine CharacterModelManager::DressWhenContentIsReady() {
    const bundles::BundleSet needed = App::Bundles().GetEquippedGearBundles();
    while (!App::Bundles().IsReady(needed)) co_await NextFrame();
    _dressWhenReady = {};
    Dress();
}

void CharacterModelManager::Dress() {
    const GearManager& gears = App::GearManager();
    // A player who has not chosen a character yet is shown as the man, the first one offered.
    const PvpCharacter character =
        gears.CurrentPvpCharacter() == PvpCharacter::None ? PvpCharacter::Man : gears.CurrentPvpCharacter();
    _characterBuilder->SetCharacter(character);
    // From bare: an item put on for a look in a slot that the equipped gear leaves out comes off as well.
    _characterBuilder->ClearAllGears();
    _equippedData.clear();
    const GearSet defaults = gears.GetDefaultGearPerSlot();
    for (const auto& [slot, equipped] : gears.EquippedGear()) DressSlot(equipped ? equipped : defaults.ValueOr(slot));
    // Dressed afresh in the equipped gear, the character shows whole, whatever fade a screen left on it.
    SetAllOpaque();
    // A new skeleton takes the weapon off with the old one.
    if (_showsWeapon && !_weapon && IsActiveAndEnabled()) RequestWeapon();
    OnCharacterUpdated();
}

void CharacterModelManager::DressSlot(const Ref<GearData>& gear) {
    if (!gear) return;
    EquipGear(gear, App::GearManager().CurrentEthnicity());
    if (gear->Slot() == GearSlot::Face) RedressForEthnicity(gear->Ethnicity());
    OnGearChanged();
}

void CharacterModelManager::OnGearChanged() {
    ApplyAlternateSets();
    ApplyReplacements();
    ApplyBoostsWithTimeLeft();
}

void CharacterModelManager::ChangeModelGear(GearSlot /*slot*/, const Ref<GearData>& gear) {
    DressSlot(gear);
}

void CharacterModelManager::UpdateGearView(GearSlot slot) {
    const GearManager& gears = App::GearManager();
    const Ref<GearData> equipped = gears.EquippedGear().ValueOr(slot);
    DressSlot(equipped ? equipped : gears.GetDefaultGearPerSlot().ValueOr(slot));
}

void CharacterModelManager::AddGearObject(GearSlot slot, const Ref<SceneObject>& gearTemplate) {
    _characterBuilder->AddGear(slot, gearTemplate, nullptr);
}

void CharacterModelManager::RemoveGearObject(GearSlot slot) {
    _characterBuilder->RemoveGearIfAttached(slot);
}

void CharacterModelManager::EquipGear(const Ref<GearData>& gear, GearEthnicity ethnicity) {
    if (!gear) return;
    const Ref<SceneObject> model = gear->GetTemplate(ethnicity, _characterBuilder->CurrentCharacter());
    if (_equippedData.contains(gear->Slot())) UnequipGear(gear->Slot());
    // A missing template leaves the slot bare, and the item is not recorded.
    if (!model) return;
    _characterBuilder->AddGear(gear->Slot(), model, gear);
    _equippedData[gear->Slot()] = gear;
}

void CharacterModelManager::UnequipGear(GearSlot slot) {
    const auto found = _equippedData.find(slot);
    const Ref<GearData> removed = found == _equippedData.end() ? Ref<GearData>() : found->second;
    _characterBuilder->RemoveGearIfAttached(slot);
    _equippedData.erase(slot);
    GearSet worn;
    for (const auto& [wornSlot, item] : _equippedData) worn.insert_or_assign(wornSlot, item);
    // What looked different beside the removed item goes back to its plain model.
    for (const auto& [itemSlot, item] : std::map(_equippedData)) {
        if (item && item->FindVisualDependencyTo(*removed, worn))
            _characterBuilder->AddGear(itemSlot, item->StoreTemplate(), item);
    }
}

void CharacterModelManager::RedressForEthnicity(GearEthnicity ethnicity) {
    for (const auto& [slot, item] : std::map(_equippedData)) {
        if (item->Ethnicity() == GearEthnicity::None) continue;
        UnequipGear(slot);
        EquipGear(item, ethnicity);
    }
}

void CharacterModelManager::Replace(GearSlot slot, const Ref<SceneObject>& model, const Ref<GearData>& gear) {
    // A model that is missing leaves the slot bare.
    if (!model) {
        _characterBuilder->RemoveGearIfAttached(slot);
        return;
    }
    _characterBuilder->AddGear(slot, model, gear);
}

void CharacterModelManager::ApplyAlternateSets() {
    const PvpCharacter character = _characterBuilder->CurrentCharacter();
    for (const auto& [slot, item] : std::map(_equippedData)) {
        const GearData::GearAlternateInSet& rule = item->GearAlternateInSetObjs();
        if (rule.whenAllEquipped.empty()) continue;
        const bool complete = std::ranges::all_of(rule.whenAllEquipped, [&](const Ref<GearData>& needed) {
            const auto worn = needed ? _equippedData.find(needed->Slot()) : _equippedData.end();
            return worn != _equippedData.end() && worn->second == needed;
        });
        Replace(slot, complete ? rule.GetChangeToTemplate(character) : item->GetTemplate(character), item);
    }
}

void CharacterModelManager::ApplyReplacements() {
    GearSet worn;
    for (const auto& [slot, item] : _equippedData) worn.insert_or_assign(slot, item);
    const PvpCharacter character = _characterBuilder->CurrentCharacter();
    for (const auto& [targetSlot, target] : std::map(_equippedData)) {
        for (const auto& [slot, item] : std::map(_equippedData)) {
            if (item == target) continue;
            if (const GearData::GearReplace* rule = item->FindVisualDependencyTo(*target, worn))
                Replace(slot, rule->GetChangeToTemplate(character), item);
        }
    }
}

namespace {

/// Each part of the slot's model that draws; a model skinned to the rig keeps its meshes under its own node.
template <class Paint>
void PaintSlot(const GearedCharacterBuilder& builder, GearSlot slot, const Paint& paint) {
    const auto found = builder.GearBySlot().find(slot);
    if (found == builder.GearBySlot().end() || !found->second) return;
    for (const Ref<Renderer>& renderer : found->second->GetComponentsInChildren<Renderer>(false)) paint(*renderer);
}

bool HasTimeLeft(const TemporaryBoostData& boost) {
    return (boost.ExpiresAt() - App::DateTime().UtcNow()).TotalSeconds() > 0;
}

}  // namespace

void CharacterModelManager::ApplyBoostsWithTimeLeft() {
    const GearManager& gears = App::GearManager();
    if (const Ref<PatternData> pattern = gears.CurrentAppliedPattern(); pattern && HasTimeLeft(*pattern))
        ApplyPattern(*pattern);
    if (const Ref<DecalData> decal = gears.CurrentAppliedDecal(); decal && HasTimeLeft(*decal)) ApplyDecal(*decal);
}

void CharacterModelManager::ApplyPattern(const PatternData& pattern) {
    for (const GearSlot slot : {GearSlot::BodyArmor, GearSlot::Torso, GearSlot::Legs}) {
        const auto worn = _equippedData.find(slot);
        const GearData* gear = worn == _equippedData.end() ? nullptr : worn->second.Get();
        PaintSlot(*_characterBuilder, slot,
                  [&](Renderer& renderer) { TemporaryBoostApplier::ApplyPattern(renderer, pattern, gear); });
    }
}

void CharacterModelManager::ApplyDecal(const DecalData& decal) {
    for (const GearSlot slot : {GearSlot::BodyArmor, GearSlot::Torso})
        PaintSlot(*_characterBuilder, slot,
                  [&](Renderer& renderer) { TemporaryBoostApplier::ApplyDecal(renderer, decal); });
}

void CharacterModelManager::OnEquippedGearChanged(GearSlot /*slot*/, Ref<GearData> /*gear*/) {
    if (_redressDelay <= 0) return ResetCharacter();
    StopRoutine(_setGearsAfterDelayRoutine);
    _setGearsAfterDelayRoutine = StartRoutine(WaitAndSetGears());
}

Routine CharacterModelManager::WaitAndSetGears() {
    co_await Seconds(_redressDelay);
    // Cleared before dressing: a dressing with its content in is done at once, and a change of gear that its event
    // brings starts a routine whose handle must stay.
    _setGearsAfterDelayRoutine = {};
    ResetCharacter();
}

// The fade is set on each renderer of the model rather than as the shaders' global value: that global reaches every lit
// surface drawn, and the home screen's rifle view sets it for a fade of its own, which the two would undo in each
// other.
void CharacterModelManager::SetAllOpaque() {
    for (const Ref<Renderer>& renderer : GetSceneObject().GetComponentsInChildren<Renderer>(true))
        graphics::SetLitFade(renderer->Properties(), Opaque);
}

void CharacterModelManager::SetAllTransparent() {
    for (const Ref<Renderer>& renderer : GetSceneObject().GetComponentsInChildren<Renderer>(true))
        graphics::SetLitFade(renderer->Properties(), GearAlpha);
}

// Every renderer under the slot's object: a model skinned to the rig keeps its meshes under its own node, as for the
// boosts' paint.
void CharacterModelManager::SetFade(GearSlot slot, float fade) {
    const auto found = EquippedGears().find(slot);
    if (found == EquippedGears().end() || !found->second) return;
    for (const Ref<Renderer>& renderer : found->second->GetComponentsInChildren<Renderer>(true))
        graphics::SetLitFade(renderer->Properties(), fade);
}

void CharacterModelManager::BuildDependencies() {
    _transparentDependencies.clear();
    _opaqueDependencies.clear();
    for (const SlotAndDependencies& entry : _dependenciesWhenHighlighting) {
        _transparentDependencies[entry.slot] = entry.transparentDependencies;
        _opaqueDependencies[entry.slot] = entry.opaqueDependencies;
    }
    _dependenciesBuilt = true;
}

void CharacterModelManager::HighlightMaterials(GearSlot slot, bool setDependencies, bool inverted, bool onlyTier0) {
    if (!_characterBuilder->ContainsSlot(slot)) return;
    if (onlyTier0) {
        const Ref<GearData> worn = _characterBuilder->GearIn(slot);
        if (worn && worn->Tier() > 0) return;
    }
    SetFade(slot, inverted ? GearAlpha : Opaque);
    if (!setDependencies) return;
    if (!_dependenciesBuilt) BuildDependencies();
    for (const GearSlot opaque : _opaqueDependencies[slot]) HighlightMaterials(opaque, false, false, true);
    for (const GearSlot faded : _transparentDependencies[slot]) HighlightMaterials(faded, false, true, true);
}

void CharacterModelManager::HighlightBody(GearSlot slot) {
    const Ref<SceneObject>& body = _characterBuilder->CharacterObject();
    if (!body) return;
    // The worn models and the weapon hang under the body's bones: they are left as they are.
    std::set<const Renderer*> carried;
    const auto collect = [&carried](const Ref<SceneObject>& object) {
        if (!object) return;
        for (const Ref<Renderer>& renderer : object->GetComponentsInChildren<Renderer>(true))
            carried.insert(renderer.Get());
    };
    for (const auto& [wornSlot, object] : _characterBuilder->GearBySlot()) collect(object);
    collect(_weapon);
    for (const Ref<Renderer>& renderer : body->GetComponentsInChildren<Renderer>(true)) {
        if (!carried.contains(renderer.Get())) graphics::SetLitFade(renderer->Properties(), Opaque);
    }
    if (!_dependenciesBuilt) BuildDependencies();
    for (const GearSlot opaque : _opaqueDependencies[slot]) HighlightMaterials(opaque, false, false, true);
    for (const GearSlot faded : _transparentDependencies[slot]) HighlightMaterials(faded, false, true, true);
}

void CharacterModelManager::SetShowsWeapon(bool shows) {
    if (_showsWeapon == shows) return;
    _showsWeapon = shows;
    if (!IsActiveAndEnabled()) return;
    if (shows) {
        App::User().SelectedWeaponChanged.Subscribe(this, [this] { RequestWeapon(); });
        RequestWeapon();
    } else {
        App::User().SelectedWeaponChanged.UnsubscribeAll(this);
        StopRoutine(_weaponRequest);
        DestroyWeapon();
    }
}

Ref<weapons::WeaponData> CharacterModelManager::SelectWeapon() {
    return App::User().SelectedWeapon();
}

void CharacterModelManager::RequestWeapon() {
    const Ref<weapons::WeaponData> weapon = SelectWeapon();
    if (!weapon) return;
    StopRoutine(_weaponRequest);
    _weaponRequest = StartRoutine(PlaceWeaponWhenReady(weapon));
}

Routine CharacterModelManager::PlaceWeaponWhenReady(Ref<weapons::WeaponData> weapon) {
    // Asks for the weapon's bundles each frame until its model can be made.
    while (weapon && !weapon->Request()) co_await NextFrame();
    if (weapon) PlaceWeapon(weapon);
}

void CharacterModelManager::PlaceWeapon(const Ref<weapons::WeaponData>& weapon) {
    if (_weapon) {
        if (_currentWeapon == weapon) return;
        DestroyWeapon();
    }
    // The weapon's content can be in before the first dressing has made a skeleton to carry it.
    const Ref<SceneObject>& character = _characterBuilder->CharacterObject();
    if (!character) return;
    Ref<Transform> parent;
    if (const Ref<AvatarDescription>& avatar = _characterBuilder->GetAvatarDescription()) {
        parent = weapon->WeaponCategory() == weapons::Category::Pistol ? avatar->PistolSlot() : avatar->WeaponSlot();
    } else if (const Ref<Animator>& animator = _characterBuilder->AffectedAnimator()) {
        // The rig knows no upper chest of its own: its chest bone is the top of the spine that carries the bag.
        if (const Ref<Transform> chest = animator->GetBoneTransform(HumanBone::Chest)) parent = chest->Find("Bag_JNT");
    }
    const Ref<SceneObject> storeTemplate = weapon->TemplateStore();
    if (!parent || !storeTemplate) return;
    _weapon = Instantiate(storeTemplate, parent);
    _currentWeapon = weapon;
    if (const Ref<weapons::WeaponStore> store = _weapon->GetComponent<weapons::WeaponStore>()) {
        store->SetShowGroundClip(false);
        store->SetHideAllBlobs(true);
        store->SetData(weapon);
        for (const Ref<SceneObject>& hidden : store->HideOnAttachToPlayer) hidden->SetActive(false);
    }
    Transform& node = _weapon->GetTransform();
    node.SetLocalPose(Vector3::Zero, Quaternion::Identity, Vector3::One);
    node.SetLocalScale(weapon->StoreTemplateCharacterScale());
    node.SetLocalPosition(weapon->StoreTemplateCharacterPosition());
    node.SetLocalRotation(Quaternion::Euler(weapon->StoreTemplateCharacterRotation()));
    for (const Ref<Transform>& each : _weapon->GetComponentsInChildren<Transform>(true))
        each->GetSceneObject().SetLayer(GetSceneObject().Layer());
}

void CharacterModelManager::DestroyWeapon() {
    if (_weapon) Destroy(*_weapon);
    _weapon = {};
    _currentWeapon = {};
}

}  // namespace karvex::gear
