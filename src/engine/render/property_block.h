#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/ref.h"
#include "engine/math/color.h"
#include "engine/math/matrix.h"

namespace karvex {

class Texture;

/// The name of a shader value or keyword, as a number. Made from text by a look-up: keep one for use in every frame.
class PropertyId {
public:
    PropertyId(const char* name) : PropertyId(std::string_view(name)) {}
    PropertyId(const std::string& name) : PropertyId(std::string_view(name)) {}
    PropertyId(std::string_view name);

    const std::string& Name() const;
    /// Where a texture of this name keeps its scale and offset: "<name>_ST".
    PropertyId Placement() const;
    int Index() const { return _index; }

    auto operator<=>(const PropertyId&) const = default;

private:
    int _index;
};

/// Named shader values and keywords. What is not set reads as zero, an empty texture or the identity.
class PropertyBlock {
public:
    /// Numbers and colours are vectors too.
    using Value = std::variant<Vector4, Matrix4, Ref<Texture>>;

    struct Entry {
        PropertyId id;
        Value value;

        bool operator==(const Entry&) const = default;
    };

    void SetFloat(PropertyId id, float value);
    void SetColor(PropertyId id, Color value);
    void SetVector(PropertyId id, Vector4 value);
    void SetMatrix(PropertyId id, const Matrix4& value);
    void SetTexture(PropertyId id, Ref<Texture> texture);
    void SetTextureScale(PropertyId id, Vector2 scale);
    void SetTextureOffset(PropertyId id, Vector2 offset);

    float GetFloat(PropertyId id) const;
    Color GetColor(PropertyId id) const;
    Vector4 GetVector(PropertyId id) const;
    Matrix4 GetMatrix(PropertyId id) const;
    Ref<Texture> GetTexture(PropertyId id) const;
    Vector2 GetTextureScale(PropertyId id) const;
    Vector2 GetTextureOffset(PropertyId id) const;
    bool HasProperty(PropertyId id) const { return Find(id) != nullptr; }

    void SetKeyword(PropertyId keyword, bool enabled);
    void EnableKeyword(PropertyId keyword) { SetKeyword(keyword, true); }
    void DisableKeyword(PropertyId keyword) { SetKeyword(keyword, false); }
    bool IsKeywordEnabled(PropertyId keyword) const;

    void Set(PropertyId id, const Value& value);
    /// Its own value, else its default; null without either.
    const Value* Find(PropertyId id) const;
    /// Its own values, ordered by id.
    const std::vector<Entry>& Entries() const { return _entries; }
    const std::vector<PropertyId>& Keywords() const { return _keywords; }
    bool IsEmpty() const { return _entries.empty() && _keywords.empty(); }
    void Clear();
    /// Differs after every change.
    unsigned Revision() const { return _revision; }

    PropertyBlock() = default;
    PropertyBlock(const PropertyBlock&) = default;
    PropertyBlock& operator=(const PropertyBlock&) = default;
    virtual ~PropertyBlock() = default;

protected:
    void MarkChanged() { ++_revision; }

private:
    virtual const PropertyBlock* Defaults() const { return nullptr; }
    Vector4 TexturePlacement(PropertyId id) const;

    std::vector<Entry> _entries;
    std::vector<PropertyId> _keywords;
    unsigned _revision = 0;
};

/// In content: {"_Speed": 2, "_TintColor": "#ff8800", "_Box": [1, 2, 3]}; `null` is a texture slot with no texture,
/// which a shader declares so that its materials are known to take that texture.
KARVEX_FIELD_TYPE(PropertyBlock);

}  // namespace karvex
