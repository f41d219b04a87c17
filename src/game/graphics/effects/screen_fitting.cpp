/*
 * Fits objects and cameras to the shape of the screen with three components that share no state.
 * The first scales an object by a camera's aspect at set moments, the second rescales an object
 * before each camera draws, and the third derives a camera's vertical extent from a horizontal one
 * kept constant.
 */
#include "game/graphics/effects/screen_fitting.h"

#include <algorithm>
#include <cmath>

#include "engine/math/scalar.h"
#include "engine/scene/transform.h"

namespace karvex::graphics {
namespace {

/// The field of view across a side that is `ratio` times as long.
float Widened(float fieldOfView, float ratio) {
    // The tangent of the half angle grows with the side, not the angle itself: 60 degrees at 16:9
    // becomes about 91.5, not 106.7.
    return 2 * std::atan(std::tan(fieldOfView * DegreesToRadians / 2) * ratio) * RadiansToDegrees;
}

}  // namespace

KARVEX_COMPONENT(FixedHorizontalScale);
KARVEX_COMPONENT(FixedScreenSize);
KARVEX_COMPONENT(CameraHorizontal);

void FixedHorizontalScale::Describe(Fields& fields) {
    fields("_size", _size);
    fields("_referenceCamera", _referenceCamera);
    fields("_maximumAspect", _maximumAspect);
}

void FixedHorizontalScale::SetReferenceCamera(Ref<Camera> referenceCamera) {
    _referenceCamera = referenceCamera;
    Apply();
}

void FixedHorizontalScale::OnEnable() {
    Apply();
    // The second pass, a frame later, picks up an aspect that changed just after enabling. Later
    // changes are not followed.
    StartRoutine(LateApply());
}

Routine FixedHorizontalScale::LateApply() {
    co_await NextFrame();
    Apply();
}

void FixedHorizontalScale::Apply() {
    if (!_referenceCamera) return;
    _referenceCamera->ResetAspect();
    // With a size of 1 and the default limit, 4:3 gives a scale of 1.33, and 21:9 is held at 1.78.
    GetTransform().SetLocalScale(Vector3::One * (std::min(_referenceCamera->Aspect(), _maximumAspect) * _size));
}

void FixedScreenSize::Describe(Fields& fields) {
    fields("_size", _size);
}

void FixedScreenSize::OnEnable() {
    Camera::BeforeAnyDraws().Subscribe(this, &FixedScreenSize::FitTo);
}
void FixedScreenSize::OnDisable() {
    Camera::BeforeAnyDraws().Unsubscribe(this, &FixedScreenSize::FitTo);
}

// Apparent size shrinks with distance, so the scale grows with it: twice as far away means twice
// the scale. The last camera's scale remains on the object.
void FixedScreenSize::FitTo(Camera& camera) {
    const float distance = Vector3::Distance(camera.GetTransform().Position(), GetTransform().Position());
    GetTransform().SetLocalScale(Vector3::One * (_size * distance * camera.fieldOfView));
}

void CameraHorizontal::Describe(Fields& fields) {
    fields("_fieldOfView", _fieldOfView);
    fields("_orthographicSize", _orthographicSize);
}

void CameraHorizontal::OnStart() {
    _cachedCamera = GetComponent<Camera>();
    if (_orthographicSize == 0) _orthographicSize = _cachedCamera->orthographicSize * _cachedCamera->Aspect();
    if (_fieldOfView == 0) _fieldOfView = Widened(_cachedCamera->fieldOfView, _cachedCamera->Aspect());
}

// Writes to the camera only when the aspect or the wanted extent has changed. The computed values
// start at 0, so the first pass writes.
void CameraHorizontal::OnLateUpdate() {
    const float aspect = _cachedCamera->Aspect();
    if (_cachedCamera->orthographic && (aspect != _computedAspect || _orthographicSize != _computedOrtographicSize)) {
        // A half height of 5 at 16:9 is kept as a half width of 8.89, which at 4:3 gives a half
        // height of 6.67.
        _cachedCamera->orthographicSize = _orthographicSize / aspect;
        _computedOrtographicSize = _orthographicSize;
    } else if (!_cachedCamera->orthographic && (aspect != _computedAspect || _fieldOfView != _computedFieldOfView)) {
        _cachedCamera->fieldOfView = Widened(_fieldOfView, 1 / aspect);
        _computedFieldOfView = _fieldOfView;
    }
    _computedAspect = aspect;
}

}  // namespace karvex::graphics
