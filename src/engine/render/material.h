#pragma once

#include <string_view>
#include <vector>

#include "engine/content/asset.h"
#include "engine/render/property_block.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace karvex {

/// A shader with its values. Those that it leaves unset read as the shader's defaults.
class Material : public Asset, public PropertyBlock {
public:
    /// With the lit shader.
    Material() = default;
    explicit Material(Shader& shader) : _shader(&shader) {}

    /// A new asset, which lives until it is passed to `Destroy`.
    static Ref<Material> Create(std::string_view shaderName);
    /// White and lit: what a renderer without a material draws with.
    static Material& Default();

    /// Lists a field that takes one material or a list of them, where "#rrggbb" stands for a lit one of that colour.
    static Field& DescribeSlots(Fields& fields, std::string_view name, std::vector<Ref<Material>>& slots);

    void Describe(Fields& fields) override;

    Shader& GetShader() const;
    void SetShader(Ref<Shader> shader);
    /// Takes its values, keywords and state, but not its shader.
    void CopyPropertiesFrom(const Material& source);

    // "_Color" and "_MainTex".
    Color MainColor() const;
    void SetMainColor(Color color);
    Ref<Texture> MainTexture() const;
    void SetMainTexture(Ref<Texture> texture);
    Vector2 MainTextureOffset() const;
    void SetMainTextureOffset(Vector2 offset);
    Vector2 MainTextureScale() const;
    void SetMainTextureScale(Vector2 scale);

    RenderState State() const { return state.Over(GetShader().State()); }

    /// Whether meshes with this material can be merged in world space, its main colour going into their vertices.
    bool IsBatchable() const;
    /// Equal in all but the main colour. Such materials have the same `BatchHash`.
    bool BatchesWith(const Material& other) const;
    std::size_t BatchHash() const;

    RenderStateChoices state;

private:
    const PropertyBlock* Defaults() const override { return &GetShader().Properties(); }

    Ref<Shader> _shader;
};

}  // namespace karvex
