#include "game/campaign/random/photo_shooter.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "framework/core/random/random_generator.h"
#include "game/campaign/random/spot_managers.h"
#include "game/level/controller/level_controller.h"
#include "game/shooting/impacts/hitable.h"

namespace karvex::campaign {

KARVEX_COMPONENT(PhotoShooter);

PhotoShooter::PhotoShooter() = default;
PhotoShooter::~PhotoShooter() = default;

void PhotoShooter::Describe(Fields& fields) {
    fields("_photoCamNoFx", _photoCamNoFx);
    fields("_distance", _distance);
    fields("_height", _height);
    fields("_yaw", _yaw);
    fields("_pitch", _pitch);
    fields("_textureSize", _textureSize);
    fields("_output", _output);
    fields("_poseList", _poseList);
    fields("_hitablePhoto", _hitablePhoto);
}

Routine PhotoShooter::TakePhoto() {
    co_await EndOfFrame();
    const Ref<level::LevelController> level = level::LevelController::Instance();
    if (level && _hitablePhoto && !level->HitableList().empty()) {
        _target = &level->HitableList().front()->GetTransform();
    } else if (level && !_hitablePhoto && !level->TargetList().empty()) {
        _target = &level->TargetList().front()->GetTransform();
    }
    co_await EndOfFrame();
    // A scene with nothing to photograph (no target, or no hitable for a hitable photo) starts its mission without a
    // photo rather than stopping its set-up on an empty list.
    if (!_target) co_return;

    SetupCamera();
    // A scene with no poses keeps the target as it stands, and a target without an animator cannot take one.
    if (!_hitablePhoto && !_poseList.empty()) {
        if (const Ref<Animator> animator = _target->GetComponentInChildren<Animator>()) {
            animator->Play(_poseList[core::RandomGenerator::Engine().Range(0, static_cast<int>(_poseList.size()))]);
        }
    }
    co_await EndOfFrame();
    co_await EndOfFrame();
    co_await EndOfFrame();

    // Our render textures have no 16-bit colour format: the photo keeps full colour, with the 16-bit depth buffer. They
    // are never saved with a scene and need no power-of-two mark, so neither is set.
    _tex = std::make_unique<RenderTexture>(static_cast<int>(_textureSize.x), static_cast<int>(_textureSize.y), 16);
    _photoCamNoFx->targetTexture = _tex.get();
    // Without a device yet, or after it is made anew, the picture is taken (again) once there is one.
    Graphics::Opened().Subscribe(this, &PhotoShooter::Develop);
    Develop();
    // A scene placed without an output (a mistaken one) takes the photo but has no material to show it, so the HUD
    // shows none.
    if (_output) {
        if (const Ref<Renderer> renderer = _output->GetComponent<Renderer>()) {
            Material& material = renderer->OwnMaterial();
            material.SetMainTexture(_tex.get());
            _photoMat = &material;
        }
    }
    GetSceneObject().SetActive(false);
}

void PhotoShooter::Develop() {
    if (_tex && _photoCamNoFx && Graphics::IsAvailable()) _photoCamNoFx->Render();
}

void PhotoShooter::SetupCamera() {
    Transform& rig = GetTransform();
    rig.SetPosition(_target->Position() + Vector3::Up * _height);
    core::IRandom& random = SpotManager::Random();
    const float p = random.Value();
    const float q = random.Value();
    const float r = random.Value();
    const float s = std::fmod((p + q + r) / 3 + 0.5F, 1.0F);
    const float t = std::clamp(s, 0.0F, 1.0F);
    const float sidewaysAngle = 2 * _yaw * t - _yaw;
    rig.SetRotation(Quaternion::LookRotation(-_target->Forward()) * Quaternion::Euler(_pitch, sidewaysAngle, 0));
    _photoCamNoFx->GetTransform().SetLocalPosition({0, 0, -_distance});
}

}  // namespace karvex::campaign
