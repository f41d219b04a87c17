#include "game/weapons/views/rifle_view.h"

#include <algorithm>

#include "base/log.h"
#include "engine/content/resources.h"
#include "engine/input/input.h"
#include "engine/math/scalar.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/shader_variants.h"
#include "engine/routines/waits.h"
#include "engine/scene/time.h"
#include "framework/core/utils/scene_utils.h"
#include "game/graphics/effects/highlight_color.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/views/rifle_view_preset.h"
#include "game/weapons/views/turn_table.h"
#include "game/weapons/views/weapon_store.h"

namespace karvex::weapons {

KARVEX_COMPONENT(RifleView);

namespace {

constexpr std::pair<Key, void (RifleView::*)()> ViewKeys[] = {
    {Key::Q, &RifleView::ResetView}, {Key::W, &RifleView::ViewScope}, {Key::E, &RifleView::ViewMuzzle},
    {Key::R, &RifleView::ViewGrip},  {Key::T, &RifleView::ViewAmmo},  {Key::Y, &RifleView::ViewBody},
    {Key::U, &RifleView::ViewClip}};

void SetGlow(const std::vector<Ref<Material>>& materials, Color glow) {
    for (const Ref<Material>& material : materials) {
        if (material) graphics::SetHighlight(*material, glow);
    }
}

}  // namespace

std::vector<RifleView::WeaponParts> RifleView::AllWeaponParts() {
    std::vector<WeaponParts> parts = EnumValues<WeaponParts>();
    std::erase(parts, WeaponParts::None);
    return parts;
}

std::vector<RifleView::WeaponParts> RifleView::GlowingParts() {
    return {WeaponParts::Body,   WeaponParts::Scope, WeaponParts::Silencer,
            WeaponParts::Muzzle, WeaponParts::Clip,  WeaponParts::Ammo};
}

RifleView& RifleView::OfScene() {
    const Ref<RifleView> existing = FindObjectOfType<RifleView>(true);
    return existing ? *existing : *Instantiate(Resources::Load<RifleView>());
}

void RifleView::Describe(Fields& fields) {
    fields.Required("_camera", _camera);
    fields.Required("_popupCamera", _popupCamera);
    fields("_lookSpeed", _lookSpeed);
    fields("_moveTime", _moveTime);
    fields.Required("_turnTable", _turnTable);
    fields("_partDelayTime", _partDelayTime);
    fields.Required("_baseView", _baseView);
    fields("_cameras", _cameras);
    fields("_lookAtOffset", _lookAtOffset);
    fields("_upgradeFeedbackCurve", _upgradeFeedbackCurve);
    fields("_upgradeFeedbackSpeed", _upgradeFeedbackSpeed);
    fields("_upgradeFeedbackColor", _upgradeFeedbackColor);
    fields("backgroundMaterials", _backgroundMaterials);
    fields("shaderVariantCollection", _shaderVariantCollection);
}

void RifleView::OnCreate() {
    if (!_targetView) _targetView = _baseView;
    _velocity = Vector3::Zero;
    // A screen may have chosen a weapon, and a camera for it, before the viewer first appears.
    _turnTable->GetSceneObject().SetActive(static_cast<bool>(_weapon));
    if (!_weapon) ActivateOnly(_camera);
    if (_shaderVariantCollection && !_shaderVariantCollection->IsWarmedUp()) _shaderVariantCollection->WarmUp();
}

void RifleView::OnDisable() {
    // A flash's routine ends with the viewer's disabling, and would leave its part lit where it stopped.
    for (const WeaponParts part : GlowingParts()) ResetUpgradeFeedback(EnumName(part));
}

void RifleView::ShowWeapon(const Ref<WeaponData>& weapon, bool /*animParts*/) {
    if (weapon && weapon == _weapon) return;
    HideModel();
    // Also when no weapon is asked for and none is shown: one still waiting for its content would otherwise be
    // mounted once that came, after the screen had asked for the stand to be empty.
    _pendingWeapon = nullptr;
    if (weapon && weapon->IsReady()) {
        Mount(*weapon);
    } else if (weapon) {
        _pendingWeapon = weapon;
        weapon->Request();
        if (!_customView) _targetView = _baseView;
    }
    WeaponRequested(weapon);
}

void RifleView::HideModel() {
    // A part waiting to be previewed belongs to the model that goes: left to run, it would be fitted to the next one.
    _delayedPreview.Stop();
    HideAllCachedWeapons();
    _storeAdditionalObject = nullptr;
    _weapon = nullptr;
    _weaponStoreInstance = nullptr;
    // Hiding the model forgets its view points as well: a screen that closes in on a part then finds no model, rather
    // than the view points of a weapon no longer shown.
    _currentViewPreset = nullptr;
    _turnTable->GetSceneObject().SetActive(false);
}

void RifleView::HideAllCachedWeapons() {
    for (const auto& [modelTemplate, instance] : _weaponStoreInstanceCache) {
        if (instance && instance->GetSceneObject().ActiveSelf()) instance->GetSceneObject().SetActive(false);
    }
    for (const auto& [additionalTemplate, instance] : _storeAdditionalObjectCache) {
        if (instance && instance->ActiveSelf()) instance->SetActive(false);
    }
}

void RifleView::OnDestroy() {
    for (const auto& [modelTemplate, instance] : _weaponStoreInstanceCache) {
        if (instance) Destroy(instance->GetSceneObject());
    }
    for (const auto& [additionalTemplate, instance] : _storeAdditionalObjectCache) {
        if (instance) Destroy(*instance);
    }
    _weaponStoreInstanceCache.clear();
    _storeAdditionalObjectCache.clear();
}

void RifleView::Mount(WeaponData& weapon) {
    const Ref<SceneObject> modelTemplate = weapon.TemplateStore();
    // Content that is ready but lacks the menu model (a weapon shipped without one) leaves the stand empty.
    if (!modelTemplate) return;
    _weapon = &weapon;
    Ref<WeaponStore>& model = _weaponStoreInstanceCache[modelTemplate];
    if (!model) model = Instantiate(modelTemplate, _turnTable->GetTransform())->GetComponent<WeaponStore>();
    _weaponStoreInstance = model;
    _weaponStoreInstance->GetSceneObject().SetActive(true);
    _weaponStoreInstance->GetTransform().SetParent(_turnTable->GetTransform(), false);
    _weaponStoreInstance->SetData(_weapon);
    if (const Ref<SceneObject> additional = weapon.AdditionalTemplateStore()) {
        Ref<SceneObject>& extra = _storeAdditionalObjectCache[additional];
        if (!extra) extra = Instantiate(additional, _weaponStoreInstance->GetTransform());
        _storeAdditionalObject = extra;
        _storeAdditionalObject->SetActive(true);
        _storeAdditionalObject->GetTransform().SetParent(_weaponStoreInstance->GetTransform(), false);
    }
    core::KarvexUtils::ResetLocal(_weaponStoreInstance->GetTransform());

    // The view points must not turn with the model. A model made without view points closes in on nothing.
    _currentViewPreset = _weaponStoreInstance->ViewPreset();
    if (_currentViewPreset) {
        _currentViewPreset->GetTransform().SetParent(GetTransform(), false);
        core::KarvexUtils::ResetLocal(_currentViewPreset->GetTransform());
    }
    _turnTable->GetSceneObject().SetActive(true);
    _turnTable->ResetRotation();
    if (!_customView) SetView("");
}

void RifleView::UpdateData() {
    if (_weaponStoreInstance) _weaponStoreInstance->SetData(_weapon);
}

bool RifleView::HasFocus() const {
    return _turnTable->HasFocus();
}

void RifleView::SetHasFocus(bool hasFocus) {
    _turnTable->SetHasFocus(hasFocus);
}

void RifleView::SetTransparentBackgroundActive(bool active) {
    if (_backgroundMaterials) _backgroundMaterials->SetActive(active);
}

void RifleView::SetView(std::string_view partName) {
    if (!_currentViewPreset) return;
    const Ref<Transform> partView = _currentViewPreset->ViewOf(partName);
    SetView(partView ? partView : _currentViewPreset->BaseView());
    _turnTable->SetLock(static_cast<bool>(partView));
}

void RifleView::SetView(const Ref<Transform>& view) {
    _targetView = view;
    _turnTable->SetLock(true);
    EnableCurrentView();
}

void RifleView::EnableCurrentView() {
    if (_currentViewPreset) _currentViewPreset->ShowOnly(_targetView);
}

void RifleView::ResetView() {
    // A part waiting to be previewed would be fitted to a model that is no longer looked at closely.
    _delayedPreview.Stop();
    SetView("");
    _turnTable->SetLock(false);
}

void RifleView::SetCustomView(const Ref<Transform>& view, bool lockRotation) {
    _targetView = view ? view : _baseView;
    _customView = view;
    if (lockRotation) _turnTable->SetLock(true);
}

void RifleView::ActivateOnly(const Ref<Camera>& camera) {
    // Only those that are left: screens switch cameras as they close, which may be while the scene is torn down.
    for (const Ref<Camera>& other : _cameras) {
        if (other) other->GetSceneObject().SetActive(other == camera);
    }
}

void RifleView::SwitchToCamera(const Ref<Camera>& camera, float angle, std::optional<float> fromAngle) {
    if (!_weapon) {
        _scheduledCameraToSwitch = camera;
        _scheduledAngle = angle;
        _scheduledfromAngle = fromAngle;
        _hasScheduledSwitch = true;
        return;
    }
    const Ref<Camera> chosen = camera ? camera : _popupCamera;
    ActivateOnly(chosen);
    chosen->GetSceneObject().SetActive(true);

    const auto index = std::ranges::find(_cameras, chosen) - _cameras.begin();
    const bool hasOffset = index < std::min(std::ssize(_cameras), std::ssize(_lookAtOffset));
    // A model made without view points is placed by the viewer's own base view.
    const Ref<Transform> baseView = _currentViewPreset ? _currentViewPreset->BaseView() : _baseView;
    chosen->GetTransform().SetPosition(baseView->Position().WithX(0));
    chosen->GetTransform().LookAt(_weaponStoreInstance->GetTransform().Position() +
                                  (hasOffset ? _lookAtOffset[index] : Vector3::Zero));
    if (fromAngle) _turnTable->SetCurrentAngle(*fromAngle);
    _turnTable->SetFixedAngle(angle);
}

void RifleView::SwitchToMainCamera() {
    ActivateOnly(_camera);
    // Screens switch back as they close, which may be while the menu scene is torn down and the stand already gone.
    if (_turnTable) _turnTable->SetFixedAngle(std::nullopt);
    _hasScheduledSwitch = false;
    _scheduledCameraToSwitch = nullptr;
}

void RifleView::SetTargetTexture(const Ref<RenderTexture>& texture) {
    for (const Ref<Camera>& camera : _cameras) camera->targetTexture = texture;
}

void RifleView::OnUpdate() {
    if (_pendingWeapon && _pendingWeapon->IsReady()) ShowWeapon(Ref(_pendingWeapon), false);
    if (_hasScheduledSwitch && _weapon) {
        Log::Debug("Apply schedule");
        _hasScheduledSwitch = false;
        SwitchToCamera(std::exchange(_scheduledCameraToSwitch, nullptr), _scheduledAngle, _scheduledfromAngle);
    }
    MoveCamera();
    ReadViewKeys();
}

void RifleView::MoveCamera() {
    if (!_targetView) _targetView = _baseView;
    const Transform& target = *_targetView;
    const float seconds = Time::DeltaTime();
    Transform& eye = _camera->GetTransform();
    eye.SetPositionAndRotation(
        Vector3::SmoothDamp(eye.Position(), target.Position(), _velocity, _moveTime, Infinity, seconds),
        Quaternion::Slerp(eye.Rotation(), target.Rotation(), _lookSpeed * seconds));
}

void RifleView::ReadViewKeys() {
    for (const auto& [key, view] : ViewKeys) {
        if (Input::KeyDown(key)) (this->*view)();
    }
}

void RifleView::SetPartPreview(const std::string& partName) {
    if (!_weapon) return;
    _previewPart = partName;
    SetView(partName);
    _previewPartTemplate = _weapon->GetUpgradedParamsForPart(partName, 1).GetTemplateForPart(partName);
    if (_weaponStoreInstance) _weaponStoreInstance->ResetParts();
    if (!GetSceneObject().ActiveInHierarchy()) return;
    _delayedPreview.Stop();
    _delayedPreview = StartRoutine(PreviewAfterDelay());
}

Routine RifleView::PreviewAfterDelay() {
    co_await Seconds(_partDelayTime);
    // A part at its last level has no next one to show.
    if (_weaponStoreInstance && _previewPartTemplate) _weaponStoreInstance->SetPart(_previewPart, _previewPartTemplate);
}

void RifleView::ShowUpgradeFeedback(std::string_view part) {
    // Without a model every part's list of materials is empty, so nothing would flash.
    if (!_weaponStoreInstance) return;
    if (std::vector<Ref<Material>> materials = _weaponStoreInstance->GetPartMaterials(part); !materials.empty()) {
        StartRoutine(Flash(std::move(materials)));
        return;
    }
    for (const WeaponParts glowing : GlowingParts()) {
        std::vector<Ref<Material>> materials = _weaponStoreInstance->GetPartMaterials(EnumName(glowing));
        if (!materials.empty()) StartRoutine(Flash(std::move(materials)));
    }
}

Routine RifleView::Flash(std::vector<Ref<Material>> materials) {
    // The curve ends the flash; what its last frame wrote stays until the part is reset.
    for (float time = 0; time < 1;) {
        SetGlow(materials, _upgradeFeedbackColor * Clamp01(_upgradeFeedbackCurve.Evaluate(time)));
        time += _upgradeFeedbackSpeed * Time::DeltaTime();
        co_await NextFrame();
    }
}

void RifleView::ResetUpgradeFeedback(std::string_view part) {
    if (_weaponStoreInstance) SetGlow(_weaponStoreInstance->GetPartMaterials(part), Color::Clear);
}

}  // namespace karvex::weapons
