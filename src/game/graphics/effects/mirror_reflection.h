#pragma once

#include <memory>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/property_block.h"
#include "engine/render/texture.h"
#include "engine/scene/global.h"
#include "engine/scene/transform.h"
#include "game/graphics/quality/karvex_quality_settings.h"

namespace karvex::graphics {

/// Gives its renderer's materials a camera's view mirrored in a plane, as "_ReflectionTex", on tiers that allow it.
class MirrorReflection : public Component {
public:
    struct PlanarReflectionSettings {
        float clipPlaneOffset = 0.07F;
        LayerMask reflectLayers = LayerMask::Everything();

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;

    Ref<Camera> targetCamera;

private:
    class PlanarReflectionSettingData;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void ApplyMirrorQuality(const KarvexQualitySettings::QualityChange& change);
    void ExecutePlanarReflections();
    Camera& UpdateReflectionCamera();
    /// Made at the first reflection, the size of the mirrored camera's picture, and kept.
    RenderTexture& PlanarReflectionTexture();
    /// The plane through that point, in the reflection camera's view space, facing the side the sign gives.
    static Vector4 CameraSpacePlane(const Matrix4& view, Vector3 point, Vector3 normal, float sideSign,
                                    float clipPlaneOffset);
    void Publish(Texture& texture);

    /// One for every mirror and the whole run; made again at the next reflection after a mirror is destroyed.
    static Global<Ref<Camera>> _reflectionCamera;

    PlanarReflectionSettings _settings;
    /// Its position and up direction give the plane; the level plane through the origin without one.
    Ref<Transform> _target;
    float _planeOffset = 0;
    /// Set on enabling. Held weakly: when everything is torn down the settings may go before the mirror, so disabling
    /// checks.
    Ref<KarvexQualitySettings> _quality;
    std::unique_ptr<RenderTexture> _reflectionTexture;
    /// Its renderer's shared materials, taken when it is disabled, which then show plain white.
    std::vector<Ref<Material>> _targetMaterials;
    PropertyId _planarReflectionTextureId{"_ReflectionTex"};
};

}  // namespace karvex::graphics
