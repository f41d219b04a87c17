/*
 * Packs one-byte bitmaps into a square image along horizontal shelves. Add takes a place from
 * FindShelf, copies the rows there and widens the changed range, which TakeChangedRows hands over
 * and empties. Clear drops the shelves and raises the generation, so corners given out earlier no
 * longer hold.
 */
#include "engine/text/glyph_atlas.h"

#include <algorithm>

namespace karvex {
namespace {

constexpr int Padding = 2;
constexpr int SolidSize = 4;
constexpr int ShelfStep = 8;

}  // namespace

GlyphAtlas::GlyphAtlas() {
    Clear();
}

void GlyphAtlas::Clear() {
    _pixels.assign(std::size_t{Size} * Size, 0);
    for (int row = 0; row < SolidSize; ++row) {
        std::fill_n(_pixels.begin() + row * Size, SolidSize, 255);
    }
    // The first shelf starts with 8 texels used, which keeps glyphs off the 4 by 4 solid corner.
    _shelves = {{.top = 0, .height = ShelfStep, .used = ShelfStep}};
    _changedRows = {0, Size};
    ++_generation;
}

GlyphAtlas::Shelf* GlyphAtlas::FindShelf(glm::ivec2 paddedSize) {
    // Rounds up to whole steps, so 13 padded rows ask for a shelf 16 high; only shelves of exactly
    // that height are shared.
    const int height = (paddedSize.y + ShelfStep - 1) / ShelfStep * ShelfStep;
    for (Shelf& shelf : _shelves) {
        if (shelf.height == height && shelf.used + paddedSize.x <= Size) {
            return &shelf;
        }
    }
    const int top = _shelves.back().top + _shelves.back().height;
    if (top + height > Size || Padding + paddedSize.x > Size) {
        return nullptr;
    }
    return &_shelves.emplace_back(Shelf{.top = top, .height = height, .used = Padding});
}

std::optional<glm::ivec2> GlyphAtlas::Add(glm::ivec2 size, const std::uint8_t* rows, int pitch) {
    Shelf* shelf = FindShelf(size + Padding);
    if (!shelf) {
        return std::nullopt;
    }
    const glm::ivec2 corner(shelf->used, shelf->top);
    shelf->used += size.x + Padding;
    for (int row = 0; row < size.y; ++row) {
        std::copy_n(rows + row * pitch, size.x, _pixels.data() + (corner.y + row) * Size + corner.x);
    }
    _changedRows = {std::min(_changedRows.first, corner.y), std::max(_changedRows.second, corner.y + size.y)};
    return corner;
}

std::pair<int, int> GlyphAtlas::TakeChangedRows() {
    // {Size, 0} is an empty range, from which the min and max in Add start afresh.
    return std::exchange(_changedRows, {Size, 0});
}

}  // namespace karvex
