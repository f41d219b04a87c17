#include "game/home/booth/dezive_model.h"

#include <algorithm>
#include <cmath>
#include "base/format.h"

#include "base/errors.h"
#include "base/guard.h"
#include "engine/animation/animator.h"
#include "engine/content/resources.h"
#include "engine/device/screen.h"
#include "engine/render/light.h"
#include "engine/render/texture.h"
#include "engine/scene/time.h"
#include "engine/tween/transform_tweens.h"
#include "engine/widgets/controls/event_trigger.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/assets/weak_reference.h"
#include "game/gear/geared_character_builder.h"
#include "game/graphics/rendering/world_to_texture.h"

namespace karvex::home {

KARVEX_ASSET(BoothSetupTable);
KARVEX_COMPONENT(DeziveModelBooth);
KARVEX_COMPONENT(DeziveModelView);

namespace {

/// Within this many degrees of its starting yaw the model counts as back.
constexpr float SnapTolerance = 0.1F;

float NormalizedDegrees(float degrees) {
    const float wrapped = std::fmod(degrees, 360.0F);
    return wrapped < 0 ? wrapped + 360.0F : wrapped;
}

Vector3 NormalizedEuler(Vector3 angles) {
    return {NormalizedDegrees(angles.x), NormalizedDegrees(angles.y), NormalizedDegrees(angles.z)};
}

}  // namespace

void ModelInformation::Describe(Fields& fields) {
    fields("AnimatorPose", AnimatorPose);
    fields("Position", Position);
    fields("Rotation", Rotation);
    fields("Scale", Scale);
    fields("HasWeaponOnBack", HasWeaponOnBack);
}

void LightsInformation::Describe(Fields& fields) {
    fields("LightsPosition", LightsPosition);
    fields("LightRotation", LightRotation);
    fields("LightColor", LightColor);
    fields("LightIntensity", LightIntensity);
}

void CameraInformation::Describe(Fields& fields) {
    fields("CameraPosition", CameraPosition);
    fields("CameraRotation", CameraRotation);
    fields("CameraFieldOfView", CameraFieldOfView);
}

void BoothSetup::Describe(Fields& fields) {
    fields("ModelInformation", ModelInformation);
    fields("LightsInformation", LightsInformation);
    fields("CameraInformation", CameraInformation);
}

void BoothSetupTable::BoothTypeSetupPair::Describe(Fields& fields) {
    fields("BoothSetupType", BoothSetupType);
    fields("BoothSetup", BoothSetup);
}

void BoothSetupTable::Describe(Fields& fields) {
    fields("BoothSetups", BoothSetups);
}

std::optional<BoothSetup> BoothSetupTable::GetSetup(BoothSetupType type) const {
    const auto pair = std::ranges::find(BoothSetups, type, &BoothTypeSetupPair::BoothSetupType);
    if (pair == BoothSetups.end()) return std::nullopt;
    return pair->BoothSetup;
}

void DeziveModelBooth::Describe(Fields& fields) {
    fields.Required("boothRoot", _boothRoot);
    fields("weaponOnBackModel", _weaponOnBackModel);
    fields.Required("characterPositionTransform", _characterPositionTransform);
    fields.Required("lightsRootTransform", _lightsRootTransform);
    fields.Required("frontalLightPrefab", _frontalLightPrefab);
    fields.Required("backLightPrefab", _backLightPrefab);
    fields.Required("turnTable", _turnTable);
    fields("characterAnimator", _characterAnimator);
    fields.Required("characterModelManager", _characterModelManager);
}

void DeziveModelBooth::Show() {
    _characterModelManager->SetAllOpaque();
    _boothRoot->SetActive(true);
}

void DeziveModelBooth::Dismiss() {
    _boothRoot->SetActive(false);
}

void DeziveModelBooth::UpdateCharacterPosition(const BoothSetup& boothSetup) {
    const ModelInformation& model = boothSetup.ModelInformation;
    _characterPositionTransform->SetLocalPosition(model.Position);
    _characterPositionTransform->SetLocalScale(model.Scale);
    _characterPositionTransform->SetLocalRotation(Quaternion::Euler(model.Rotation));
    if (_weaponOnBackModel) _weaponOnBackModel->SetActive(model.HasWeaponOnBack);
    // A booth whose character is built at run time has its animator there, not on the template, and none until the
    // figure is built.
    Ref<Animator> animator = _characterAnimator;
    if (!animator) animator = _characterModelManager->Builder()->AffectedAnimator();
    if (animator) animator->SetInteger(PoseParameter, static_cast<int>(model.AnimatorPose));

    for (const Ref<Transform>& child : _lightsRootTransform->Children()) DestroyImmediate(child->GetSceneObject());
    const Ref<SceneObject> frontal = Instantiate(_frontalLightPrefab, *_lightsRootTransform);
    const Ref<SceneObject> back = Instantiate(_backLightPrefab, *_lightsRootTransform);
    for (std::size_t i = 0; i < boothSetup.LightsInformation.size(); ++i) {
        const LightsInformation& info = boothSetup.LightsInformation[i];
        SceneObject& lightObject = i == 0 ? *frontal : *back;
        lightObject.GetTransform().SetLocalRotation(Quaternion::Euler(info.LightRotation));
        lightObject.GetTransform().SetLocalPosition(info.LightsPosition);
        if (const Ref<Light> light = lightObject.GetComponent<Light>()) {
            light->color = info.LightColor;
            light->intensity = info.LightIntensity;
        }
    }
}

std::vector<Ref<Light>> DeziveModelBooth::Lights() const {
    std::vector<Ref<Light>> lights;
    for (const Ref<Transform>& child : _lightsRootTransform->Children()) {
        if (const Ref<Light> light = child->GetComponent<Light>()) lights.push_back(light);
    }
    return lights;
}

DeziveBoothAssetLoader::~DeziveBoothAssetLoader() {
    if (_instantiatedReference) Destroy(_instantiatedReference);
}

Ref<DeziveModelBooth> DeziveBoothAssetLoader::GetModel() {
    if (!_instantiatedReference) {
        const Ref<SceneObject> booth =
            core::WeakReferenceController::LoadAssetFromBundle<SceneObject>(std::string(BundleName), _assetName);
        if (!booth) return nullptr;
        _instantiatedReference = Instantiate(booth);
    }
    return _instantiatedReference->GetComponent<DeziveModelBooth>();
}

DeziveModelProvider::DeziveModelProvider(std::unique_ptr<IDeziveBoothAssetLoader> loader)
    : _deziveBoothAssetLoader(std::move(loader)) {}

DeziveModelProvider::~DeziveModelProvider() {
    Dispose();
}

DeziveModelProvider::ModelHandler DeziveModelProvider::ShowDeziveModel(BoothSetupType pose, float textureViewRatio,
                                                                       bool isTransparentBackground,
                                                                       LayerMask cullingMask) {
    // A booth destroyed with its scene, or a render that failed to build, is built again rather than drawn dead.
    if (!_isCharacterBuilt || !_worldToTextureHandler || !_characterModel) {
        _characterModel = Ref<ICharacterModelView>(_deziveBoothAssetLoader->GetModel());
        if (!_characterModel) throw InvalidOperationError("The booth model is missing from its bundle");
        _isCharacterBuilt = true;
        _worldToTextureHandler = graphics::WorldToTextureFramework::WorldToTextureFactory::GetWorldToTextureHandler(
            {&_characterModel->BaseSceneObject()}, graphics::WorldToTextureFramework::WorldCameraDescriptor::Default,
            isTransparentBackground);
    }
    if (!_cachedReference) _cachedReference = Resources::Load<BoothSetupTable>(BoothSetupTable::Path);
    // A build shipped without the table shows no booth, with the same failure as a missing row, rather than
    // dereferencing nothing.
    const std::optional<BoothSetup> setup = _cachedReference ? _cachedReference->GetSetup(pose) : std::nullopt;
    if (!setup) throw InvalidOperationError(Format("Booth Setup {0} is missing from the table", EnumName(pose)));

    Camera& camera = *_worldToTextureHandler->WorldContainer()->Camera();
    camera.GetTransform().SetLocalPosition(setup->CameraInformation.CameraPosition);
    camera.GetTransform().SetLocalRotation(Quaternion::Euler(setup->CameraInformation.CameraRotation));
    camera.fieldOfView = setup->CameraInformation.CameraFieldOfView;
    camera.cullingMask = cullingMask;

    // The world switches its lights on only while it draws, so it must know the booth's new ones.
    graphics::WorldToTextureFramework::IWorldContainer& world = *_worldToTextureHandler->WorldContainer();
    const auto lights = [&] { return _characterModel->BaseSceneObject().GetComponentsInChildren<Light>(); };
    for (const Ref<Light>& light : lights()) world.OnObjectWillBeRemove(light->GetSceneObject());
    _characterModel->Show();
    _characterModel->UpdateCharacterPosition(*setup);
    for (const Ref<Light>& light : lights()) world.OnObjectAdded(light->GetSceneObject());
    return {_worldToTextureHandler->Texture(),
            graphics::WorldToTextureFramework::WorldToTextureHandler::GetCroppedUvToKeepAspectRatio(textureViewRatio),
            _characterModel->TurnTableSceneObject()};
}

void DeziveModelProvider::Dispose() {
    if (_isCharacterBuilt && _worldToTextureHandler) {
        // The booth goes back to its loader, which keeps it for the next show: the hidden world it was moved into is
        // returned with the handler, so the booth is hidden and taken out of it first, or it would go with that world
        // or stand visible in the menu's scene at the world's offset.
        if (_characterModel) {
            _characterModel->Dismiss();
            _characterModel->BaseSceneObject().GetTransform().SetParent(nullptr);
            _characterModel->BaseSceneObject().GetTransform().SetPosition(Vector3::Zero);
        }
        _worldToTextureHandler.reset();
    }
    _isCharacterBuilt = false;
}

void DeziveModelView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("deziveRawImage", _deziveRawImage);
    fields.Required("boothEventTrigger", _boothEventTrigger);
    fields("sensitivity", _sensitivity);
    fields("maxRotation", _maxRotation);
    fields("acceleration", _acceleration);
    fields("friction", _friction);
    fields("snapSpeed", _snapSpeed);
    fields("snapSpeedThreshold", _snapSpeedThreshold);
    fields("rotationIdleTime", _rotationIdleTime);
    fields("tooltipReference", _tooltipReference);
    fields("arrowTooltipReference", _arrowTooltipReference);
}

float DeziveModelView::ViewAspectRatio() const {
    const Vector2 size = _deziveRawImage->GetComponent<RectTransform>()->Size();
    // A picture not laid out yet has no height; it is taken as square rather than cropping by an infinite ratio.
    return size.y > 0 ? size.x / size.y : 1;
}

void DeziveModelView::Setup(const ViewInfo& info) {
    _deziveRawImage->SetTexture(info.DeziveRenderTexture);
    _deziveRawImage->SetUvRect(info.RawImageUvRect);
    _turnTableTransform = info.TurnTableTransform;
    _startingAngle =
        _turnTableTransform ? std::optional(NormalizedEuler(_turnTableTransform->LocalEulerAngles())) : std::nullopt;
    // A spin left from the booth's last place would otherwise carry over into this one.
    _rotationSpeed = 0;
    _boothEventTrigger->Pressed.Clear();
    _boothEventTrigger->Released.Clear();
    _boothEventTrigger->Clicked.Clear();
    _boothEventTrigger->DragBegan.Clear();
    _boothEventTrigger->Dragged.Clear();
    _boothEventTrigger->DragEnded.Clear();
    _boothEventTrigger->DragBegan.Subscribe(this, &DeziveModelView::OnBeginDrag);
    _boothEventTrigger->Dragged.Subscribe(this, &DeziveModelView::OnDrag);
    _boothEventTrigger->DragEnded.Subscribe(this, &DeziveModelView::OnEndDrag);
}

void DeziveModelView::OnBeginDrag(const PointerEvent& event) {
    _dragging = true;
    _currentRotationIdleTime = _rotationIdleTime;
    // The event carries the toolkit's last touch position; there is no other place that keeps it.
    _lastTouch = event.position;
}

void DeziveModelView::OnDrag(const PointerEvent& event) {
    if (!_dragging) return;
    // A screen that reports no height (a window being made) would divide by zero.
    const float screenHeight = static_cast<float>(std::max(1, Screen::Height()));
    const float target =
        std::clamp(-(event.position.x - _lastTouch.x) * _sensitivity / screenHeight, -_maxRotation, _maxRotation);
    _rotationSpeed += (target - _rotationSpeed) * std::clamp(_acceleration * Time::DeltaTime(), 0.0F, 1.0F);
    _lastTouch = event.position;
}

void DeziveModelView::OnEndDrag(const PointerEvent& /*event*/) {
    _dragging = false;
}

void DeziveModelView::OnUpdate() {
    if (!_turnTableTransform || _snapCoroutine.IsPlaying()) return;
    const float frame = Time::DeltaTime();
    if (!_dragging) {
        _currentRotationIdleTime -= frame;
        if (_startingAngle) {
            if (std::abs(_rotationSpeed) > _snapSpeedThreshold) {
                _rotationSpeed -= _rotationSpeed * _friction * frame;
            } else {
                const float yaw = NormalizedDegrees(_turnTableTransform->LocalEulerAngles().y);
                const float apart = std::abs(yaw - _startingAngle->y);
                // Measured the short way round: 359.95 and 0 are a twentieth of a degree apart, not a turn.
                if (std::min(apart, 360 - apart) > SnapTolerance) SnapBack();
            }
        }
    }
    // A snap that started this frame turns the table from here on.
    if (_snapCoroutine.IsPlaying()) return;
    _turnTableTransform->SetLocalRotation(_turnTableTransform->LocalRotation() *
                                          Quaternion::AngleAxis(_rotationSpeed * frame, Vector3::Up));
}

void DeziveModelView::SnapBack() {
    if (!_startingAngle || _currentRotationIdleTime > 0) return;
    _rotationSpeed = 0;
    // Our tweens take a duration, not a speed: the angle left to turn at the snap speed gives it.
    const float degrees = Quaternion::Angle(_turnTableTransform->LocalRotation(), Quaternion::Euler(*_startingAngle));
    _snapCoroutine = tween::LocalRotate(*_turnTableTransform, *_startingAngle, degrees / _snapSpeed);
    _snapCoroutine.SetEase(Ease::Linear);
}

void DeziveModelView::OnDismiss() {
    // A dismissed view lets go of the turntable, so a booth shown elsewhere is not turned or snapped from here.
    _snapCoroutine.Kill();
    if (_boothEventTrigger) {
        _boothEventTrigger->DragBegan.UnsubscribeAll(this);
        _boothEventTrigger->Dragged.UnsubscribeAll(this);
        _boothEventTrigger->DragEnded.UnsubscribeAll(this);
    }
    _turnTableTransform = nullptr;
    _dragging = false;
    _rotationSpeed = 0;
}

}  // namespace karvex::home
