#include "game/gear/geared_character_builder.h"

#include "base/guard.h"
#include "base/log.h"
#include "engine/animation/animator.h"
#include "engine/render/renderer.h"
#include "framework/core/tasks/routine_utils.h"
#include "game/app/app.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"

namespace karvex::gear {

KARVEX_COMPONENT(GearedCharacterBuilder);
KARVEX_COMPONENT(CharacterModelManager);

namespace {

const PropertyId FadeProperty("_Fade");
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
    fields("rigCharacterInfo", _rigCharacterInfo);
    fields("affectedAnimator", _affectedAnimator);
}

void GearedCharacterBuilder::SetCharacter(PvpCharacter character) {
    if (character == _curCharacter) return;
    const auto rig = std::ranges::find(_rigCharacterInfo, character, &RigCharacterInfo::CharacterType);
    if (rig == _rigCharacterInfo.end()) {
        Log::Warning("Could not find rig info for character {}", EnumName(character));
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
    _curCharacterObject->SetLayerRecursively(GetSceneObject().Layer());
}

void GearedCharacterBuilder::UpdateAnimator(const RigCharacterInfo& rigInfo) {
    // A skeleton that brings its own animator is driven by it.
    if (const Ref<Animator> own = _curCharacterObject->GetComponent<Animator>()) _affectedAnimator = own;
    if (_affectedAnimator && rigInfo.controller) _affectedAnimator->SetController(rigInfo.controller);
    RefreshAnimator();
}

void GearedCharacterBuilder::RefreshAnimator() {
    StartRoutine(core::RoutineUtils::RunOverTime(AnimatorRefreshSeconds,
                                                 Guard(this,
                                                       [this](float) {
                                                           if (_curCharacterObject)
                                                               _curCharacterObject->SetActive(false);
                                                       }),
                                                 Guard(this, [this] {
                                                     if (_curCharacterObject) _curCharacterObject->SetActive(true);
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
            if (!target || !data || data == target) continue;
            const GearData::GearReplace* rule = data->FindVisualDependencyTo(*target, worn);
            if (!rule) continue;
            const Ref<SceneObject> dependency = data->GetChangeToTemplate(*rule, _curCharacter);
            RemoveGearIfAttached(slot);
            AddGear(slot, dependency, nullptr);
        }
    }
}

void CharacterModelManager::Describe(Fields& fields) {
    fields.Required("builder", _builder);
}

void CharacterModelManager::OnEnable() {
    if (!App::IsValid()) return;
    App::GearManager().EquippedGearChanged.Subscribe(this, &CharacterModelManager::OnGearChanged);
    App::GearManager().CharacterChanged.Subscribe(this, &CharacterModelManager::Refresh);
    Refresh();
}

void CharacterModelManager::OnDisable() {
    if (!App::IsValid()) return;
    App::GearManager().EquippedGearChanged.Unsubscribe(this, &CharacterModelManager::OnGearChanged);
    App::GearManager().CharacterChanged.Unsubscribe(this, &CharacterModelManager::Refresh);
}

void CharacterModelManager::Refresh() {
    if (!App::IsValid()) return;
    const GearManager& gears = App::GearManager();
    const PvpCharacter character =
        gears.CurrentPvpCharacter() == PvpCharacter::None ? PvpCharacter::Man : gears.CurrentPvpCharacter();
    _builder->SetCharacter(character);
    GearedCharacterBuilder::TemplateBySlot templates;
    for (const auto& [slot, gear] : gears.EquippedGear()) {
        if (gear) templates[slot] = {gear->GetTemplate(gears.CurrentEthnicity(), character), gear};
    }
    _builder->AddGearBulk(templates);
    SetAllOpaque();
}

void CharacterModelManager::OnGearChanged(GearSlot /*slot*/, Ref<GearData> /*gear*/) {
    Refresh();
}

void CharacterModelManager::SetAllOpaque() {
    for (const Ref<Renderer>& renderer : GetSceneObject().GetComponentsInChildren<Renderer>(true))
        renderer->Properties().SetFloat(FadeProperty, Opaque);
}

}  // namespace karvex::gear
