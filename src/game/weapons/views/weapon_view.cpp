#include "game/weapons/views/weapon_view.h"

#include <algorithm>

#include "base/numbers.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/camera_picture.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/utils/scene_utils.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/weapon_download_status.h"
#include "game/weapons/views/weapon_store.h"

namespace karvex::weapons {

KARVEX_COMPONENT(WeaponView);

namespace {

/// Each view's stage has a place of its own, far below the scene and the weapon viewer.
constexpr float StageDepth = -80;
constexpr float StageSpacing = 20;

/// Counts the stages made since the engine started, so that each test starts again from the first place.
Global<int> stagesMade;

int NextStageIndex() {
    return (*stagesMade)++;
}

}  // namespace

void WeaponView::ViewConfig::Describe(Fields& fields) {
    fields("WeaponCategory", WeaponCategory);
    fields("CameraFov", CameraFov);
    fields("LookOffset", LookOffset);
    fields("Rotation", Rotation);
}

void WeaponView::Describe(Fields& fields) {
    fields("_defaultView", _defaultView);
    fields("_viewOverrides", _viewOverrides);
    fields.Required("_weaponDownloadStatus", _weaponDownloadStatus);
    fields("_background", _background);
    fields.Required("_picture", _picture);
    fields.Required("_stageTemplate", _stageTemplate);
}

void WeaponView::OnCreate() {
    _stage = Instantiate(_stageTemplate);
    _stage->GetTransform().SetPosition({StageSpacing * static_cast<float>(NextStageIndex()), StageDepth, 0});
    _camera = _stage->GetComponentInChildren<Camera>(true);
    if (const Ref<Transform> slot = _stage->GetTransform().Find("WeaponSlot")) _weaponSlot = slot;
    UpdateBackground();
}

void WeaponView::OnDestroy() {
    if (_stage) Destroy(*_stage);
    if (_texture) Destroy(_texture);
}

void WeaponView::SetWeapon(const Ref<WeaponData>& weapon) {
    _weapon = weapon;
    ShowWeapon();
}

void WeaponView::ShowWeapon() {
    if (_weaponStoreInstance) DestroyImmediate(_weaponStoreInstance->GetSceneObject());
    if (_additionalStoreObject) DestroyImmediate(*_additionalStoreObject);
    _weaponStoreInstance = nullptr;
    _additionalStoreObject = nullptr;
    if (!_weapon) {
        // Nor is a weapon still waiting for its content shown once it arrives.
        _pendingWeapon = nullptr;
        _weaponDownloadStatus->SetSelectedWeapon(nullptr);
        return;
    }
    UpdateBackground();
    if (_weapon->IsReady()) {
        // A weapon set before this one and still waiting would otherwise, once its content came, rebuild this one.
        _pendingWeapon = nullptr;
        const Ref<SceneObject> storeTemplate = _weapon->TemplateStore();
        // A stage without a slot has nowhere to put the model.
        if (!storeTemplate || !_weaponSlot) return;
        const Ref<SceneObject> model = Instantiate(storeTemplate, *_weaponSlot);
        _weaponStoreInstance = model->GetComponent<WeaponStore>();
        // A model without its parts' component is shown as its template has it, and is not framed.
        if (_weaponStoreInstance) {
            _weaponStoreInstance->SetShowGroundClip(false);
            _weaponStoreInstance->SetData(_weapon);
        }
        if (const Ref<SceneObject> additional = _weapon->AdditionalTemplateStore())
            _additionalStoreObject = Instantiate(additional, model->GetTransform());
        core::KarvexUtils::ResetLocal(model->GetTransform());
        _viewOverride = nullptr;
        for (const ViewConfig& config : _viewOverrides) {
            if (config.WeaponCategory == _weapon->WeaponCategory()) _viewOverride = &config;
        }
        UpdateView();
    } else {
        _pendingWeapon = _weapon;
        _weapon->Request();
    }
    _weaponDownloadStatus->SetSelectedWeapon(_weapon);
}

void WeaponView::UpdateBackground() {
    if (_background) _background->SetActive(_weapon && _weapon->IsReady());
}

void WeaponView::UpdateView() {
    if (!_weaponStoreInstance || !_weapon) return;
    const ViewConfig& config = _viewOverride ? *_viewOverride : _defaultView;
    const SceneObject& model = _weaponStoreInstance->GetSceneObject();
    // Measured unturned, as at the first weapon, so that a view frames a weapon the same whichever it showed before.
    // A model stands in the slot, so the slot is there.
    _weaponSlot->SetLocalEulerAngles({0, 0, 0});
    _bounds = core::KarvexUtils::BoundsOfRenderers(model);
    const float height = _bounds.Size().y;
    const Vector3 target =
        model.GetTransform().Position() + Vector3{config.LookOffset.x * height, config.LookOffset.y * height, 0};
    _camera->GetTransform().LookAt(target);
    _camera->fieldOfView = config.CameraFov * _bounds.Size().x;
    _weaponSlot->SetLocalEulerAngles({0, config.Rotation, 0});
}

void WeaponView::FitTexture() {
    FitCameraPicture(*_picture, *_camera, _texture);
}

void WeaponView::OnUpdate() {
    FitTexture();
    if (!_pendingWeapon) return;
    if (_pendingWeapon->IsReady() && _pendingWeapon->TemplateStore()) {
        _pendingWeapon = nullptr;
        ShowWeapon();
    } else {
        _pendingWeapon->Request();
    }
}

}  // namespace karvex::weapons
