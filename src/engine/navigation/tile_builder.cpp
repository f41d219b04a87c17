/*
 * Turns the static triangles around one tile into the bytes Detour loads, by running Recast's
 * stages: voxels, open space, regions, contours, polygons and height detail. Each stage reads what
 * an earlier one filled in, so their order is fixed, and the first failure yields an empty result.
 * The field is wider than the tile, so that geometry just outside shapes its edge as it does the
 * neighbour's.
 */
#include "engine/navigation/tile_builder.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <memory>
#include <numeric>

namespace karvex::navigation {
namespace {

constexpr float CellHeight = 0.1F;
constexpr float MaxSlopeDegrees = 45;
// The walker and the tile, in cells.
constexpr int WalkerHeight = 18;
// 3 cells of 0.1 make a step of 0.3; the height of 18 makes 1.8.
constexpr int WalkerClimb = 3;
// Horizontal cells are 0.2 wide, so this is 0.4.
constexpr int WalkerRadius = 2;
// 5 cells of 0.2 reach 1 unit beyond the tile, just what `TileBorder` gathers. Change one and the
// other must follow.
constexpr int BorderCells = WalkerRadius + 3;
// 96 + 2 * 5 = 106 cells, or 21.2 units.
constexpr int FieldCells = TileCells + 2 * BorderCells;

template <class T>
using Owned = std::unique_ptr<T, void (*)(T*)>;

bool Rasterize(rcContext& context, int column, int row, const StaticGeometry& geometry, rcHeightfield& field) {
    // Needs at least one vertex, as does `front()` below; `BuildTile` returns early without any.
    const auto [lowest, highest] = std::ranges::minmax(geometry.triangles, {}, &Vector3::y);
    // The field starts the border's width before the tile: column 1 begins at 19.2, its field at
    // 18.2.
    const float left = static_cast<float>(column) * TileSize - BorderCells * CellSize;
    const float near = static_cast<float>(row) * TileSize - BorderCells * CellSize;
    const float min[] = {left, lowest.y - 1, near};
    const float max[] = {left + FieldCells * CellSize, highest.y + 1, near + FieldCells * CellSize};
    if (!rcCreateHeightfield(&context, field, FieldCells, FieldCells, min, max, CellSize, CellHeight)) return false;

    const float* vertices = &geometry.triangles.front().x;
    const int vertexCount = static_cast<int>(geometry.triangles.size());
    // The vertices come as plain triples without sharing, but Recast wants indices, so these just
    // count up.
    std::vector<int> indices(vertexCount);
    std::iota(indices.begin(), indices.end(), 0);
    // Starts as zeros, Recast's null area. Marking changes just the triangles that are flat
    // enough; steep ones are still rasterized and so block the way.
    std::vector<unsigned char> areas(vertexCount / 3);
    rcMarkWalkableTriangles(&context, MaxSlopeDegrees, vertices, vertexCount, indices.data(), vertexCount / 3,
                            areas.data());
    if (!rcRasterizeTriangles(&context, vertices, areas.data(), vertexCount / 3, field, 1)) return false;

    // Low steps are made walkable first, so that the next two filters still have the last word on
    // ledges and on places with less than 1.8 of headroom.
    rcFilterLowHangingWalkableObstacles(&context, WalkerClimb, field);
    rcFilterLedgeSpans(&context, WalkerHeight, WalkerClimb, field);
    rcFilterWalkableLowHeightSpans(&context, WalkerHeight, field);
    return true;
}

bool FindRegions(rcContext& context, rcHeightfield& field, const StaticGeometry& geometry, rcCompactHeightfield& open) {
    if (!rcBuildCompactHeightfield(&context, WalkerHeight, WalkerClimb, field, open)) return false;
    // Only surfaces are rasterized, so the ground inside a building would count as walkable.
    for (const StaticGeometry::Block& block : geometry.blocks) {
        // Stops 1 below the top so that the roof stays walkable: a block from 0 to 3 clears -1 to
        // 2, which includes the ground it stands on.
        rcMarkConvexPolyArea(&context, &block.footprint.front().x, 4, block.bottom - 1, block.top - 1, RC_NULL_AREA,
                             open);
    }
    // Erosion follows the blocks, so the walker's radius is kept from them too. Regions need the
    // distance field. Those under 8 cells are dropped if isolated, and those under 400 are merged
    // where possible.
    return rcErodeWalkableArea(&context, WalkerRadius, open) && rcBuildDistanceField(&context, open) &&
           rcBuildRegions(&context, open, BorderCells, 8, 400);
}

std::vector<unsigned char> Pack(int column, int row, rcPolyMesh& polygons, const rcPolyMeshDetail& detail) {
    // Detour's default filter skips polygons without any flag set, so each gets one.
    std::fill_n(polygons.flags, polygons.npolys, 1);

    dtNavMeshCreateParams tile{};
    tile.verts = polygons.verts;
    tile.vertCount = polygons.nverts;
    tile.polys = polygons.polys;
    tile.polyAreas = polygons.areas;
    tile.polyFlags = polygons.flags;
    tile.polyCount = polygons.npolys;
    tile.nvp = polygons.nvp;
    tile.detailMeshes = detail.meshes;
    tile.detailVerts = detail.verts;
    tile.detailVertsCount = detail.nverts;
    tile.detailTris = detail.tris;
    tile.detailTriCount = detail.ntris;
    // Detour takes these in world units, not cells: 1.8, 0.4 and 0.3.
    tile.walkableHeight = WalkerHeight * CellHeight;
    tile.walkableRadius = WalkerRadius * CellSize;
    tile.walkableClimb = WalkerClimb * CellHeight;
    tile.tileX = column;
    tile.tileY = row;
    tile.cs = CellSize;
    tile.ch = CellHeight;
    std::copy_n(polygons.bmin, 3, tile.bmin);
    std::copy_n(polygons.bmax, 3, tile.bmax);

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&tile, &data, &size)) return {};
    // Detour allocated the buffer, so it is copied and handed back to `dtFree`.
    std::vector<unsigned char> bytes(data, data + size);
    dtFree(data);
    return bytes;
}

}  // namespace

std::vector<unsigned char> BuildTile(int column, int row, const StaticGeometry& geometry) {
    if (geometry.triangles.empty()) return {};

    // `false` turns off Recast's logging and timers.
    rcContext context(false);
    const Owned<rcHeightfield> field(rcAllocHeightfield(), rcFreeHeightField);
    const Owned<rcCompactHeightfield> open(rcAllocCompactHeightfield(), rcFreeCompactHeightfield);
    const Owned<rcContourSet> contours(rcAllocContourSet(), rcFreeContourSet);
    const Owned<rcPolyMesh> polygons(rcAllocPolyMesh(), rcFreePolyMesh);
    const Owned<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail(), rcFreePolyMeshDetail);

    // Contours may stray 1.1 cells from the raw outline, with edges of up to 60 cells, or 12
    // units. No contours means nothing is walkable. Heights are sampled every 2 units.
    const bool built = Rasterize(context, column, row, geometry, *field) &&
                       FindRegions(context, *field, geometry, *open) &&
                       rcBuildContours(&context, *open, 1.1F, 60, *contours) && contours->nconts > 0 &&
                       rcBuildPolyMesh(&context, *contours, DT_VERTS_PER_POLYGON, *polygons) &&
                       rcBuildPolyMeshDetail(&context, *polygons, *open, 10 * CellSize, CellHeight, *detail);
    return built ? Pack(column, row, *polygons, *detail) : std::vector<unsigned char>();
}

}  // namespace karvex::navigation
