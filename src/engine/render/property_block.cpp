/*
 * Keeps shader values and keywords in two vectors sorted by property number, and gives each name
 * its number through one shared table. The value setters all end in Set, which raises the revision
 * only when something differs. The getters go through Find, which tries the block's own entries,
 * then the block from Defaults, after which a fixed fallback applies. A texture's scale and offset
 * share one vector under a second name. The two JSON functions connect blocks to content files.
 */
#include "engine/render/property_block.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "base/fields.h"
#include "engine/render/texture.h"

namespace karvex {
namespace {

/// Only ever grows, so that ids can be constants.
struct PropertyNames {
    // The keys of `indices` are views into these strings. A deque never moves its elements when it
    // grows at the end; a vector would, and the views to short strings would dangle.
    std::deque<std::string> names;
    std::unordered_map<std::string_view, int> indices;
};

PropertyNames& Names() {
    static PropertyNames names;
    return names;
}

// `get_if` gives null both for a null pointer and for another alternative, so a missing value and
// one of the wrong kind both yield the fallback: GetFloat on a texture gives 0.
template <class T>
T ValueOr(const PropertyBlock::Value* value, T fallback) {
    const T* found = std::get_if<T>(value);
    return found ? *found : fallback;
}

bool ReadBlock(PropertyBlock& block, const JsonValue& json) {
    if (!json.IsObject()) return false;
    // The block is not cleared first, so values under names that the JSON lacks stay.
    for (const auto& [name, value] : json.Members()) {
        if (value.IsNull()) {
            // Null still makes an entry, so HasProperty finds the name although the texture is
            // empty.
            block.SetTexture(name, {});
        } else if (value.IsNumber()) {
            block.SetFloat(name, value.AsFloat());
        } else if (Color color; value.IsString() && ReadJson(value, color)) {
            // Only strings are tried as colours; a list such as [1, 2, 3] goes on to the vector
            // branch.
            block.SetColor(name, color);
        } else if (Vector4 vector; ReadJson(value, vector)) {
            block.SetVector(name, vector);
        } else {
            // Members read before the bad one have already been set.
            return false;
        }
    }
    return true;
}

JsonValue WriteBlock(const PropertyBlock& block) {
    JsonValue json = JsonValue::Object();
    for (const auto& [id, value] : block.Entries()) {
        // Numbers and colours were stored as vectors and are written as such; matrices and
        // textures are left out.
        if (const auto* vector = std::get_if<Vector4>(&value)) json.Set(id.Name(), ToJson(*vector));
    }
    return json;
}

}  // namespace

PropertyId::PropertyId(std::string_view name) {
    PropertyNames& table = Names();
    if (const auto found = table.indices.find(name); found != table.indices.end()) {
        _index = found->second;
        return;
    }
    // Taken before the string is appended, so it is that string's position. Numbers follow the
    // order of first use and can differ between runs.
    _index = static_cast<int>(table.names.size());
    // The key must view the stored string, not `name`, whose text may end with the caller.
    table.indices.emplace(table.names.emplace_back(name), _index);
}

const std::string& PropertyId::Name() const {
    return Names().names[_index];
}
PropertyId PropertyId::Placement() const {
    return Name() + "_ST";
}

void PropertyBlock::SetFloat(PropertyId id, float value) {
    Set(id, Vector4{value});
}
void PropertyBlock::SetColor(PropertyId id, Color value) {
    Set(id, Vector4{value.r, value.g, value.b, value.a});
}
void PropertyBlock::SetVector(PropertyId id, Vector4 value) {
    Set(id, value);
}
void PropertyBlock::SetMatrix(PropertyId id, const Matrix4& value) {
    Set(id, value);
}
void PropertyBlock::SetTexture(PropertyId id, Ref<Texture> texture) {
    Set(id, texture);
}

void PropertyBlock::SetTextureScale(PropertyId id, Vector2 scale) {
    // The offset may come from the defaults and then becomes this block's own. With nothing set, a
    // scale of (2, 3) stores (2, 3, 0, 0).
    const Vector2 offset = GetTextureOffset(id);
    SetVector(id.Placement(), {scale.x, scale.y, offset.x, offset.y});
}

void PropertyBlock::SetTextureOffset(PropertyId id, Vector2 offset) {
    const Vector2 scale = GetTextureScale(id);
    SetVector(id.Placement(), {scale.x, scale.y, offset.x, offset.y});
}

float PropertyBlock::GetFloat(PropertyId id) const {
    return GetVector(id).x;
}

Color PropertyBlock::GetColor(PropertyId id) const {
    const Vector4 value = GetVector(id);
    return {value.x, value.y, value.z, value.w};
}

Vector4 PropertyBlock::GetVector(PropertyId id) const {
    return ValueOr(Find(id), Vector4::Zero);
}
Matrix4 PropertyBlock::GetMatrix(PropertyId id) const {
    return ValueOr(Find(id), Matrix4::Identity);
}
Ref<Texture> PropertyBlock::GetTexture(PropertyId id) const {
    return ValueOr(Find(id), Ref<Texture>());
}
Vector2 PropertyBlock::GetTextureScale(PropertyId id) const {
    return TexturePlacement(id).XYZ().XY();
}

Vector2 PropertyBlock::GetTextureOffset(PropertyId id) const {
    const Vector4 placement = TexturePlacement(id);
    return {placement.z, placement.w};
}

Vector4 PropertyBlock::TexturePlacement(PropertyId id) const {
    return ValueOr(Find(id.Placement()), Vector4{1, 1, 0, 0});
}

void PropertyBlock::SetKeyword(PropertyId keyword, bool enabled) {
    // Leaving early keeps the revision as it is and keeps a keyword from being inserted twice.
    if (enabled == IsKeywordEnabled(keyword)) return;
    if (enabled) {
        _keywords.insert(std::ranges::lower_bound(_keywords, keyword), keyword);
    } else {
        std::erase(_keywords, keyword);
    }
    MarkChanged();
}

bool PropertyBlock::IsKeywordEnabled(PropertyId keyword) const {
    return std::ranges::binary_search(_keywords, keyword);
}

void PropertyBlock::Set(PropertyId id, const Value& value) {
    // Finds the entry with this id or the place where it belongs: with ids 3 and 7, a new 5 goes
    // in before 7.
    const auto place = std::ranges::lower_bound(_entries, id, {}, &Entry::id);
    if (place == _entries.end() || place->id != id) {
        _entries.insert(place, {id, value});
    } else if (place->value == value) {
        return;
    } else {
        place->value = value;
    }
    MarkChanged();
}

// An own entry hides the default even when it holds an empty texture. The defaults are asked
// through their own Find, so they can have defaults in turn.
const PropertyBlock::Value* PropertyBlock::Find(PropertyId id) const {
    for (const Entry& entry : _entries) {
        if (entry.id == id) return &entry.value;
    }
    const PropertyBlock* defaults = Defaults();
    return defaults ? defaults->Find(id) : nullptr;
}

void PropertyBlock::Clear() {
    _entries.clear();
    _keywords.clear();
    MarkChanged();
}

const FieldType& FieldTraits<PropertyBlock>::Type() {
    static constexpr ValueFieldType<PropertyBlock> type(&ReadBlock, &WriteBlock);
    return type;
}

}  // namespace karvex
