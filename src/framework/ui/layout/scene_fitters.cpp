#include "framework/ui/layout/scene_fitters.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>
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

namespace {

struct Edge {
    Vector3 start;
    Vector3 end;
    float emitterDegrees = 0;
};

/// Where the endless line through `line` meets the edge, seen from the front.
std::optional<Vector3> Crossing(const Edge& line, const Edge& edge) {
    const Vector3 along = line.end - line.start;
    const float slant = Vector3::Cross(along, edge.end - edge.start).z;
    if (std::abs(slant) < 0.01F) return std::nullopt;
    const float fraction = Vector3::Cross(along, line.start - edge.start).z / slant;
    if (fraction < 0 || fraction > 1) return std::nullopt;
    return edge.start + (edge.end - edge.start) * fraction;
}

void PlaceAtFirstCrossing(Transform& emitter, const Edge& line, std::initializer_list<Edge> edges) {
    for (const Edge& edge : edges) {
        const std::optional<Vector3> crossing = Crossing(line, edge);
        if (!crossing) continue;
        emitter.SetPosition(*crossing);
        emitter.SetLocalEulerAngles({0, 0, edge.emitterDegrees});
        emitter.GetSceneObject().SetActive(true);
        return;
    }
    emitter.GetSceneObject().SetActive(false);
}

}  // namespace

void UIFollowTransform::Describe(Fields& fields) {
    fields("Camera", _camera);
    fields("Target", _target);
    fields("Offset", _offset);
    fields("followsLate", _followsLate);
}

void UIFollowTransform::Follow() {
    if (!_target || !_camera) return;
    const Vector3 onScreen = Vector3::From(_camera->WorldToScreenPoint(_target->Position()).XY());
    GetTransform().SetPosition(onScreen + GetTransform().Parent()->TransformVector(Vector3::From(_offset)));
}

void UIFollowTransform::OnUpdate() {
    if (!_followsLate) Follow();
}

void UIFollowTransform::OnLateUpdate() {
    if (_followsLate) Follow();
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

void FrameParticleAnimator::OnUpdate() {
    const std::array<Vector3, 4> mask = _panelMask->WorldCorners();
    const Edge cut{mask[0], mask[3]};
    const auto [lowerLeft, upperLeft, upperRight, lowerRight] = _frame->WorldCorners();
    PlaceAtFirstCrossing(*_particleUp, cut, {{upperLeft, upperRight, 90}, {upperRight, lowerRight}});
    PlaceAtFirstCrossing(*_particleDown, cut, {{upperLeft, lowerLeft}, {lowerLeft, lowerRight, 90}});
}

void AvatarDescription::Describe(Fields& fields) {
    fields("weaponSlot", _weaponSlot);
    fields("pistolSlot", _pistolSlot);
}

}  // namespace karvex::ui
