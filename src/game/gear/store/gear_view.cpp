/*
 * Dresses a figure on a stage and moves a camera between framings of its body. PreviewGear and
 * ResetEquippedSlot both lead to ChangeModelGear, which empties the slot, has the character
 * builder attach the new item and then runs the rules that look at the whole outfit.
 * _previewEquippedData holds what the figure shows, one item per slot, and may differ from what
 * the gear manager reports as worn. Camera moves and glows are both routines of the stage. The
 * last viewed slot and item are kept so that enabling the stage again can restore them.
 */
#include "game/gear/store/gear_view.h"

#include <algorithm>
#include <string>

#include "base/log.h"
#include "engine/content/resources.h"
#include "engine/math/scalar.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/routines/waits.h"
#include "engine/scene/layers.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "game/app/app.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/geared_character_builder.h"
#include "game/gear/temporary_boost_applier.h"
#include "game/gear/temporary_boost_data.h"
#include "game/graphics/effects/highlight_color.h"
#include "game/graphics/effects/render_settings_additive.h"
#include "game/graphics/quality/karvex_quality_settings.h"

namespace karvex::gear {

KARVEX_COMPONENT(GearViewPresets);
KARVEX_COMPONENT(GearView);

namespace {

// The distance belongs to the quality settings in force, not to the stage, so a camera move starts
// from whatever value stands there when it is asked for.
float CurrentShadowDistance() {
    return graphics::KarvexQualitySettings::InForce().GetShadowDistance();
}

void SetShadowDistance(float distance) {
    graphics::KarvexQualitySettings::InForce().SetShadowDistance(distance);
}

// Gives callers a list to walk while the set itself changes: equipping and unequipping insert into
// and erase from _previewEquippedData, which a loop over the set would not survive. Slots without
// an item are left out, so the callers need no null check.
std::vector<Ref<GearData>> Snapshot(const GearSet& set) {
    std::vector<Ref<GearData>> items;
    for (const auto& [slot, gear] : set) {
        if (gear) items.push_back(gear);
    }
    return items;
}

}  // namespace

void GearSlotModelInfo::Describe(Fields& fields) {
    fields("_headView", _headView);
    fields("_torsoView", _torsoView);
    fields("_armView", _armView);
    fields("_waistView", _waistView);
    fields("_feetView", _feetView);
}

void GearSlotShadowInfo::Describe(Fields& fields) {
    fields("_headShadowDistance", _headShadowDistance);
    fields("_torsoShadowDistance", _torsoShadowDistance);
    fields("_fullBodyShadowDistance", _fullBodyShadowDistance);
}

void GearViewPresets::Describe(Fields& fields) {
    fields.Required("_fullBodyView", _fullBodyView);
    fields("_shadowInfo", _shadowInfo);
    fields("_modelInfo", _modelInfo);
}

void GearViewPresets::OnEnable() {
    SetShadowDistance(FullBodyShadowFarPlane());
    // The engine keeps a scene's subtractive shadow colour on that scene's additive render settings, above the stage;
    // a stage outside such a scene leaves the shadow colour in force as it is.
    if (const auto scene = GetComponentInParent<graphics::RenderSettingsAdditive>(true))
        RenderSettings::Current().shadowColor = scene->SubtractiveShadowColor();
}

// Several slots share one pose. Belt and Legs both give the waist view, so going from one to the
// other leaves a camera that has arrived where it is.
Ref<Transform> GearViewPresets::GetSlotView(std::optional<GearSlot> slot) const {
    if (!slot) return _fullBodyView;
    Ref<Transform> view;
    switch (*slot) {
        case GearSlot::HeadTop:
        case GearSlot::Eyes:
        case GearSlot::Jaw:
        case GearSlot::Face: view = _modelInfo.HeadView(); break;
        case GearSlot::BodyArmor:
        case GearSlot::Torso: view = _modelInfo.TorsoView(); break;
        case GearSlot::Elbowpads:
        case GearSlot::Hands: view = _modelInfo.ArmView(); break;
        case GearSlot::Belt:
        case GearSlot::Legs: view = _modelInfo.WaistView(); break;
        case GearSlot::Kneepads:
        case GearSlot::Shoes: view = _modelInfo.FeetView(); break;
        default: break;
    }
    // A pose that the stage's template leaves empty frames the whole body rather than leaving the camera nowhere.
    return view ? view : _fullBodyView;
}

// Coarser than the poses: arms, waist and feet each have a view of their own but share the torso's
// shadow distance.
float GearViewPresets::GetGearSlotShadowDistance(std::optional<GearSlot> slot) const {
    if (!slot) return _shadowInfo.FullBodyShadowDistance();
    switch (*slot) {
        case GearSlot::HeadTop:
        case GearSlot::Eyes:
        case GearSlot::Jaw:
        case GearSlot::Face:
        case GearSlot::HairStyle: return _shadowInfo.HeadShadowDistance();
        case GearSlot::BodyArmor:
        case GearSlot::Elbowpads:
        case GearSlot::Hands:
        case GearSlot::Torso:
        case GearSlot::Belt:
        case GearSlot::Kneepads:
        case GearSlot::Legs:
        case GearSlot::Shoes: return _shadowInfo.TorsoShadowDistance();
        default: return _shadowInfo.FullBodyShadowDistance();
    }
}

// GearStoreViewer switches the stage off when it is disabled, so the search has to take in
// inactive objects; otherwise a second stage would be made beside the sleeping one.
GearView& GearView::OfScene() {
    const Ref<GearView> existing = FindObjectOfType<GearView>(true);
    return existing ? *existing : *Instantiate(Resources::Load<GearView>("gear/GearStage"));
}

void GearView::Describe(Fields& fields) {
    fields.Required("_camera", _camera);
    fields.Required("_gearViewPresets", _gearViewPresets);
    fields("_cameraMoveTime", _cameraMoveTime);
    fields("_camMoveCurve", _camMoveCurve);
    fields.Required("_viewerParent", _viewerParent);
    fields("_glowCurve", _glowCurve);
    fields("_glowSpeed", _glowSpeed);
    fields("_glowColor", _glowColor);
    fields.Required("characterBuilder", _characterBuilder);
}

void GearView::OnCreate() {
    const int layer = Layers::NameToLayer(LayerName);
    // A layer table without the stage's layer has no number to give it: the stage then keeps its template's layers.
    if (layer >= 0) FixChildLayers(*_viewerParent, layer);
}

// Walks the tree with its own stack instead of recursion, parents before children. Children are
// pushed last to first, so that for A, B, C the next one popped is A.
void GearView::FixChildLayers(SceneObject& gameObj, int layer) {
    std::vector<SceneObject*> stack{&gameObj};
    while (!stack.empty()) {
        SceneObject& object = *stack.back();
        stack.pop_back();
        object.SetLayer(layer);
        const Transform& transform = object.GetTransform();
        for (int i = transform.ChildCount() - 1; i >= 0; --i) stack.push_back(&transform.GetChild(i).GetSceneObject());
    }
}

void GearView::OnEnable() {
    // The stage may be enabled while the application is being torn down, its manager already gone: it then shows no
    // framings and listens to nothing.
    _gearViewPresets->GetSceneObject().SetActive(App::IsValid() && App::GearManager().IsBundleReady());
    // Left set from before the stage was disabled, the flag would make the next ChangeView stop
    // all routines for a move that is already over.
    _isMoving = false;
    // A stage shown again takes up where it left off. With no slot in view it goes to the whole
    // body, and ResetView then also forgets an item that was previewed without one.
    if (_lastViewedSlot) {
        if (_lastGeardata) PreviewGear(_lastGeardata);
        SetView(*_lastViewedSlot);
    } else {
        ResetView();
    }
    // Paired with the UnsubscribeAll in OnDisable; a leftover subscription would dress the figure
    // twice on one change.
    if (App::IsValid()) App::GearManager().EthnicityChanged.Subscribe(this, &GearView::OnEthnicityChanged);
}

void GearView::OnDisable() {
    if (App::IsValid()) App::GearManager().EthnicityChanged.UnsubscribeAll(this);
}

void GearView::Log(std::string_view message) const {
    // The message goes in as an argument, not as the format, so braces in it are printed as they
    // are.
    if (LogEnabled()) karvex::Log::Debug("{}", message);
}

void GearView::SetTargetTexture(const Ref<RenderTexture>& texture) {
    _camera->targetTexture = texture;
}

void GearView::SetView(GearSlot gearSlot) {
    Log("SetView");
    _lastViewedSlot = gearSlot;
    ChangeView(_gearViewPresets->GetSlotView(gearSlot), _gearViewPresets->GetGearSlotShadowDistance(gearSlot));
}

// Forgets the slot and the item for the next OnEnable, but leaves the figure dressed as it is;
// ResetAllSlots is what takes previews off.
void GearView::ResetView() {
    Log("ResetView");
    _lastViewedSlot.reset();
    _lastGeardata = {};
    ChangeView(_gearViewPresets->FullBodyView(), _gearViewPresets->GetGearSlotShadowDistance(std::nullopt));
}

void GearView::ChangeView(const Ref<Transform>& targetTrans, float shadowDistance) {
    // A caller's empty pose would leave the camera nowhere to go.
    if (!targetTrans) return;
    Transform& eye = _camera->GetTransform();
    // The offset is compared squared: 1e-10 means within 0.00001 units. A camera that is already
    // there starts no routine, and a glow that is running goes on undisturbed.
    const Vector3 offset = eye.Position() - targetTrans->Position();
    if (Vector3::Dot(offset, offset) < 1e-10F && Quaternion::Dot(eye.Rotation(), targetTrans->Rotation()) > 0.999999F)
        return;
    if (_isMoving) {
        // Every routine of the stage stops, a running glow with it.
        StopAllRoutines();
        _glowCoroutine = {};
        // The stopped routine never reaches its own last line, so the flag is cleared on its
        // behalf; otherwise the new MoveCamera would return at its first check.
        _isMoving = false;
    }
    // An inactive stage starts no move. SetView has noted the slot by then, and OnEnable asks for
    // the view again.
    if (GetSceneObject().ActiveInHierarchy())
        StartRoutine(MoveCamera(targetTrans, CurrentShadowDistance(), shadowDistance));
}

Routine GearView::MoveCamera(Ref<Transform> targetTrans, float startShadow, float targetShadow) {
    if (_isMoving) co_return;
    _isMoving = true;
    Transform& eye = _camera->GetTransform();
    const Vector3 startPosition = eye.Position();
    const Quaternion startRotation = eye.Rotation();
    // The target is read once, at the start, so a pose that moves during the flight is not
    // followed.
    const Vector3 targetPosition = targetTrans->Position();
    const Quaternion targetRotation = targetTrans->Rotation();
    // A move time of zero skips the loop: nothing is divided by it, and the camera lands on the
    // target at once.
    for (float elapsed = 0; elapsed < _cameraMoveTime; elapsed += Time::DeltaTime()) {
        const float p = Clamp01(_camMoveCurve.Evaluate(Clamp01(elapsed / _cameraMoveTime)));
        eye.SetPositionAndRotation(Vector3::Lerp(startPosition, targetPosition, p),
                                   Quaternion::Slerp(startRotation, targetRotation, p));
        // The shadows change in step with the camera: from 10 to 4, p = 0.5 gives 10 + (4 - 10) *
        // 0.5 = 7.
        SetShadowDistance(startShadow + (targetShadow - startShadow) * p);
        co_await NextFrame();
    }
    // The last frame of the loop falls short of the full time, and the curve need not end at 1, so
    // the exact pose is set here. ChangeView's test for a camera already in place relies on it.
    eye.SetPositionAndRotation(targetPosition, targetRotation);
    SetShadowDistance(targetShadow);
    _isMoving = false;
}

void GearView::PreviewGear(const Ref<GearData>& gearData) {
    if (!gearData) return;
    _lastGeardata = gearData;
    ChangeModelGear(gearData->Slot(), gearData);
}

// With no new item the slot stays bare and the outfit rules are not run; UnequipGear has by then
// seen to the items that depended on the old one.
void GearView::ChangeModelGear(GearSlot gearSlot, const Ref<GearData>& gearData) {
    const Ref<GearData>* held = _previewEquippedData.Find(gearSlot);
    // The conditional makes a copy of the held item. A reference into the set would be left
    // dangling when UnequipGear erases the entry and then still asks about the item.
    UnequipGear(gearSlot, held ? *held : Ref<GearData>());
    if (!gearData) return;
    const GearManager& gears = App::GearManager();
    EquipGear(gearData, gears.CurrentEthnicity());
    // A face carries an ethnicity of its own, so the items that have one are dressed again for it
    // before the outfit rules run.
    if (gearData->Slot() == GearSlot::Face) OnEthnicityChanged(gearData->Ethnicity());
    OnGearChanged();
}

void GearView::EquipGear(const Ref<GearData>& data) {
    EquipGear(data, App::GearManager().CurrentEthnicity());
}

void GearView::EquipGear(const Ref<GearData>& data, GearEthnicity ethnicity) {
    if (!data) return;
    // Assigning over an old entry keeps the rule of one item per slot. The set is changed before
    // the model is attached, and the rules that follow read the set.
    _previewEquippedData.insert_or_assign(data->Slot(), data);
    _characterBuilder->AddGear(data->Slot(), data->GetTemplate(ethnicity, App::GearManager().CurrentPvpCharacter()),
                               data);
}

void GearView::UnequipGear(GearSlot slot, const Ref<GearData>& data) {
    RemoveGearObject(slot);
    // The item leaves the set before the others are asked about it, so they judge the outfit as it
    // stands without it.
    _previewEquippedData.erase(slot);
    if (!data) return;
    const PvpCharacter character = App::GearManager().CurrentPvpCharacter();
    for (const Ref<GearData>& item : Snapshot(_previewEquippedData)) {
        Ref<SceneObject> replacement;
        // An item that changed its look because of the removed one goes back to its store model.
        // The replacement that the call can fill in is not used here.
        if (item->HasVisualDependencyTo(*data, character, replacement, _previewEquippedData))
            _characterBuilder->AddGear(item->Slot(), item->StoreTemplate(), item);
    }
}

// Reads the gear manager's set, not the previewed one, which is how a preview is undone. A slot
// with nothing worn takes its default item, and with no default either it ends up empty.
void GearView::ResetEquippedSlot(GearSlot gearSlot) {
    const GearManager& gears = App::GearManager();
    const GearSet equipped = gears.EquippedGear();
    Ref<GearData> gear = equipped.ValueOr(gearSlot);
    if (!gear) gear = gears.GetDefaultGearPerSlot().ValueOr(gearSlot);
    ChangeModelGear(gearSlot, gear);
}

void GearView::ResetAllSlots() {
    // The slots are gathered first, because each ResetEquippedSlot below erases from and inserts
    // into the set being read here.
    std::vector<GearSlot> slots;
    for (const auto& [slot, gear] : _previewEquippedData) slots.push_back(slot);
    // A stage made afresh has no preview set to go back from, and would stand in no gear at all: it starts from what
    // is worn.
    if (slots.empty()) {
        for (const auto& [slot, gear] : App::GearManager().EquippedGear()) slots.push_back(slot);
    }
    for (const GearSlot slot : slots) ResetEquippedSlot(slot);
}

// Changes the builder's figure alone. Templates depend on the character, so the caller has to
// dress the slots again afterwards, as GearStoreViewer::UpdateCharacterType does with
// ResetEquippedSlot.
void GearView::SetCharacterType(PvpCharacter type) {
    // A player who never chose a figure is dressed as the man: the builder has no rig for none.
    _characterBuilder->SetCharacter(type == PvpCharacter::None ? PvpCharacter::Man : type);
}

// Items without an ethnicity stay as they are; the others are taken off and put on again with the
// template for the new one. Pattern and decal come last, since the models that carried them have
// been replaced.
void GearView::OnEthnicityChanged(GearEthnicity newEth) {
    for (const Ref<GearData>& item : Snapshot(_previewEquippedData)) {
        if (item->Ethnicity() == GearEthnicity::None) continue;
        UnequipGear(item->Slot(), item);
        EquipGear(item, newEth);
    }
    CheckPatternAndDecal();
}

// The order matters: sets and replacements attach models, the holster steps work on the legs'
// model that comes out of that, and pattern and decal go on the final models.
void GearView::OnGearChanged() {
    ApplyAlternateSets();
    ApplyReplacements();
    // The winter rule goes before the legs' own list: it is the only one that shows the holsters again, so that taking
    // a winter jacket off brings them back, and the list may still hide them after it.
    ToggleHolsterVisibilityBasedOnWinterJacket();
    ToggleHolsters();
    CheckPatternAndDecal();
}

void GearView::ApplyAlternateSets() {
    const PvpCharacter character = App::GearManager().CurrentPvpCharacter();
    for (const Ref<GearData>& item : Snapshot(_previewEquippedData)) {
        const GearData::GearAlternateInSet& rule = item->GearAlternateInSetObjs();
        // An empty list has to be skipped, since all_of is true for it and the item would take its
        // alternate look with no set at all.
        if (rule.whenAllEquipped.empty()) continue;
        // The set is complete when each slot previews the very item named, not just some item. An
        // empty entry in the list keeps it from ever being complete.
        const bool complete = std::ranges::all_of(rule.whenAllEquipped, [&](const Ref<GearData>& needed) {
            return needed && _previewEquippedData.ValueOr(needed->Slot()) == needed;
        });
        // A model is attached in both cases, so that breaking up a set brings the item's usual
        // look back.
        _characterBuilder->AddGear(item->Slot(),
                                   complete ? rule.GetChangeToTemplate(character) : item->GetTemplate(character), item);
    }
}

// For each item shown, looks for others that change their look beside it. HasVisualDependencyTo
// answers yes or no and fills in the model to use, which is then attached in the other item's
// slot.
void GearView::ApplyReplacements() {
    const GearManager& gears = App::GearManager();
    for (const Ref<GearData>& target : Snapshot(_previewEquippedData)) {
        // This goes before the search below, because UnequipGear returns dependent items to their
        // store models and the search then gives them their replacements again.
        if (target->Ethnicity() != GearEthnicity::None && target->Ethnicity() != gears.CurrentEthnicity()) {
            UnequipGear(target->Slot(), target);
            EquipGear(target, gears.CurrentEthnicity());
        }
        // Taken anew for each target, as the step above may have changed the set.
        for (const Ref<GearData>& other : Snapshot(_previewEquippedData)) {
            if (other == target || other->GearReplaceObjs().empty()) continue;
            Ref<SceneObject> replacement;
            if (other->HasVisualDependencyTo(*target, gears.CurrentPvpCharacter(), replacement, _previewEquippedData))
                _characterBuilder->AddGear(other->Slot(), replacement, other);
        }
    }
}

// Only ever hides. The holster is no item of its own but a mesh within the legs' model, known by
// "holster" in its name, in lower case.
void GearView::ToggleHolsters() {
    const Ref<GearData> legs = _previewEquippedData.ValueOr(GearSlot::Legs);
    const auto model = _characterBuilder->GearBySlot().find(GearSlot::Legs);
    if (!legs || model == _characterBuilder->GearBySlot().end() || !model->second) return;
    const auto& hiders = legs->GearsToCheckToHideHolster();
    for (const Ref<GearData>& item : Snapshot(_previewEquippedData)) {
        if (item == legs || std::ranges::find(hiders, item) == hiders.end()) continue;
        for (const Ref<SkinnedMeshRenderer>& skin : model->second->GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
            if (skin->GetMesh() && skin->GetMesh()->Name().find("holster") != std::string::npos)
                skin->SetEnabled(false);
        }
        // One item from the list is enough to hide the holsters, so the rest need no look.
        return;
    }
}

void GearView::ToggleHolsterVisibilityBasedOnWinterJacket() {
    const Ref<GearData> torso = _previewEquippedData.ValueOr(GearSlot::Torso);
    const auto model = _characterBuilder->GearBySlot().find(GearSlot::Legs);
    if (!torso || model == _characterBuilder->GearBySlot().end() || !model->second) return;
    // The jacket is known by its title, and case counts: "Winter Parka" hides the holsters,
    // "winter parka" does not. With no torso item the method has returned above and they stay as
    // they were.
    const bool visible = torso->Title().find("Winter") == std::string::npos;
    for (const Ref<SkinnedMeshRenderer>& skin : model->second->GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
        if (skin->GetMesh() && skin->GetMesh()->Name().find("holster") != std::string::npos) skin->SetEnabled(visible);
    }
}

void GearView::RemoveGearObject(GearSlot slot) {
    _characterBuilder->RemoveGearIfAttached(slot);
}

// Attaches a bare model with no item behind it. It is not entered in _previewEquippedData, so the
// outfit rules pass it over.
void GearView::AddGearObject(GearSlot slot, const Ref<SceneObject>& gearTemplate) {
    _characterBuilder->AddGear(slot, gearTemplate, {});
}

void GearView::ApplyPattern(const Ref<PatternData>& pattern) {
    if (!pattern) return;
    for (const GearSlot slot : {GearSlot::BodyArmor, GearSlot::Torso, GearSlot::Legs}) TryApplyPattern(*pattern, slot);
}

void GearView::ApplyDecal(const Ref<DecalData>& decal) {
    if (!decal) return;
    // Legs take a pattern but no decal.
    for (const GearSlot slot : {GearSlot::BodyArmor, GearSlot::Torso}) TryApplyDecal(*decal, slot);
}

void GearView::CheckPatternAndDecal() {
    const GearManager& gears = App::GearManager();
    ApplyPattern(gears.CurrentAppliedPattern());
    ApplyDecal(gears.CurrentAppliedDecal());
}

void GearView::TryApplyPattern(const PatternData& pattern, GearSlot gearSlot) {
    const auto model = _characterBuilder->GearBySlot().find(gearSlot);
    if (model == _characterBuilder->GearBySlot().end() || !model->second) return;
    // May be none, as for a model that came in through AddGearObject; the applier is then handed a
    // null pointer for the item.
    const Ref<GearData> gear = _previewEquippedData.ValueOr(gearSlot);
    for (const Ref<Renderer>& renderer : model->second->GetComponentsInChildren<Renderer>(false))
        TemporaryBoostApplier::ApplyPattern(*renderer, pattern, gear.Get());
}

void GearView::TryApplyDecal(const DecalData& decal, GearSlot gearSlot) {
    const auto model = _characterBuilder->GearBySlot().find(gearSlot);
    if (model == _characterBuilder->GearBySlot().end() || !model->second) return;
    for (const Ref<Renderer>& renderer : model->second->GetComponentsInChildren<Renderer>(false))
        TemporaryBoostApplier::ApplyDecal(*renderer, decal);
}

void GearView::GlowGearSlot(GearSlot gearSlot) {
    // The glow works on the models that the builder has attached.
    const auto model = _characterBuilder->GearBySlot().find(gearSlot);
    if (model == _characterBuilder->GearBySlot().end() || !model->second) {
        karvex::Log::Warning("Slot not in dictionary:{}", EnumName(gearSlot));
        return;
    }
    // A slot's model here is a tree of meshes rather than one renderer: every renderer under it glows.
    std::vector<Ref<Material>> materials;
    for (const Ref<Renderer>& renderer : model->second->GetComponentsInChildren<Renderer>(true)) {
        for (const Ref<Material>& material : renderer->OwnMaterials()) materials.push_back(material);
    }
    if (materials.empty()) return;
    // There is one handle for all slots, so a new glow ends the one before it, even on another
    // slot. Left running, the old one would empty the handle as it finished, and the new glow
    // could no longer be stopped through it.
    _glowCoroutine.Stop();
    _glowCoroutine = StartRoutine(DoGearFlow(std::move(materials)));
}

// The list is taken by value because the routine outlives the call that started it; a reference
// would dangle after the first wait.
Routine GearView::DoGearFlow(std::vector<Ref<Material>> gearMaterials) {
    // The glow's time moves on by the frame that has just run, before the wait for the next.
    for (float t = 0; t < 1;) {
        const float k = Clamp01(_glowCurve.Evaluate(t));
        // A slot dressed afresh during the glow takes its old model's materials with it.
        for (const Ref<Material>& material : gearMaterials) {
            if (material) graphics::SetHighlight(*material, _glowColor * k);
        }
        // At a speed of 0.5 and frames of 0.02 seconds, t grows by 0.01 a frame, so the glow lasts
        // about 100 frames, or two seconds. The speed must be above zero for the loop to end.
        t += Time::DeltaTime() * _glowSpeed;
        co_await NextFrame();
    }
    _glowCoroutine = {};
}

// The highlight is kept in the materials, so stopping the routine alone would leave a slot lit at
// the strength last set. The materials of each attached model are therefore cleared as well.
void GearView::ResetGlowOnAllSlots() {
    for (const auto& [slot, model] : _characterBuilder->GearBySlot()) {
        if (!model) continue;
        for (const Ref<Renderer>& renderer : model->GetComponentsInChildren<Renderer>(true)) {
            for (const Ref<Material>& material : renderer->OwnMaterials()) graphics::ClearHighlight(*material);
        }
    }
    _glowCoroutine.Stop();
}

}  // namespace karvex::gear
