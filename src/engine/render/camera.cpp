/*
 * Builds a camera's view and projection and converts points between world, viewport and screen
 * through them. Both matrices are worked out anew on each call from the pose and the settings,
 * unless an explicit one is set, so a changed field takes effect at once. Enabled cameras list
 * themselves in the render world, and drawing on request is left to the frame.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/device/screen.h"
#include "engine/math/scalar.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/pipeline/frame.h"
#include "engine/render/pipeline/render_world.h"
#include "engine/scene/global.h"
#include "engine/scene/transform.h"

namespace karvex {
namespace {

Global<Signal<Camera&>> beforeAnyDraws;

}  // namespace

KARVEX_COMPONENT(Camera);

// OnEnable appends to this list, so a camera switched off and on again goes behind the others with
// the tag.
Ref<Camera> Camera::Main() {
    for (Camera* camera : RenderWorld::Get().cameras) {
        if (camera->CompareTag("MainCamera")) return camera;
    }
    return nullptr;
}

std::vector<Ref<Camera>> Camera::All() {
    std::vector<Ref<Camera>> cameras;
    RenderWorld::Get().ListCamerasByDepth(cameras);
    return cameras;
}

Signal<Camera&>& Camera::BeforeAnyDraws() {
    return *beforeAnyDraws;
}

void Camera::Describe(Fields& fields) {
    fields("fieldOfView", fieldOfView);
    fields("orthographic", orthographic);
    fields("orthographicSize", orthographicSize);
    fields("nearClipPlane", nearClipPlane);
    fields("farClipPlane", farClipPlane);
    fields("depth", depth);
    fields("clearMode", clearMode);
    fields("backgroundColor", backgroundColor);
    fields("cullingMask", cullingMask);
    fields("viewport", viewport);
    fields("targetTexture", targetTexture);
    fields("renderShadows", renderShadows);
    fields("sortsWithWidgets", sortsWithWidgets);
    fields("isOverlay", isOverlay);
    fields("overlayStack", overlayStack);
    fields("replacementShader", replacementShader);
    fields("replacementTag", replacementTag);
    fields("overrideMaterial", overrideMaterial);
}

void Camera::CopyFrom(const Camera& other) {
    CopyFields(*this, other);
    // These overrides are not among the fields in Describe, so they are copied by hand.
    _aspect = other._aspect;
    _view = other._view;
    _projection = other._projection;
    GetTransform().SetPositionAndRotation(other.GetTransform().Position(), other.GetTransform().Rotation());
}

void Camera::Render() {
    if (Graphics::IsAvailable()) Frame::Get().DrawOnRequest(*this);
}

void Camera::RenderWithShader(Shader& shader, std::string tag) {
    const Ref<Shader> usualShader = std::exchange(replacementShader, &shader);
    // The argument now holds the usual tag, and the second swap puts it back.
    std::swap(replacementTag, tag);
    Render();
    replacementShader = usualShader;
    std::swap(replacementTag, tag);
}

Rect Camera::PixelRect() const {
    const auto width = static_cast<float>(targetTexture ? targetTexture->Width() : Screen::Width());
    const auto height = static_cast<float>(targetTexture ? targetTexture->Height() : Screen::Height());
    const Rect shown = viewport.Intersection({0, 0, 1, 1});
    // Edges are rounded rather than sizes, so neighbouring viewports meet: on a target 1001 pixels
    // wide, halves split at 500.5 become 0..501 and 501..1001.
    return Rect::FromMinMax({std::round(shown.Left() * width), std::round(shown.Bottom() * height)},
                            {std::round(shown.Right() * width), std::round(shown.Top() * height)});
}

float Camera::Aspect() const {
    const Rect pixels = PixelRect();
    // An empty viewport counts as square, which avoids a division by zero.
    return _aspect.value_or(pixels.IsEmpty() ? 1 : pixels.width / pixels.height);
}

Matrix4 Camera::ViewMatrix() const {
    if (_view) return *_view;
    // The inverse of the pose, moving first and then turning. The object's scale plays no part.
    return Matrix4::Rotation(GetTransform().Rotation().Inverse()) * Matrix4::Translation(-GetTransform().Position());
}

Matrix4 Camera::ProjectionMatrix() const {
    if (_projection) return *_projection;
    if (!orthographic)
        return Matrix4::Perspective(Clamp(fieldOfView, 0.001F, 179.0F), Aspect(), nearClipPlane, farClipPlane);
    // A size of 5 at an aspect of 2 shows 20 units across and 10 up.
    const float halfWidth = orthographicSize * Aspect();
    return Matrix4::Orthographic(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearClipPlane,
                                 farClipPlane);
}

Matrix4 Camera::ObliqueProjection(Vector4 clipPlane) const {
    Matrix4 projection = ProjectionMatrix();
    // Scaled so that the far plane still passes through the corner of the view that is furthest from the new plane.
    const Vector4 corner = projection.Inverse() * Vector4{Sign(clipPlane.x), Sign(clipPlane.y), 1, 1};
    const float reach = Vector4::Dot(clipPlane, corner);
    // Row 2 yields clip z and row 3 yields w. The near plane lies where z + w is 0, and this row
    // makes that sum the plane's value times 2 / reach, so it vanishes on the plane. At the
    // corner, where w is 1, the sum is 2 and z is 1, which is the far plane. A reach of 0 leaves
    // the projection as it was.
    if (reach != 0) projection.SetRow(2, clipPlane * (2 / reach) - projection.Row(3));
    return projection;
}

Frustum Camera::GetFrustum() const {
    return Frustum::FromMatrix(ProjectionMatrix() * ViewMatrix());
}

Vector3 Camera::WorldToViewportPoint(Vector3 point) const {
    const Vector3 seen = ViewMatrix().TransformPoint(point);
    const Vector3 projected = ProjectionMatrix().ProjectPoint(seen);
    // The z is the distance ahead, not clip depth. It is negative for a point behind the camera,
    // whose x and y mean nothing on screen, so callers should check it.
    return {(projected.x + 1) / 2, (projected.y + 1) / 2, seen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 point) const {
    return ViewportToScreenPoint(WorldToViewportPoint(point));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 point) const {
    // Solved for x and y at the known depth: inverting the projection loses too much at a scope's narrow angles.
    const Matrix4 projection = ProjectionMatrix();
    const float w = projection(3, 2) * point.z + projection(3, 3);
    // Undoes projected = (scale * x + skew * z + offset) / w for one axis, which assumes that x
    // and y do not mix. With scale 1, w equal to z and no skew or offset, a viewport x of 0.75 at
    // depth 10 gives (0.5 * 10) / 1 = 5.
    const auto solve = [&](int axis) {
        return ((point[axis] * 2 - 1) * w - projection(axis, 2) * point.z - projection(axis, 3)) /
               projection(axis, axis);
    };
    const Vector3 seen{solve(0), solve(1), point.z};
    return _view ? _view->Inverse().TransformPoint(seen) : GetTransform().Position() + GetTransform().Rotation() * seen;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 point) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(point));
}

Vector3 Camera::ScreenToViewportPoint(Vector3 point) const {
    const Rect pixels = PixelRect();
    // For a viewport starting at pixel 960 and 960 wide, pixel 1440 gives 0.5. The lower bound of
    // 1 guards against an empty viewport.
    return {(point.x - pixels.x) / std::max(pixels.width, 1.0F), (point.y - pixels.y) / std::max(pixels.height, 1.0F),
            point.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 point) const {
    return Vector3::From(PixelRect().PointAt(point.XY()), point.z);
}

Ray Camera::ViewportPointToRay(Vector2 point) const {
    const Vector3 start = ViewportToWorldPoint(Vector3::From(point, nearClipPlane));
    // Aiming at the same viewport point on the far plane serves both projections: rays fan out in
    // perspective and run parallel in an orthographic view.
    return {start, ViewportToWorldPoint(Vector3::From(point, farClipPlane)) - start};
}

Ray Camera::ScreenPointToRay(Vector2 point) const {
    return ViewportPointToRay(ScreenToViewportPoint(Vector3::From(point)).XY());
}

void Camera::OnEnable() {
    RenderWorld::Get().cameras.push_back(this);
}
// The list holds plain pointers, so a camera must leave it before it goes.
void Camera::OnDisable() {
    std::erase(RenderWorld::Get().cameras, this);
}

}  // namespace karvex
