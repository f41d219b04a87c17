/*
 * Answers path and nearest point queries on a Detour mesh that is split into square tiles and
 * built on demand. A query refreshes the static geometry, builds the missing tiles around its
 * ends, snaps the ends to polygons and then searches between them. Tiles stay in a map for later
 * queries until a change of the static geometry touches their surroundings. The public functions
 * reject points outside the world before they reach the shared mesh.
 */
#include "engine/navigation/navigation.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

#include "base/log.h"
#include "base/tracked.h"
#include "engine/navigation/tile_builder.h"
#include "engine/physics/static_geometry.h"
#include "engine/scene/global.h"

namespace karvex {
namespace {

using navigation::TileBorder;
using navigation::TileSize;

// Also bounds the tile indices: 20000 / 19.2 is about 1042 tiles to either side of the origin.
constexpr float WorldLimit = 20000;
/// How far an end of a path may lie from the walkable ground.
constexpr Vector3 SnapReach{1.5F, 2.5F, 1.5F};
/// The ground looked at around the two ends: a wider search follows only when the narrow one fails.
constexpr std::array DetourMargins{6.0F, 30.0F};
// Counted per call of `BuildTiles`, not per query; one path search makes several such calls.
constexpr int MaxTilesPerRequest = 400;
// The size of both arrays in `Search`. A longer route is cut off before the goal's polygon and so
// counts as partial.
constexpr int MaxPathPolygons = 512;

// NaN and infinity fail these comparisons too, so they count as outside.
bool IsInWorld(Vector3 point) {
    return std::abs(point.x) < WorldLimit && std::abs(point.y) < WorldLimit && std::abs(point.z) < WorldLimit;
}

// `floor` rather than a bare cast, which rounds towards zero: -0.5 belongs to tile -1, but the
// cast would put it in tile 0.
int TileIndex(float coordinate) {
    return static_cast<int>(std::floor(coordinate / TileSize));
}

// Tile (0, 0) is centred at 9.6 and reaches 10.6 to each side, so from -1 to 20.2, at any height.
// Building and dropping share this box, so that a collider which shaped a tile also invalidates
// it.
Bounds TileSurroundings(int column, int row) {
    const Vector3 center{(static_cast<float>(column) + 0.5F) * TileSize, 0,
                         (static_cast<float>(row) + 0.5F) * TileSize};
    return {center, {TileSize / 2 + TileBorder, WorldLimit, TileSize / 2 + TileBorder}};
}

/// The tiles built so far; one is dropped when the static colliders under it come or go.
class NavMesh : public Tracked {
public:
    NavMesh() {
        // The origin stays zero, so Detour's tile grid lines up with `TileIndex`.
        dtNavMeshParams layout{};
        layout.tileWidth = layout.tileHeight = TileSize;
        // Detour packs tile, polygon and a salt into one reference. With 32-bit references, 4096
        // tiles take 12 bits and 1024 polygons 10, which leaves the 10 salt bits that `init`
        // demands as a minimum. Raising either number makes it fail.
        layout.maxTiles = 4096;
        layout.maxPolys = 1024;
        _mesh.init(&layout);
        _query.init(&_mesh, 4096);
        StaticGeometry::Changed().Subscribe(this, &NavMesh::DropTiles);
    }

    bool FindPath(Vector3 from, Vector3 to, NavPath& path) {
        StaticGeometry::Refresh();
        // Looks at the ends first, so that a hopeless request does not build the whole area
        // between them.
        if (!Nearest(from, SnapReach) || !Nearest(to, SnapReach)) return false;
        for (const float margin : DetourMargins) {
            const Vector3 around = Vector3::One * margin;
            BuildTiles(Bounds::FromMinMax(Vector3::Min(from, to) - around, Vector3::Max(from, to) + around));
            // The dereferences rest on the check above: `BuildTiles` only adds tiles, so ground
            // found once is found again.
            Search(*Nearest(from, SnapReach), *Nearest(to, SnapReach), path);
            if (path.status == NavPath::Status::Complete) break;
        }
        return path.status != NavPath::Status::Invalid;
    }

    std::optional<Vector3> NearestPoint(Vector3 point, float radius) {
        StaticGeometry::Refresh();
        const std::optional<Place> place = Nearest(point, Vector3::One * radius);
        // The search covers a box, whose corners lie beyond the radius: with radius 2 a corner is
        // about 3.46 away. This check narrows it to a ball.
        if (!place || Vector3::Distance(place->point, point) > radius) return std::nullopt;
        return place->point;
    }

private:
    // Polygon 0 is Detour's null reference and means that nothing was found.
    struct Place {
        dtPolyRef polygon = 0;
        Vector3 point;
    };

    // `data` must live as long as the mesh uses the tile. A handle of 0 means the tile is not in
    // the mesh.
    struct Tile {
        std::vector<unsigned char> data;
        dtTileRef handle = 0;
    };

    std::optional<Place> Nearest(Vector3 point, Vector3 reach) {
        BuildTiles({point, reach});
        Place place;
        _query.findNearestPoly(&point.x, &reach.x, &_filter, &place.polygon, &place.point.x);
        return place.polygon ? std::optional(place) : std::nullopt;
    }

    void Search(Place from, Place to, NavPath& path) const {
        std::array<dtPolyRef, MaxPathPolygons> polygons;
        int count = 0;
        _query.findPath(from.polygon, to.polygon, &from.point.x, &to.point.x, &_filter, polygons.data(), &count,
                        MaxPathPolygons);
        // Leaves `path` as it was, so a partial result from the narrower pass survives.
        if (count == 0) return;

        // For an unreachable goal Detour returns the way to the polygon it got nearest with. The
        // end then moves onto that polygon.
        const bool reached = polygons[count - 1] == to.polygon;
        Vector3 end = to.point;
        if (!reached) _query.closestPointOnPoly(polygons[count - 1], &to.point.x, &end.x, nullptr);

        std::array<Vector3, MaxPathPolygons> corners;
        int cornerCount = 0;
        _query.findStraightPath(&from.point.x, &end.x, polygons.data(), count, &corners.front().x, nullptr, nullptr,
                                &cornerCount, MaxPathPolygons);
        if (cornerCount == 0) return;
        path.corners.assign(corners.begin(), corners.begin() + cornerCount);
        path.status = reached ? NavPath::Status::Complete : NavPath::Status::Partial;
    }

    void BuildTiles(const Bounds& area) {
        int budget = MaxTilesPerRequest;
        for (int row = TileIndex(area.Min().z); row <= TileIndex(area.Max().z); ++row) {
            for (int column = TileIndex(area.Min().x); column <= TileIndex(area.Max().x); ++column) {
                if (_tiles.contains({column, row})) continue;
                // Tiles that exist already cost nothing. After 400 new ones the next missing tile
                // ends the call, and a later call can go on from there.
                if (budget-- == 0) return;
                BuildTile(column, row);
            }
        }
    }

    void BuildTile(int column, int row) {
        const StaticGeometry geometry = StaticGeometry::Within(TileSurroundings(column, row));
        // The entry is made even if no data results, so empty ground is not built again on each
        // query.
        Tile& tile = _tiles[{column, row}];
        tile.data = navigation::BuildTile(column, row, geometry);
        if (tile.data.empty()) return;
        // The flags are 0, so Detour does not take ownership of the bytes. On failure the handle
        // stays 0 and the tile is not tried again until it is dropped.
        if (dtStatusFailed(_mesh.addTile(tile.data.data(), static_cast<int>(tile.data.size()), 0, 0, &tile.handle))) {
            Log::Error("The navigation mesh has no room for the ground at ({}, {})", column * TileSize, row * TileSize);
        }
    }

    void DropTiles(const Bounds& changed) {
        std::erase_if(_tiles, [&](const auto& entry) {
            const auto& [place, tile] = entry;
            if (!TileSurroundings(place.first, place.second).Intersects(changed)) return false;
            // Must come before the entry is erased, which frees the bytes the mesh still points
            // to.
            if (tile.handle) _mesh.removeTile(tile.handle, nullptr, nullptr);
            return true;
        });
    }

    // The mesh points into the tiles' data, so they are declared first.
    std::map<std::pair<int, int>, Tile> _tiles;
    dtNavMesh _mesh;
    dtNavMeshQuery _query;
    dtQueryFilter _filter;
};

Global<NavMesh> navMesh;

}  // namespace

bool Navigation::CalculatePath(Vector3 from, Vector3 to, NavPath& path) {
    // Cleared first, so that no failure below leaves an old path in the caller's hands.
    path = {};
    if (!IsInWorld(from) || !IsInWorld(to)) {
        Log::Error("A path was asked for a point outside the world");
        return false;
    }
    return navMesh->FindPath(from, to, path);
}

std::optional<Vector3> Navigation::NearestPoint(Vector3 point, float radius) {
    // Written as `!(radius >= 0)` so that NaN is refused as well; `radius < 0` would let it
    // through.
    if (!IsInWorld(point) || !(radius >= 0)) return std::nullopt;
    return navMesh->NearestPoint(point, std::min(radius, WorldLimit));
}

}  // namespace karvex
