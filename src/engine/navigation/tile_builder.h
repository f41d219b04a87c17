#pragma once

#include <vector>

#include "engine/physics/static_geometry.h"

namespace karvex::navigation {

inline constexpr float CellSize = 0.2F;
inline constexpr int TileCells = 96;
inline constexpr float TileSize = CellSize * TileCells;
/// How far beyond a tile the geometry that shapes it can lie.
inline constexpr float TileBorder = 1;

/// The navigation data of the tile at that column and row; empty when nothing in it is walkable.
std::vector<unsigned char> BuildTile(int column, int row, const StaticGeometry& geometry);

}  // namespace karvex::navigation
