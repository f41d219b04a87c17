/*
 * Turns flat objects towards the camera. The sprite turns anew for each camera through a draw
 * event, while its update separately moves the texture window over a sheet of frames; the plain
 * billboard follows the main camera once per update.
 */
#include "game/graphics/effects/bill_board.h"

#include <algorithm>

#include "base/numbers.h"
#include "engine/math/random.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

namespace karvex::graphics {

KARVEX_COMPONENT(BillBoardSprite);
KARVEX_COMPONENT(BillBoard);

void BillBoardSprite::Describe(Fields& fields) {
    fields("_animated", _animated);
    fields("_tilesX", _tilesX);
    fields("_tilesY", _tilesY);
    fields("_animationSpeed", _animationSpeed);
    fields("lockUp", _lockUp);
}

void BillBoardSprite::SetRandomFrame() {
    SetCurrentFrame(Random::Range(0, FrameCount()));
}

void BillBoardSprite::OnCreate() {
    _rend = GetComponent<Renderer>();
}

// Subscribing here and unsubscribing in `OnDisable` keeps a disabled sprite from being turned.
void BillBoardSprite::OnEnable() {
    Camera::BeforeAnyDraws().Subscribe(this, &BillBoardSprite::Face);
}
void BillBoardSprite::OnDisable() {
    Camera::BeforeAnyDraws().Unsubscribe(this, &BillBoardSprite::Face);
}

void BillBoardSprite::OnUpdate() {
    // An empty sheet counts as one tile, and so does a negative count, which would divide the texture backwards.
    _tilesX = std::max(_tilesX, 1);
    _tilesY = std::max(_tilesY, 1);
    if (!_animated || FrameCount() == 1) return;
    // The time is counted in frames, not seconds: half a second at speed 10 adds 5. That is why
    // `SetCurrentFrame` can store a frame number in it.
    _time += Time::DeltaTime() * _animationSpeed;
    _currentFrame = TruncateToInt(_time) % FrameCount();
    const Vector2 tile{1 / static_cast<float>(_tilesX), 1 / static_cast<float>(_tilesY)};
    // On a sheet of 4 by 2, frame 6 is column 2 of row 1; with tiles of 0.25 by 0.5 the offset
    // becomes (0.5, 0.5).
    const int row = _currentFrame / _tilesX;
    Material& material = _rend->OwnMaterial();
    material.SetMainTextureScale(tile);
    material.SetMainTextureOffset(
        Vector2::Scale(tile, {static_cast<float>(_currentFrame % _tilesX), static_cast<float>(row)}));
}

void BillBoardSprite::Face(Camera& camera) {
    Transform& transform = GetTransform();
    if (!_lockUp) return transform.SetRotation(camera.GetTransform().Rotation());
    // A parent's up axis is preferred as it does not change with the rotation set here. Flattening
    // the camera's forward against that axis removes the tilt and leaves only the turn about it.
    const Vector3 up = (transform.ParentPointer() ? *transform.ParentPointer() : transform).Up();
    transform.SetRotation(Quaternion::LookRotation(Vector3::ProjectOnPlane(camera.GetTransform().Forward(), up), up));
}

void BillBoard::OnUpdate() {
    // Between scenes there may be no main camera to face.
    if (const Ref<Camera> camera = Camera::Main()) GetTransform().SetRotation(camera->GetTransform().Rotation());
}

}  // namespace karvex::graphics
