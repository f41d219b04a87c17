#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/math/vector.h"

namespace karvex {

/// A one-channel picture that glyphs are packed into, shelf by shelf. Its first corner is solid, so that plain shapes
/// draw in the same batch as text.
class GlyphAtlas {
public:
    static constexpr int Size = 2048;

    GlyphAtlas();

    /// Texture coordinates of a solid texel.
    static constexpr Vector2 SolidUv{2.0f / Size, 2.0f / Size};

    /// Copies a bitmap in and answers where its first texel went; nothing when there is no room left.
    std::optional<glm::ivec2> Add(glm::ivec2 size, const std::uint8_t* rows, int pitch);

    /// Forgets every glyph and starts a new generation.
    void Clear();

    /// Texture coordinates are valid only within the generation that gave them.
    int Generation() const { return _generation; }

    std::span<const std::uint8_t> Pixels() const { return _pixels; }

    /// The rows [first, second) written since the last call.
    std::pair<int, int> TakeChangedRows();

private:
    struct Shelf {
        int top;
        int height;
        int used;
    };

    Shelf* FindShelf(glm::ivec2 paddedSize);

    std::vector<std::uint8_t> _pixels;
    std::vector<Shelf> _shelves;
    std::pair<int, int> _changedRows{0, Size};
    int _generation = 0;
};

}  // namespace karvex
