#include "framework/ui/layout/scene_fitters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/log.h"
#include "engine/device/screen.h"
#include "engine/math/scalar.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/utils/scene_utils.h"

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
    // Outside a canvas it is not drawn, and its offset has no parent's space to be read in.
    if (!_target || !GetComponentInParent<Canvas>() || !GetTransform().Parent()) return;
    if (_camera) _targetScreenPointPosition = _camera->WorldToScreenPoint(_target->Position());
    if (!_targetScreenPointPosition) return;
    // The interface's world is the screen, so the point under the target is its own screen point, with no canvas
    // plane to find it on and nothing of the canvas to look up first; the offset is in the parent's space, as an
    // anchored position is.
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

void ChildCentralizer::OnCreate() {
    CacheMeshRenderers();
}

void ChildCentralizer::CacheMeshRenderers() {
    _cachedChildren = GetTransform().ChildPointers();
    _renderersPerGo.clear();
    for (Transform* child : _cachedChildren) {
        std::vector<Ref<Renderer>> renderers;
        for (const Ref<MeshRenderer>& mesh : child->GetComponentsInChildren<MeshRenderer>())
            renderers.emplace_back(mesh);
        // Skinned meshes count as well: a weapon's model may be drawn by one, and its middle would otherwise be
        // measured without the weapon's body.
        for (const Ref<SkinnedMeshRenderer>& mesh : child->GetComponentsInChildren<SkinnedMeshRenderer>())
            renderers.emplace_back(mesh);
        _renderersPerGo.emplace_back(child, std::move(renderers));
    }
}

Bounds ChildCentralizer::GetEncapsulatingBounds(const Transform& go) const {
    const auto entry = std::ranges::find(_renderersPerGo, &go, [](const auto& pair) { return pair.first; });
    // The box starts at the first mesh rather than at the world's origin, which would pull the middle towards the
    // origin for any child placed away from it.
    std::optional<Bounds> box;
    if (entry != _renderersPerGo.end()) {
        for (const Ref<Renderer>& renderer : entry->second) {
            if (!renderer) continue;
            const Bounds part = renderer->WorldBounds();
            if (box) {
                box->Encapsulate(part);
            } else {
                box = part;
            }
        }
    }
    return box.value_or(Bounds{go.Position(), {}});
}

// The child is put back at this object first, also when a caller centres it itself: the move is the distance from
// this object to the meshes' middle, which is the child's own distance from it only once the child stands here.
void ChildCentralizer::Centralize(Transform& go) const {
    core::KarvexUtils::ResetLocal(go);
    // The middle in this object's own space, so that the move is along its axes wherever it stands and however it
    // is turned.
    const Vector3 centre = GetTransform().InverseTransformPoint(GetEncapsulatingBounds(go).center);
    go.SetLocalPosition(-Vector3::Scale(centre, _displaceableAxes));
}

void ChildCentralizer::OnUpdate() {
    if (GetTransform().ChildPointers() != _cachedChildren) CacheMeshRenderers();
    for (const auto& [child, renderers] : _renderersPerGo) Centralize(*child);
}

void FullScreen3dBackgroundSetter::Describe(Fields& fields) {
    fields("cam", _cam);
    fields("width", _width);
    fields("height", _height);
}

void FullScreen3dBackgroundSetter::SetAspect() {
    if (!_cam) return;
    const Transform& eye = _cam->GetTransform();
    _fittedAspect = _cam->Aspect();
    _fittedFieldOfView = _cam->fieldOfView;
    const float distance = _cam->farClipPlane - 0.01F;
    const float viewHeight = 2 * distance * std::tan(_cam->fieldOfView * DegreesToRadians / 2);
    // Its flat axis keeps a scale of 1 rather than 0: 0 would change nothing that shows, and would leave the mesh's
    // transform without an inverse, and so its shading without a normal.
    GetTransform().SetPosition(eye.Position() + eye.Forward() * distance);
    SetGlobalScale(viewHeight * _fittedAspect, 1, viewHeight);
}

void FullScreen3dBackgroundSetter::SetGlobalScale(float x, float y, float z) {
    GetTransform().SetLocalScale(Vector3::One);
    const Vector3 parents = GetTransform().LossyScale();
    GetTransform().SetLocalScale({x / (_width * parents.x), y / parents.y, z / (_height * parents.z)});
}

void FullScreen3dBackgroundSetter::GetResolution() {
    _res = {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

void FullScreen3dBackgroundSetter::GetCamPos() {
    if (_cam) _camPos = _cam->GetTransform().Position();
}

bool FullScreen3dBackgroundSetter::ScreenMoved() const {
    return std::abs(static_cast<float>(Screen::Width()) - _res.x) > 0.001F ||
           std::abs(static_cast<float>(Screen::Height()) - _res.y) > 0.01F;
}

// A turn alone does not fit it again. Besides its place, the camera's view counts: fitted to a view that has since
// been widened (a zoom, or a viewport that is not the whole screen), the background would no longer fill it and the
// camera's clear colour would show round its edges.
bool FullScreen3dBackgroundSetter::CameraMoved() const {
    if (!_cam) return false;
    const Transform& eye = _cam->GetTransform();
    return (eye.Position() - _camPos).LengthSquared() >= 1e-10F || _cam->Aspect() != _fittedAspect ||
           _cam->fieldOfView != _fittedFieldOfView;
}

// The screen and the camera are tested one after the other, as each may have changed in the same frame.
void FullScreen3dBackgroundSetter::OnUpdate() {
    if (!_cam) return;
    if (ScreenMoved()) {
        SetAspect();
        GetResolution();
    }
    if (CameraMoved()) {
        SetAspect();
        GetCamPos();
    }
}

void QuadScreenResizer::Describe(Fields& fields) {
    fields.Required("targetCamera", _targetCamera);
}

void QuadScreenResizer::OnStart() {
    _quadHeight = 2 * _targetCamera->orthographicSize;
    Log::Info("Screen W:{}", Screen::Width());
    Log::Info("Screen H:{}", Screen::Height());
    // The camera's aspect is its pixel width over its pixel height, and is what its orthographic view is drawn with;
    // an empty viewport reads 1 there instead of dividing by zero.
    _quadWidth = _quadHeight * _targetCamera->Aspect();
    GetTransform().SetLocalScale({_quadWidth, _quadHeight, 1});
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
    const std::array<Vector3, 4> mask = _panelMask->GetComponent<RectTransform>()->WorldCorners();
    const std::array<Vector3, 4> frame = _frame->GetRect().WorldCorners();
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
