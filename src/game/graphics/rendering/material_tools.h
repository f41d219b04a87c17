#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/renderer.h"

namespace karvex::graphics {

/// Overrides a shared material's shader and values from its start until it is destroyed.
class MaterialChanger : public Component {
public:
    struct FindGroup {
        std::string ObjectName;
        std::string MaterialName;

        void Describe(Fields& fields);
        bool IsValid() const { return !ObjectName.empty() && !MaterialName.empty(); }
    };

    struct ColorParameter {
        std::string param;
        Color color;

        void Describe(Fields& fields);
    };

    struct FloatParameter {
        std::string param;
        float value = 0;

        void Describe(Fields& fields);
    };

    struct VectorParameter {
        std::string param;
        Vector4 value;

        void Describe(Fields& fields);
    };

    struct TextureParameter {
        std::string param;
        Ref<Texture> texture;
        Vector2 offset;
        Vector2 tiling = Vector2::One;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;

    void Apply();
    void Reset();

private:
    void OnStart() override { Apply(); }
    void OnDestroy() override;
    void FindTarget();

    Ref<Material> _targetMaterial;
    FindGroup _findMaterial;
    bool _resetOnDestroy = true;
    /// None keeps the material's own.
    Ref<Shader> _shader;
    std::vector<ColorParameter> _colorParameters;
    std::vector<FloatParameter> _floatParameters;
    std::vector<VectorParameter> _vectorParameters;
    std::vector<TextureParameter> _textureParameters;
    /// What the material had before `Apply`, one per override in the same order.
    Ref<Shader> _originalShader;
    std::vector<ColorParameter> _originalColorParameters;
    std::vector<FloatParameter> _originalFloatParameters;
    std::vector<VectorParameter> _originalVectorParameters;
    std::vector<TextureParameter> _originalTextureParameters;
    /// `Apply` has recorded the originals.
    bool _recorded = false;
};

/// Lists the renderers of a piece of scenery that have baked light.
class LightmapToTemplate : public Component {
public:
    struct RendererInfo {
        Ref<Renderer> renderer;
        int lightmapIndex = -1;
        Vector4 lightmapOffsetScale{1, 1, 0, 0};

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;
    const std::vector<RendererInfo>& RendererInfos() const { return _rendererInfo; }

private:
    std::vector<RendererInfo> _rendererInfo;
};

/// Turns scenery's materials, matched by name, into others: a night version of a city, say.
class MaterialReplacer : public Component {
public:
    struct MaterialData {
        Ref<Material> targetMaterial;
        Ref<Material> materialReplacer;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;

    /// Changes the materials in place, and puts them back as they were when this goes: a city's materials are its
    /// model's, which outlives the mission and shows in the next one.
    void ReplaceSceneMaterialData(const std::vector<Ref<LightmapToTemplate>>& holders);
    /// -1 when no row names it.
    int GetReplaceMaterialIndex(const Material& material) const;

private:
    struct Original {
        Ref<Material> material;
        /// A copy of it as it was before its first replacement.
        Ref<Material> before;
    };

    void OnDestroy() override;
    void Replace(Material& material);

    std::vector<MaterialData> _materialReplaceList;
    std::vector<Original> _originals;
};

/// Gives materials textures by resource name when it starts. Our materials name their textures themselves, so no scene
/// of ours carries one.
class SoftLinkTexture : public Component {
public:
    struct Link {
        Ref<Material> material;
        std::string shaderParam;
        std::string textureName;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;

private:
    void OnStart() override;

    std::vector<Link> _softLinks;
};

/// For development: when it starts, writes down the materials in the open scenes that have no usable shader. A tester
/// drops it into a scene by hand; no scene of ours carries it.
class MaterialListHelper : public Component {
public:
    static bool hasInvalidShader(const Material& material);
    /// In the data folder. Logs the outcome.
    static void WriteTextToFile(const std::string& fileName, std::string_view content);

private:
    void OnStart() override;
};

}  // namespace karvex::graphics
