#include "framework/ui/layout/scene_fitters.h"

#include <array>
#include <cmath>
#include <vector>

#include "base/log.h"
#include "engine/device/screen.h"
#include "engine/math/scalar.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/widgets/rect_transform.h"

namespace karvex::ui {

KARVEX_COMPONENT(UIFollowTransform);
KARVEX_COMPONENT(ChildCentralizer);
KARVEX_COMPONENT(FullScreen3dBackgroundSetter);
KARVEX_COMPONENT(QuadScreenResizer);
KARVEX_COMPONENT(FrameParticleAnimator);
KARVEX_COMPONENT(AvatarDescription);

void UIFollowTransform::Describe(Fields& fields) {
    fields("Camera", _camera);
    fields("Target", _target);
    fields("Offset", _offset);
    fields("UpdateMode", _updateMode);
}

void UIFollowTransform::Follow() {
    if (!_target) return;
    if (_camera) _targetScreenPointPosition = _camera->WorldToScreenPoint(_target->Position());
    if (!_targetScreenPointPosition) return;
    // The interface's world is the screen, so the point under the target is its own screen point; the offset is in
    // the parent's space, as an anchored position is.
    GetTransform().SetPosition(Vector3::From(_targetScreenPointPosition->XY()) +
                               GetTransform().Parent()->TransformVector(Vector3::From(_offset)));
}

void UIFollowTransform::OnUpdate() {
    if (_updateMode == UpdateModeType::Update) Follow();
}

void UIFollowTransform::OnLateUpdate() {
    if (_updateMode == UpdateModeType::LateUpdate) Follow();
}

void ChildCentralizer::Describe(Fields& fields) {
    fields("displaceableAxes", _displaceableAxes);
}

void ChildCentralizer::Centralize(Transform& child) const {
    child.SetLocalPose({}, Quaternion::Identity, Vector3::One);
    const std::vector<Ref<Renderer>> renderers = child.GetComponentsInChildren<Renderer>();
    if (renderers.empty()) return;
    Bounds bounds = renderers.front()->WorldBounds();
    for (const Ref<Renderer>& renderer : renderers) bounds.Encapsulate(renderer->WorldBounds());
    child.SetLocalPosition(-Vector3::Scale(GetTransform().InverseTransformPoint(bounds.center), _displaceableAxes));
}

void ChildCentralizer::OnUpdate() {
    for (Transform* child : GetTransform().ChildPointers()) Centralize(*child);
}

void FullScreen3dBackgroundSetter::Describe(Fields& fields) {
    fields("cam", _camera);
    fields("width", _width);
    fields("height", _height);
}

void FullScreen3dBackgroundSetter::SetAspect() {
    _fittedAspect = _camera->Aspect();
    _fittedPosition = _camera->GetTransform().Position();
    const float distance = _camera->farClipPlane - 0.01F;
    const float viewHeight = 2 * distance * std::tan(_camera->fieldOfView * DegreesToRadians / 2);
    GetTransform().SetPosition(_fittedPosition + _camera->GetTransform().Forward() * distance);
    GetTransform().SetLossyScale({viewHeight * _fittedAspect / _width, 1, viewHeight / _height});
}

void FullScreen3dBackgroundSetter::OnUpdate() {
    if (!_camera) return;
    if (_camera->Aspect() != _fittedAspect || _camera->GetTransform().Position() != _fittedPosition) SetAspect();
}

void QuadScreenResizer::Describe(Fields& fields) {
    fields.Required("targetCamera", _targetCamera);
}

void QuadScreenResizer::OnStart() {
    const float height = 2 * _targetCamera->orthographicSize;
    Log::Info("Screen W:{}", Screen::Width());
    Log::Info("Screen H:{}", Screen::Height());
    GetTransform().SetLocalScale({height * _targetCamera->Aspect(), height, 1});
}

void FrameParticleAnimator::Describe(Fields& fields) {
    fields.Required("particleUp", _particleUp);
    fields.Required("particleDown", _particleDown);
    fields.Required("panelMask", _panelMask);
    fields.Required("frame", _frame);
}

bool FrameParticleAnimator::LineLineIntersection(Vector3& intersection, Vector3 linePoint1, Vector3 lineVec1,
                                                 Vector3 linePoint2, Vector3 lineVec2) {
    const Vector3 apart = linePoint2 - linePoint1;
    const Vector3 across = Vector3::Cross(lineVec1, lineVec2);
    const Vector3 fromSecond = Vector3::Cross(apart, lineVec2);
    const float acrossSquared = across.LengthSquared();
    if (std::abs(Vector3::Dot(apart, across)) < 0.0001F && acrossSquared > 0.0001F) {
        intersection = linePoint1 + lineVec1 * (Vector3::Dot(fromSecond, across) / acrossSquared);
        return true;
    }
    intersection = {};
    return false;
}

bool FrameParticleAnimator::PointIsInLine(Vector3 point, Vector3 lineStart, Vector3 lineEnd) {
    return std::abs(Vector3::Distance(point, lineStart) + Vector3::Distance(point, lineEnd) -
                    Vector3::Distance(lineStart, lineEnd)) < 0.002F;
}

void FrameParticleAnimator::OnUpdate() {
    const std::array<Vector3, 4> mask = _panelMask->WorldCorners();
    const std::array<Vector3, 4> frame = _frame->WorldCorners();
    Vector3 at;
    const auto crosses = [&](int from, int to) {
        return LineLineIntersection(at, mask[0], mask[3] - mask[0], frame[from], frame[to] - frame[from]) &&
               PointIsInLine(at, frame[from], frame[to]);
    };
    const auto place = [&at](Transform& emitter, bool turned) {
        emitter.SetPosition(at);
        emitter.SetLocalEulerAngles({0, 0, turned ? 90.0F : 0.0F});
    };
    // The top and left edges first, so that a crossing at the top left corner counts for them.
    const bool upOnTop = crosses(1, 2);
    if (upOnTop) place(*_particleUp, true);
    const bool downOnLeft = crosses(1, 0);
    if (downOnLeft) place(*_particleDown, false);
    const bool upOnRight = !upOnTop && crosses(2, 3);
    if (upOnRight) place(*_particleUp, false);
    const bool downOnBottom = !downOnLeft && crosses(0, 3);
    if (downOnBottom) place(*_particleDown, true);
    const bool up = upOnTop || upOnRight;
    const bool down = downOnLeft || downOnBottom;
    _particleDown->GetSceneObject().SetActive(down);
    _particleUp->GetSceneObject().SetActive(up);
}

void AvatarDescription::Describe(Fields& fields) {
    fields("weaponSlot", _weaponSlot);
    fields("pistolSlot", _pistolSlot);
}

}  // namespace karvex::ui
