#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/render/command_buffer.h"
#include "engine/render/light.h"
#include "engine/scene/global.h"
#include "engine/scene/layers.h"

namespace karvex {
class Camera;
}

namespace karvex::graphics {

/// A box whose forward axis lies along a light. `scale` is half its size. Both probes name it, so it stands beside
/// them, and each aliases it.
struct Transformation {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

/// The scratch of one kind of probe's box fitting: the corners and their distances along an axis.
struct BoxFitScratch {
    std::array<Vector3, 8> verts;
    std::array<float, 8> distances{};
};

/// Bakes, when enabled, the sun's shadows of the rigid meshes inside its unit cube, and hands them to every shader.
class ShadowProbe : public Component {
public:
    using Transformation = graphics::Transformation;

    /// Nothing reads these two.
    static bool shadowProbesEnabled() { return true; }
    static int shadowMaskResolution() { return 512; }

    /// The box along `direction` around the unit cube that `targetBox` places. It works in the probes' shared
    /// scratch, so one fit must end before the next begins.
    static Transformation GetBestFitDirectionAlignedBox(const Matrix4& targetBox, Vector3 direction);

    void Describe(Fields& fields) override;

    void BakeShadowMap();
    void UpdateShadowProbe() { BakeShadowMap(); }
    void SetSun(Ref<Light> sun) { _sun = sun; }
    /// Runs the buffer now.
    void RenderShadowPass(const CommandBuffer& buffer) const;

    float Bias() const { return _bias; }
    void SetBias(float bias) { _bias = bias; }
    float NormalBias() const { return _normalBias; }
    void SetNormalBias(float bias) { _normalBias = bias; }
    /// The map's side is two to this power; kept within 3 to 12.
    int Resolution() const;
    void SetResolution(int resolution);

private:
    void OnEnable() override;
    void OnDisable() override;

    /// Registers the three steps of the bake, which bakes at once.
    void EnableShadowProbes();
    /// Unregisters them and lets the map go.
    void DisableShadowProbe();
    void PrepareShadowBuffer(const std::string& tag, CommandBuffer& buffer);
    void LoadShadowBuffer(const std::string& tag, CommandBuffer& buffer);
    void RenderShadowBuffer(const std::string& tag, CommandBuffer& buffer);
    /// Points the buffer at the map from the light, with what the caster pass reads, and clears the depths.
    void PrepareBuffer(const Matrix4& view, const Matrix4& projection, float bias, float normalBias,
                       CommandBuffer& buffer, RenderTexture& shadowMap) const;
    /// Draws the caster pass of every mesh on those layers. It culls by layer alone: the matrix is not read.
    void CollectPassOneShot(const Matrix4& cullingMatrix, LayerMask cullingMask, CommandBuffer& buffer) const;
    void UpdateShadowMap();
    void UpdateShadowProjection();

    static Global<BoxFitScratch> scratch;
    /// Edge j of the box joins corner j and this corner; corners are numbered by bits, 1 for +x, 2 for +y, 4 for +z.
    static constexpr int edgePairVert[] = {1, 3, 0, 7, 5, 1};

    Ref<Light> _sun;
    LayerMask _cullingMask;
    float _bias = -0.08F;
    float _normalBias = -0.16F;
    int _resolution = 10;
    std::string _shadowProbePassName = "ShadowProbe";

    std::unique_ptr<RenderTexture> _shadowMap;
    Transformation _lightFrustum;
    Matrix4 _shadowCameraProjection;
    Matrix4 _shadowCameraView;
    /// The box's half width and height, 0 and 1: the orthographic parameters of the bake's view.
    Vector4 _orthoParams;
    /// What the caster pass reads of the projection: -1, the near and far planes, and one over the far.
    Vector4 _projectionParams;
};

/// The older probe: bakes only when told to, through a camera, into eight bits of depth. Our scenes carry the newer
/// probe, which bakes as it is enabled; this one stays for scenes made with it.
class LegacyShadowProbe : public Component {
public:
    using Transformation = graphics::Transformation;

    /// Nothing reads it.
    static bool shadowProbesEnabled() { return true; }

    /// The newer probe's fitting, in this kind's own scratch.
    static Transformation GetBestFitDirectionAlignedBox(const Matrix4& targetBox, Vector3 direction);

    void Describe(Fields& fields) override;

    void BakeShadowMap();
    /// A new, disabled camera on the box's face that is nearest to the light.
    Camera& GetShadowCamera() const;
    void UpdateShadowProjection();
    void UploadShadowParams() const;
    void EnableShadowProbe();
    void DisableShadowProbe();
    void SetSun(Ref<Light> sun) { _sun = sun; }

private:
    void OnEnable() override { EnableShadowProbe(); }
    void OnDisable() override { DisableShadowProbe(); }

    static Global<BoxFitScratch> scratch;
    static constexpr int edgePairVert[] = {1, 3, 0, 7, 5, 1};

    Ref<Light> _sun;
    LayerMask _cullingMask;
    /// Pixels along the map's longer side.
    int _resolution = 512;
    float _bias = -0.08F;
    float _smoothness = 0.16F;

    std::unique_ptr<RenderTexture> _shadowMap;
    Ref<Shader> _bakeShader;
    Transformation _lightFrustum;
    Matrix4 _cameraProjection;
    Matrix4 _cameraView;
    /// The middle of the box's face nearest the light.
    Vector3 _cameraPosition;
    Quaternion _cameraRotation;
    Vector3 _cameraScale;
    float _aspectRatioRaw = 1;
    float _depth = 0;
    float _inverseDepth = 0;
    int _height = 1;
    int _width = 1;
};

}  // namespace karvex::graphics
