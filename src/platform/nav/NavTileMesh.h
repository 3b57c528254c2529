#pragma once
// The navigation mesh: a grid of tiles baked from walkable geometry. Geometry can be added,
// switched on or off and removed at any time; each change rebuilds just the tiles it touches
// before the call returns, so a bridge that is built opens its way within the same frame.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "platform/math/Math.h"
#include "platform/nav/NavBakeSettings.h"
#include "platform/nav/NavDebugLines.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMeshHit.h"
#include "platform/nav/NavPath.h"
#include "platform/nav/NavTileBaker.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace ember {

class NavTileMesh {
  public:
    struct TileCoord {
        int x = 0;
        int z = 0;
        auto operator<=>(const TileCoord&) const = default;
    };

    explicit NavTileMesh(const NavBakeSettings& settings = {});
    ~NavTileMesh();
    NavTileMesh(const NavTileMesh&) = delete;
    NavTileMesh& operator=(const NavTileMesh&) = delete;

    // Replaces all geometry and builds every tile once. Returns the number of tiles built.
    int Bake(std::span<const NavGeometry> geometry);
    // Adds a piece, or replaces the piece with the same id (a moved collider).
    int Add(const NavGeometry& geometry);
    int SetActive(int id, bool active);
    int Remove(int id);
    void Clear();

    bool Contains(int id) const { return geometry_.contains(id); }
    bool IsActive(int id) const;
    // Tiles that currently hold polygons, and those the last change rebuilt.
    int TileCount() const { return static_cast<int>(builtTiles_.size()); }
    const std::vector<TileCoord>& lastRebuiltTiles() const { return lastRebuilt_; }
    TileCoord TileAt(Vec3 point) const;
    // Goes up whenever the polygons change; agents use it to know their routes need a look.
    uint64_t version() const { return version_; }
    const NavBakeSettings& settings() const { return baker_.settings(); }

    // The point of the mesh (on areas in areaMask; walkable ground is area 0, mask 1) nearest
    // to `point` within maxDistance, or nothing.
    std::optional<NavMeshHit> SamplePosition(Vec3 point, float maxDistance, int areaMask) const;
    // A route between two points, each first moved onto the mesh within a couple of metres.
    NavPath CalculatePath(Vec3 from, Vec3 to, int areaMask) const;

    NavDebugLines DebugLines() const;

    // For the crowd, which drives its agents over the same Detour mesh.
    dtNavMesh* detourMesh() const { return mesh_; }

    // Half extents of the box searched when a route's ends are moved onto the mesh.
    static constexpr float kSnapHorizontal = 2.0f;
    static constexpr float kSnapVertical = 4.0f;

  private:
    // Its world-space triangles and their bounds are worked out the first time it is active:
    // most pieces (boxes on layers nothing walks on) never are.
    struct Piece {
        NavGeometry geometry;
        bool triangulated = false;
        Vec3 min{0.0f};
        Vec3 max{0.0f};
        std::vector<float> verts;
        std::vector<int> tris;
    };

    void StorePiece(const NavGeometry& geometry);
    static void Triangulate(Piece& piece);
    void AddTilesUnder(const Piece& piece, std::vector<TileCoord>& tiles) const;
    int Rebuild(std::vector<TileCoord> tiles);
    void BuildTile(TileCoord tile);
    void RemoveTile(TileCoord tile);

    NavTileBaker baker_;  // holds the bake settings
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::map<int, Piece> geometry_;
    std::set<TileCoord> builtTiles_;
    std::vector<TileCoord> lastRebuilt_;
    uint64_t version_ = 0;
    int maxPolysPerTile_ = 0;
};

}  // namespace ember
