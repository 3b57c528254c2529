/*
 * Keeps geometry pieces by id and turns them into Detour tiles, then answers position and route
 * queries on the result. Each change follows one path: update the stored pieces, gather the tiles
 * their bounds reach, and hand the list to Rebuild, which bakes those tiles again from whatever
 * active pieces overlap them. Tiles under a piece's old place must be gathered before the piece is
 * replaced or erased, since its bounds go with it. The set of built tiles records which grid
 * places hold polygons, and it steers both removal and the early exit in sampling.
 */
#include "platform/nav/NavTileMesh.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "platform/log/Log.h"

namespace ember {

namespace {

// With Detour's default 32-bit references, 12 tile bits and 10 polygon bits leave 10 for the salt
// that tells a reused tile from its predecessor. That is the fewest Detour accepts, so raising
// either number makes init fail.
constexpr int kTileBits = 12;  // up to 4096 tiles of about ten metres square
constexpr int kPolyBits = 10;  // up to 1024 polygons in a tile
constexpr int kSearchNodes = 4096;
// A longer route is cut to its first 512 polygons. Its last polygon is then not the goal's, so
// CalculatePath reports it as partial.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 512;

// A polygon passes when its flags share at least one bit with the low 16 bits of the mask, so a
// mask of 0 matches nothing.
dtQueryFilter MakeFilter(int areaMask) {
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    filter.setExcludeFlags(0);
    return filter;
}

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Keeps the polygon whose closest point lies nearest to the sample point.
class NearestPolyQuery : public dtPolyQuery {
  public:
    NearestPolyQuery(const dtNavMeshQuery& query, const float* point) : query_(query), point_(point) {}

    // Detour may hand over the polygons in several batches, so the best result lives in the
    // members and carries over between calls. On a tie the first polygon found stays.
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float closest[3];
            if (dtStatusFailed(query_.closestPointOnPoly(refs[i], point_, closest, nullptr))) continue;
            const float d = dtVdistSqr(closest, point_);
            if (d < bestDistanceSq) {
                bestDistanceSq = d;
                best = refs[i];
                dtVcopy(bestPoint, closest);
            }
        }
    }

    dtPolyRef best = 0;
    float bestPoint[3] = {0, 0, 0};
    float bestDistanceSq = std::numeric_limits<float>::max();

  private:
    const dtNavMeshQuery& query_;
    const float* point_;
};

}  // namespace

NavTileMesh::NavTileMesh(const NavBakeSettings& settings) : baker_(settings) {
    mesh_ = dtAllocNavMesh();
    query_ = dtAllocNavMeshQuery();
    dtNavMeshParams params;
    // Zeroing also puts the grid's origin at the world origin, which TileAt relies on when it
    // divides world coordinates by the tile size.
    std::memset(&params, 0, sizeof(params));
    params.tileWidth = settings.TileWorldSize();
    params.tileHeight = settings.TileWorldSize();
    params.maxTiles = 1 << kTileBits;
    params.maxPolys = 1 << kPolyBits;
    maxPolysPerTile_ = params.maxPolys;
    if (!mesh_ || !query_ || dtStatusFailed(mesh_->init(&params)) ||
        dtStatusFailed(query_->init(mesh_, kSearchNodes))) {
        Log::Error("Navigation mesh: could not set up the tile grid");
    }
}

NavTileMesh::~NavTileMesh() {
    // The query holds a pointer to the mesh, so it goes first.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

NavTileMesh::TileCoord NavTileMesh::TileAt(Vec3 point) const {
    const float tw = settings().TileWorldSize();
    // Floor, not a plain cast, keeps negative coordinates in their own tile: with tiles 10 wide, x
    // = -0.5 gives tile -1, where truncation would give 0.
    return {static_cast<int>(std::floor(point.x / tw)), static_cast<int>(std::floor(point.z / tw))};
}

bool NavTileMesh::IsActive(int id) const {
    auto it = geometry_.find(id);
    return it != geometry_.end() && it->second.geometry.active;
}

void NavTileMesh::StorePiece(const NavGeometry& geometry) {
    Piece piece;
    piece.geometry = geometry;
    if (geometry.active) Triangulate(piece);
    geometry_[geometry.id] = std::move(piece);
}

void NavTileMesh::Triangulate(Piece& piece) {
    if (piece.triangulated) return;
    // Set before the work, so a piece that turns out empty or broken is not tried, or logged,
    // again when it is switched on later.
    piece.triangulated = true;
    piece.geometry.AppendTriangles(piece.verts, piece.tris);
    piece.min = Vec3(std::numeric_limits<float>::max());
    piece.max = Vec3(std::numeric_limits<float>::lowest());
    for (size_t i = 0; i + 2 < piece.verts.size(); i += 3) {
        const Vec3 v(piece.verts[i], piece.verts[i + 1], piece.verts[i + 2]);
        if (!Finite(v)) {
            Log::Error("Navigation geometry " + std::to_string(piece.geometry.id) +
                       ": a corner is not a finite number; the piece is ignored");
            // Without triangles the piece is skipped by both AddTilesUnder and BuildTile, so no
            // infinite or NaN bound reaches the casts to tile numbers.
            piece.verts.clear();
            piece.tris.clear();
            break;
        }
        piece.min = glm::min(piece.min, v);
        piece.max = glm::max(piece.max, v);
    }
    if (piece.tris.empty()) piece.min = piece.max = Vec3(0.0f);
}

void NavTileMesh::AddTilesUnder(const Piece& piece, std::vector<TileCoord>& tiles) const {
    if (piece.tris.empty()) return;
    const float tw = settings().TileWorldSize();
    const float border = baker_.BorderSize();
    // Widening by the border also catches tiles the piece only influences. With tiles 10 wide and
    // a border of 1, a piece from x = 10.5 to 12 gives floor(0.95) = 0 to floor(1.3) = 1, so tile
    // 0 is rebuilt too.
    const int x0 = static_cast<int>(std::floor((piece.min.x - border) / tw));
    const int x1 = static_cast<int>(std::floor((piece.max.x + border) / tw));
    const int z0 = static_cast<int>(std::floor((piece.min.z - border) / tw));
    const int z1 = static_cast<int>(std::floor((piece.max.z + border) / tw));
    // Multiplied in 64 bits, as 70000 by 70000 tiles would overflow an int.
    const long long count = static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1);
    if (count > (1 << kTileBits)) {
        Log::Error("Navigation geometry " + std::to_string(piece.geometry.id) + " spans " +
                   std::to_string(count) + " tiles, more than the mesh can hold; the piece is ignored");
        return;
    }
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) tiles.push_back({x, z});
}

int NavTileMesh::Bake(std::span<const NavGeometry> geometry) {
    // Starting from the tiles already built empties those that the new geometry no longer reaches.
    std::vector<TileCoord> tiles(builtTiles_.begin(), builtTiles_.end());
    geometry_.clear();
    for (const NavGeometry& g : geometry) {
        if (geometry_.contains(g.id))
            Log::Warning("Navigation geometry " + std::to_string(g.id) +
                         " is given twice; the last one counts");
        StorePiece(g);
    }
    for (const auto& [id, piece] : geometry_)
        if (piece.geometry.active) AddTilesUnder(piece, tiles);
    return Rebuild(std::move(tiles));
}

int NavTileMesh::Add(const NavGeometry& geometry) {
    std::vector<TileCoord> tiles;
    auto old = geometry_.find(geometry.id);
    // A moved piece needs both places rebuilt: the old tiles to lose it and the new ones to gain
    // it. The old ones are read here because StorePiece overwrites the entry.
    if (old != geometry_.end() && old->second.geometry.active) AddTilesUnder(old->second, tiles);
    StorePiece(geometry);
    if (geometry.active) AddTilesUnder(geometry_[geometry.id], tiles);
    return Rebuild(std::move(tiles));
}

int NavTileMesh::SetActive(int id, bool active) {
    auto it = geometry_.find(id);
    if (it == geometry_.end()) {
        Log::Warning("Navigation geometry " + std::to_string(id) + " is not known; nothing to switch");
        return 0;
    }
    if (it->second.geometry.active == active) return 0;
    it->second.geometry.active = active;
    // Does work only for a piece that has never been active. Its bounds are needed before the
    // tiles can be gathered.
    Triangulate(it->second);
    std::vector<TileCoord> tiles;
    AddTilesUnder(it->second, tiles);
    return Rebuild(std::move(tiles));
}

int NavTileMesh::Remove(int id) {
    auto it = geometry_.find(id);
    if (it == geometry_.end()) return 0;
    std::vector<TileCoord> tiles;
    // An inactive piece shapes no tile, so removing it rebuilds nothing and leaves the version
    // alone.
    if (it->second.geometry.active) AddTilesUnder(it->second, tiles);
    geometry_.erase(it);
    return Rebuild(std::move(tiles));
}

void NavTileMesh::Clear() {
    std::vector<TileCoord> tiles(builtTiles_.begin(), builtTiles_.end());
    geometry_.clear();
    // With no geometry left, rebuilding only takes the old tiles out.
    Rebuild(std::move(tiles));
}

int NavTileMesh::Rebuild(std::vector<TileCoord> tiles) {
    std::sort(tiles.begin(), tiles.end());
    // Pieces side by side list the same tiles; sorting first brings the repeats together so each
    // tile is baked once.
    tiles.erase(std::unique(tiles.begin(), tiles.end()), tiles.end());
    for (TileCoord t : tiles) BuildTile(t);
    lastRebuilt_ = tiles;
    if (!tiles.empty()) ++version_;
    return static_cast<int>(tiles.size());
}

void NavTileMesh::RemoveTile(TileCoord tile) {
    if (!builtTiles_.erase(tile)) return;
    const dtTileRef ref = mesh_->getTileRefAt(tile.x, tile.z, 0);
    if (ref) mesh_->removeTile(ref, nullptr, nullptr);
}

void NavTileMesh::BuildTile(TileCoord tile) {
    // The old tile goes first because Detour refuses a second one in the same place. Each early
    // return below therefore leaves the tile empty.
    RemoveTile(tile);
    if (!mesh_) return;

    const float tw = settings().TileWorldSize();
    const float border = baker_.BorderSize();
    const float minX = static_cast<float>(tile.x) * tw - border,
                maxX = static_cast<float>(tile.x + 1) * tw + border;
    const float minZ = static_cast<float>(tile.z) * tw - border,
                maxZ = static_cast<float>(tile.z + 1) * tw + border;

    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> walkable;
    bool anyWalkable = false;
    float minY = std::numeric_limits<float>::max(), maxY = std::numeric_limits<float>::lowest();
    for (const auto& [id, piece] : geometry_) {
        if (!piece.geometry.active || piece.tris.empty()) continue;
        if (piece.max.x < minX || piece.min.x > maxX || piece.max.z < minZ || piece.min.z > maxZ) continue;
        // Indices are shifted past the vertices already gathered: after a piece of 8 vertices,
        // index 2 of the next becomes 10.
        const int base = static_cast<int>(verts.size() / 3);
        verts.insert(verts.end(), piece.verts.begin(), piece.verts.end());
        for (int index : piece.tris) tris.push_back(base + index);
        walkable.insert(walkable.end(), piece.tris.size() / 3, piece.geometry.walkable ? 1 : 0);
        anyWalkable = anyWalkable || piece.geometry.walkable;
        minY = std::min(minY, piece.min.y);
        maxY = std::max(maxY, piece.max.y);
    }
    // Blocking pieces are passed to the baker as well, but on their own they give no ground.
    if (!anyWalkable) return;

    std::vector<unsigned char> data =
        baker_.Bake(tile.x, tile.z, minY - 1.0f, maxY + settings().agentHeight, verts, tris, walkable);
    if (data.empty()) return;

    const auto* header = reinterpret_cast<const dtMeshHeader*>(data.data());
    // A polygon index beyond 10 bits would run into the tile bits of its reference.
    if (header->polyCount > maxPolysPerTile_) {
        Log::Error("Navigation tile (" + std::to_string(tile.x) + ", " + std::to_string(tile.z) + ") has " +
                   std::to_string(header->polyCount) + " polygons, more than a tile holds; it is left empty");
        return;
    }
    // Detour will release the tile with dtFree, so it needs a copy from dtAlloc rather than the
    // vector's memory. If addTile fails, ownership stays here and the copy is freed below.
    auto* owned = static_cast<unsigned char*>(dtAlloc(data.size(), DT_ALLOC_PERM));
    if (!owned) return;
    std::memcpy(owned, data.data(), data.size());
    if (dtStatusFailed(mesh_->addTile(owned, static_cast<int>(data.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(owned);
        Log::Error("Navigation tile (" + std::to_string(tile.x) + ", " + std::to_string(tile.z) +
                   ") could not be added; the mesh is full");
        return;
    }
    builtTiles_.insert(tile);
}

std::optional<NavMeshHit> NavTileMesh::SamplePosition(Vec3 point, float maxDistance, int areaMask) const {
    // The negated comparison also turns away a NaN distance.
    if (!Finite(point) || !(maxDistance >= 0.0f) || builtTiles_.empty()) return std::nullopt;
    const float reach = std::max(maxDistance, 1e-4f);
    const dtQueryFilter filter = MakeFilter(areaMask);
    const float center[3] = {point.x, point.y, point.z};
    const float extents[3] = {reach, reach, reach};
    NearestPolyQuery nearest(*query_, center);
    query_->queryPolygons(center, extents, &filter, &nearest);
    // The search box reaches further at its corners than the radius: with a reach of 1, a point
    // 0.9 away on each axis is inside the box but about 1.56 off, so it is refused.
    if (!nearest.best || nearest.bestDistanceSq > reach * reach) return std::nullopt;
    NavMeshHit hit;
    hit.position = Vec3(nearest.bestPoint[0], nearest.bestPoint[1], nearest.bestPoint[2]);
    hit.distance = std::sqrt(nearest.bestDistanceSq);
    return hit;
}

NavPath NavTileMesh::CalculatePath(Vec3 from, Vec3 to, int areaMask) const {
    NavPath path;
    if (!Finite(from) || !Finite(to)) return path;
    const dtQueryFilter filter = MakeFilter(areaMask);
    const float extents[3] = {kSnapHorizontal, kSnapVertical, kSnapHorizontal};
    const float start[3] = {from.x, from.y, from.z};
    const float end[3] = {to.x, to.y, to.z};
    dtPolyRef startRef = 0, endRef = 0;
    float startPos[3], endPos[3];
    query_->findNearestPoly(start, extents, &filter, &startRef, startPos);
    query_->findNearestPoly(end, extents, &filter, &endRef, endPos);
    if (!startRef || !endRef) return path;

    dtPolyRef polys[kMaxPathPolys];
    int polyCount = 0;
    const dtStatus status =
        query_->findPath(startRef, endRef, startPos, endPos, &filter, polys, &polyCount, kMaxPathPolys);
    if (dtStatusFailed(status) || polyCount == 0) return path;
    // When the goal cannot be reached, findPath ends at the polygon it found nearest to it. The
    // end point is then moved onto that polygon, so the corners stay within the route found.
    const bool partial = polys[polyCount - 1] != endRef;
    if (partial) query_->closestPointOnPoly(polys[polyCount - 1], endPos, endPos, nullptr);

    float corners[kMaxCorners * 3];
    int cornerCount = 0;
    query_->findStraightPath(startPos, endPos, polys, polyCount, corners, nullptr, nullptr, &cornerCount,
                             kMaxCorners);
    for (int i = 0; i < cornerCount; ++i)
        path.corners.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return path;
}

NavDebugLines NavTileMesh::DebugLines() const {
    NavDebugLines lines;
    const dtNavMesh* mesh = mesh_;
    for (int t = 0; t < mesh->getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh->getTile(t);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            for (int e = 0; e < poly.vertCount; ++e) {
                const float* a = &tile->verts[poly.verts[e] * 3];
                const float* b = &tile->verts[poly.verts[(e + 1) % poly.vertCount] * 3];
                const NavDebugLines::Segment seg{{a[0], a[1], a[2]}, {b[0], b[1], b[2]}};
                // 0 means no neighbour, the DT_EXT_LINK bit marks a tile edge, and any other value
                // is the neighbour's index in this tile plus one.
                const unsigned short nei = poly.neis[e];
                if (nei == 0) {
                    lines.border.push_back(seg);
                } else if (nei & DT_EXT_LINK) {
                    // A tile edge: linked polygons across it make it inner, seen from both tiles,
                    // so only the tile on its lower side draws it.
                    bool linked = false;
                    for (unsigned int l = poly.firstLink; l != DT_NULL_LINK; l = tile->links[l].next)
                        if (tile->links[l].edge == e) linked = true;
                    // Sides 0 and 2 face +x and +z, while the opposite tile sees the same edge as
                    // 4 or 6.
                    const int side = nei & 0xff;
                    if (!linked)
                        lines.border.push_back(seg);
                    else if (side <= 2)
                        lines.inner.push_back(seg);
                } else if (nei - 1 > p) {
                    // Both polygons see a shared edge, and the lower index draws it: between 3 and
                    // 5, polygon 3 stores 6 and 5 > 3 draws, while polygon 5 stores 4 and 3 > 5
                    // does not.
                    lines.inner.push_back(seg);
                }
            }
        }
    }
    return lines;
}

}  // namespace ember
