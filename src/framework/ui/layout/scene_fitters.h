#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "base/enum.h"
#include "engine/math/geometry.h"
#include "engine/scene/scene_object.h"

namespace karvex {
class Camera;
class Image;
class Panel;
class Renderer;
class RectTransform;
}  // namespace karvex

namespace karvex::ui {

/// Keeps a widget over an object of the world.
class UIFollowTransform : public Component {
public:
    /// Whether it follows in the frame's update or in the late pass after all of them.
    KARVEX_ENUM(UpdateModeType, Update, LateUpdate);

    void Describe(Fields& fields) override;

    void SetTarget(const Ref<Transform>& target) { _target = target; }
    void SetCamera(const Ref<Camera>& camera) { _camera = camera; }
    /// Without a camera it stays on the target's last point on the screen.
    void Follow();

private:
    void OnUpdate() override;
    void OnLateUpdate() override;

    Ref<Camera> _camera;
    Ref<Transform> _target;
    Vector2 _offset;
    UpdateModeType _updateMode = UpdateModeType::Update;
    std::optional<Vector3> _targetScreenPointPosition;
};

/// Moves each child so that the middle of its meshes lies at this object, along chosen axes, every frame.
class ChildCentralizer : public Component {
public:
    void Describe(Fields& fields) override;
    /// Puts the child back at this object, then moves it by the middle of its meshes along the chosen axes.
    void Centralize(Transform& go) const;
    /// The box around the child's recorded meshes in the world; a box of no size at the child without any.
    Bounds GetEncapsulatingBounds(const Transform& go) const;
    /// Records, for each direct child, the meshes of its active objects.
    void CacheMeshRenderers();

private:
    void OnCreate() override;
    void OnUpdate() override;

    Vector3 _displaceableAxes{0, 1, 0};
    std::vector<std::pair<Transform*, std::vector<Ref<Renderer>>>> _renderersPerGo;
    /// The children that the record was made for, in order.
    std::vector<Transform*> _cachedChildren;
};

/// Places a flat mesh that lies in its x-z plane at the far end of a camera's view, and scales it to fill that view.
/// Whoever places it turns it to face the camera, usually by holding it under the camera.
class FullScreen3dBackgroundSetter : public Component {
public:
    void Describe(Fields& fields) override;

    const Ref<Camera>& Cam() const { return _cam; }
    void SetCam(const Ref<Camera>& camera) { _cam = camera; }
    /// Fits it to the camera now, and records the camera's view that it was fitted to.
    void SetAspect();
    /// Gives it that scale in the world, whatever its parents' scales: x and z in units of its mesh's size.
    void SetGlobalScale(float x, float y, float z);
    /// Whether the screen's size has changed since it was last stored.
    bool ScreenMoved() const;
    /// Whether the camera has moved since its place was last stored, or has changed its view since the last fit.
    bool CameraMoved() const;
    /// Store the screen's size and the camera's place, which the two tests compare with.
    void GetResolution();
    void GetCamPos();

private:
    void OnUpdate() override;

    Ref<Camera> _cam;
    float _width = 1;
    float _height = 1;
    /// The screen's size, and the camera's place and view, at the last fit.
    Vector2 _res;
    Vector3 _camPos;
    float _fittedAspect = 0;
    float _fittedFieldOfView = 0;
};

/// Scales a unit quad so that it fills an orthographic camera's view.
class QuadScreenResizer : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override;

    Ref<Camera> _targetCamera;
    float _quadHeight = 0;
    float _quadWidth = 0;
};

/// Keeps two emitters where a clipping panel's bottom edge crosses a frame's outline.
class FrameParticleAnimator : public Component {
public:
    void Describe(Fields& fields) override;

    /// Where two lines, each a point and a direction, meet; false, with the origin, when they are parallel or share
    /// no plane.
    static bool LineLineIntersection(Vector3& intersection, Vector3 linePoint1, Vector3 lineVec1, Vector3 linePoint2,
                                     Vector3 lineVec2);
    /// Whether the point lies on the segment, within 0.002 units.
    static bool PointIsInLine(Vector3 point, Vector3 lineStart, Vector3 lineEnd);

private:
    void OnUpdate() override;

    Ref<Transform> _particleUp;
    Ref<Transform> _particleDown;
    /// The clipping panel whose lower edge cuts the frame.
    Ref<Panel> _panelMask;
    /// The frame's sprite, whose outline is cut.
    Ref<Image> _frame;
};

/// Names where a character's model holds its weapons.
class AvatarDescription : public Component {
public:
    void Describe(Fields& fields) override;

    const Ref<Transform>& WeaponSlot() const { return _weaponSlot; }
    const Ref<Transform>& PistolSlot() const { return _pistolSlot; }

private:
    Ref<Transform> _weaponSlot;
    Ref<Transform> _pistolSlot;
};

}  // namespace karvex::ui
