#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/math/matrix.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"

namespace karvex {

class Material;
class RenderTexture;
class Shader;

/// What a camera draws over: the sky, its background colour, the picture so far, or that picture with its depths.
KARVEX_ENUM(ClearMode, Sky, Color, Depth, Nothing);

/// A view along its object's forward axis. Enabled cameras draw each frame in order of depth, widgets after them.
/// Screen points are pixels and viewport points 0..1, from the bottom left; their z is the distance ahead.
class Camera : public Component {
public:
    /// The first enabled camera tagged "MainCamera".
    static Ref<Camera> Main();
    /// The enabled cameras, by depth.
    static std::vector<Ref<Camera>> All();
    /// Raised before any camera draws, on request too.
    static Signal<Camera&>& BeforeAnyDraws();

    void Describe(Fields& fields) override;
    /// Takes every setting, and the pose.
    void CopyFrom(const Camera& other);
    /// Draws now, enabled or not. Does nothing without a GL context.
    void Render();
    /// The same with one shader for all: for everything when the tag is empty, else for shaders with that tag only.
    void RenderWithShader(Shader& shader, std::string tag = {});

    /// The viewport in pixels of its target.
    Rect PixelRect() const;
    int PixelWidth() const { return static_cast<int>(PixelRect().width); }
    int PixelHeight() const { return static_cast<int>(PixelRect().height); }
    /// Width over height: that of the viewport, unless set.
    float Aspect() const;
    void SetAspect(float aspect) { _aspect = aspect; }
    void ResetAspect() { _aspect.reset(); }

    /// To a space with X right, Y up and Z ahead.
    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix() const;
    /// An empty value goes back to the one that follows from the pose and the settings.
    void SetViewMatrix(std::optional<Matrix4> matrix) { _view = matrix; }
    void SetProjectionMatrix(std::optional<Matrix4> matrix) { _projection = matrix; }
    /// Its projection with the near plane replaced by a plane in view space, whose normal points to what is kept.
    Matrix4 ObliqueProjection(Vector4 clipPlane) const;
    Frustum GetFrustum() const;

    Vector3 WorldToViewportPoint(Vector3 point) const;
    Vector3 WorldToScreenPoint(Vector3 point) const;
    Vector3 ViewportToWorldPoint(Vector3 point) const;
    Vector3 ScreenToWorldPoint(Vector3 point) const;
    Vector3 ScreenToViewportPoint(Vector3 point) const;
    Vector3 ViewportToScreenPoint(Vector3 point) const;
    /// Rays start on the near plane.
    Ray ViewportPointToRay(Vector2 point) const;
    Ray ScreenPointToRay(Vector2 point) const;

    /// Vertical, in degrees.
    float fieldOfView = 60;
    bool orthographic = false;
    /// Half the height of an orthographic view.
    float orthographicSize = 5;
    float nearClipPlane = 0.3F;
    float farClipPlane = 1000;
    float depth = 0;
    ClearMode clearMode = ClearMode::Sky;
    Color backgroundColor = Color::Black;
    LayerMask cullingMask = LayerMask::Everything();
    /// In fractions of its target.
    Rect viewport{0, 0, 1, 1};
    /// The screen when empty.
    Ref<RenderTexture> targetTexture;

    /// Whether the sun's shadows are drawn for it. They never are for a camera that keeps the picture so far.
    bool renderShadows = true;
    /// Draws among the widgets, each renderer at its sorting order, instead of before them all.
    bool sortsWithWidgets = false;
    /// An overlay keeps the picture so far, and draws right after the camera whose stack lists it.
    bool isOverlay = false;
    std::vector<Ref<Camera>> overlayStack;

    /// See `RenderWithShader`.
    Ref<Shader> replacementShader;
    std::string replacementTag;
    /// When set, everything is drawn with this material.
    Ref<Material> overrideMaterial;

private:
    void OnEnable() override;
    void OnDisable() override;

    std::optional<float> _aspect;
    std::optional<Matrix4> _view;
    std::optional<Matrix4> _projection;
};

/// Reworks the picture of the camera beside it while enabled. Several run in component order.
class PostEffect : public Component {
public:
    /// Must fill `destination`, usually by `Graphics::Blit`.
    virtual void OnRenderImage(RenderTexture& source, RenderTexture& destination) = 0;
    /// The camera draws at its resolution divided by this.
    virtual int Downscale() const { return 1; }
};

}  // namespace karvex
