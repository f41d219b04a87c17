/*
 * Joins a shader with property values, and reads both from content. Describe offers the full set
 * of values plus shorthands that go through the ordinary setters and are left out on writing.
 * GetShader supplies the lit shader when none is set, and the state, defaults and batching tests
 * all go through it. For batching, BatchHash narrows the candidates and BatchesWith decides.
 */
#include "engine/render/material.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "base/ordered_map.h"
#include "engine/scene/global.h"

namespace karvex {
namespace {

const PropertyId MainColorId("_Color");
const PropertyId MainTextureId("_MainTex");

// Built without a shader or values, so GetShader falls back to the lit one.
Global<Material> defaultMaterial;

/// A short way to spell some of a material's properties in content. The field "values" writes and copies them all.
template <class T>
class ShorthandType final : public FieldType {
public:
    using Setter = void (*)(Material&, const T&);

    constexpr explicit ShorthandType(Setter set) : _set(set) {}

    // The value is read into a temporary first, so a failed read leaves the material as it was.
    // The address must come from a Material pointer, as in Describe: Material has two bases, and a
    // cast from void adjusts nothing.
    bool Read(void* material, const JsonValue& json, FieldContext& context) const override {
        T value{};
        if (!FieldTypeOf<T>().Read(&value, json, context)) return false;
        _set(*static_cast<Material*>(material), value);
        return true;
    }
    // Writing gives an empty value and copying does nothing, since the same data already travels
    // in "values".
    JsonValue Write(const void*, FieldContext&) const override { return {}; }
    void Copy(void*, const void*, FieldContext&) const override {}

private:
    Setter _set;
};

using NamedTextures = OrderedMap<std::string, Ref<Texture>>;

constexpr ShorthandType<Color> ColorShorthand([](Material& material, const Color& color) {
    material.SetMainColor(color);
});
constexpr ShorthandType<Ref<Texture>> TextureShorthand([](Material& material, const Ref<Texture>& texture) {
    material.SetMainTexture(texture);
});
constexpr ShorthandType<Vector2> TilingShorthand([](Material& material, const Vector2& scale) {
    material.SetMainTextureScale(scale);
});
constexpr ShorthandType<Vector2> OffsetShorthand([](Material& material, const Vector2& offset) {
    material.SetMainTextureOffset(offset);
});
constexpr ShorthandType<NamedTextures> TexturesShorthand([](Material& material, const NamedTextures& textures) {
    // Sets the textures named here and leaves those already on the material alone.
    for (const auto& [name, texture] : textures) material.SetTexture(name, texture);
});
constexpr ShorthandType<std::vector<std::string>> KeywordsShorthand([](Material& material,
                                                                       const std::vector<std::string>& keywords) {
    // Adds to the keywords that are already on; a shorter list turns none off.
    for (const std::string& keyword : keywords) material.EnableKeyword(keyword);
});

// Reads material slots in their short forms by rewriting the JSON first, then leaves the work to
// the ordinary list type. A single item becomes a list of one, and "#ff0000" becomes {"color":
// "#ff0000"}, which the colour shorthand understands. Writing and copying use the plain list form.
class SlotsType final : public FieldType {
public:
    bool Read(void* slots, const JsonValue& json, FieldContext& context) const override {
        JsonValue list = JsonValue::Array();
        for (const JsonValue& item : json.IsArray() ? json.Items() : std::vector{json}) {
            list.Append(item.AsString().starts_with('#') ? JsonValue::Object({{"color", item}}) : item);
        }
        return List().Read(slots, list, context);
    }
    JsonValue Write(const void* slots, FieldContext& context) const override { return List().Write(slots, context); }
    void Copy(void* target, const void* source, FieldContext& context) const override {
        List().Copy(target, source, context);
    }

private:
    static const FieldType& List() { return FieldTypeOf<std::vector<Ref<Material>>>(); }
};

// Looks one way: each entry of `other` must be matched in `material`, but extra entries in
// `material` go unnoticed. BatchesWith therefore calls it in both directions.
bool HasAllButColorOf(const Material& material, const Material& other) {
    return std::ranges::all_of(other.Entries(), [&](const PropertyBlock::Entry& entry) {
        const PropertyBlock::Value* value = material.Find(entry.id);
        return entry.id == MainColorId || (value && *value == entry.value);
    });
}

}  // namespace

KARVEX_ASSET(Material);

Ref<Material> Material::Create(std::string_view shaderName) {
    const Ref<Material> material = CreateAsset<Material>(Shader::Find(shaderName));
    material->SetName(std::string(shaderName));
    return material;
}

Material& Material::Default() {
    return *defaultMaterial;
}

Field& Material::DescribeSlots(Fields& fields, std::string_view name, std::vector<Ref<Material>>& slots) {
    static constexpr SlotsType type;
    return fields.Add(name, &slots, type);
}

void Material::Describe(Fields& fields) {
    fields("shader", _shader);
    fields("values", static_cast<PropertyBlock&>(*this));
    fields.Add("color", this, ColorShorthand).NotWritten();
    fields.Add("texture", this, TextureShorthand).NotWritten();
    fields.Add("tiling", this, TilingShorthand).NotWritten();
    fields.Add("offset", this, OffsetShorthand).NotWritten();
    fields.Add("textures", this, TexturesShorthand).NotWritten();
    fields.Add("keywords", this, KeywordsShorthand).NotWritten();
    state.Describe(fields);
}

Shader& Material::GetShader() const {
    return _shader ? *_shader : Shader::Lit();
}

// The values stay, so those set for the old shader remain in the block under their names.
void Material::SetShader(Ref<Shader> shader) {
    _shader = shader;
    MarkChanged();
}

void Material::CopyPropertiesFrom(const Material& source) {
    // Clear would empty the source before it could be read.
    if (&source == this) return;
    Clear();
    for (const auto& [id, value] : source.Entries()) Set(id, value);
    for (const PropertyId keyword : source.Keywords()) EnableKeyword(keyword);
    state = source.state;
}

// White leaves vertex and texture colours unchanged when multiplied, so a material without the
// property counts as untinted.
Color Material::MainColor() const {
    return HasProperty(MainColorId) ? GetColor(MainColorId) : Color::White;
}
void Material::SetMainColor(Color color) {
    SetColor(MainColorId, color);
}
Ref<Texture> Material::MainTexture() const {
    return GetTexture(MainTextureId);
}
void Material::SetMainTexture(Ref<Texture> texture) {
    SetTexture(MainTextureId, std::move(texture));
}
Vector2 Material::MainTextureOffset() const {
    return GetTextureOffset(MainTextureId);
}
void Material::SetMainTextureOffset(Vector2 offset) {
    SetTextureOffset(MainTextureId, offset);
}
Vector2 Material::MainTextureScale() const {
    return GetTextureScale(MainTextureId);
}
void Material::SetMainTextureScale(Vector2 scale) {
    SetTextureScale(MainTextureId, scale);
}

// Merging moves the main colour into vertex colours, whose channels are bytes. A channel above 1,
// as in a bright glow of 2.5, would not fit there, so such a material is drawn by itself.
bool Material::IsBatchable() const {
    const Color color = MainColor();
    return GetShader().HasTag("Batchable") && std::max({color.r, color.g, color.b, color.a}) <= 1;
}

// The state is compared after the shader's own state has been filled in, so an explicit choice
// equal to the shader's matches one left open.
bool Material::BatchesWith(const Material& other) const {
    return this == &other ||
           (&GetShader() == &other.GetShader() && State() == other.State() && Keywords() == other.Keywords() &&
            HasAllButColorOf(*this, other) && HasAllButColorOf(other, *this));
}

// Must give equal results wherever BatchesWith holds, so whatever that ignores has to be skipped
// here too. Keywords and state are not hashed: an equal hash is a hint, and BatchesWith still has
// to confirm it.
std::size_t Material::BatchHash() const {
    std::size_t hash = std::hash<const void*>()(&GetShader());
    const Shader& shader = GetShader();
    for (const auto& [id, value] : Entries()) {
        const Value* usual = shader.Properties().Find(id);
        // A value set to the shader's default hashes like one that was not set.
        if (id == MainColorId || (usual && *usual == value)) continue;
        if (const auto* texture = std::get_if<Ref<Texture>>(&value))
            hash = hash * 31 + std::hash<Ref<Texture>>()(*texture);
        // Unequal factors tell swapped components apart: (1, 0, 0, 0) gives 1 and (0, 1, 0, 0)
        // gives 3.
        if (const auto* vector = std::get_if<Vector4>(&value))
            hash = hash * 31 + std::hash<float>()(Vector4::Dot(*vector, {1, 3, 7, 17}));
    }
    return hash;
}

}  // namespace karvex
