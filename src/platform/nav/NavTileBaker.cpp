/*
 * Turns world-space triangles into the packed Detour data of one navigation tile. The triangles
 * are rasterised into a height field, filtered, compacted and eroded, then split into regions,
 * traced as contours and built into polygons with height detail. Each stage reads what earlier
 * ones left, so their order is fixed. A tile with no ground gives an empty result quietly, while a
 * failed stage gives an empty result and a log entry.
 */
#include "platform/nav/NavTileBaker.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "platform/log/Log.h"

namespace ember {

namespace {

// Recast objects must go back through Recast's own free functions; these deleters let every early
// return in Bake release them.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Polygons made from walkable ground get area 0 and flag bit 0, so area mask 1 selects them.
constexpr unsigned char kWalkableArea = 0;
constexpr unsigned short kWalkableFlag = 1;

std::vector<unsigned char> Fail(int tileX, int tileZ, const char* step) {
    Log::Error("Navigation tile (" + std::to_string(tileX) + ", " + std::to_string(tileZ) + "): " + step +
               " failed; the tile is left empty");
    return {};
}

}  // namespace

// The agent radius in whole cells, rounded up, plus three spare cells. A radius of 0.5 with cells
// of 0.2 gives 3 + 3 = 6.
int NavTileBaker::BorderCells() const {
    return static_cast<int>(std::ceil(settings_.agentRadius / settings_.cellSize)) + 3;
}

// tileX and tileZ count tiles from the world origin. walkable needs one entry per triangle and
// tris must index into verts, as neither is checked here. Triangles reaching into the border
// around the tile matter too, because they shape the ground at its edge.
std::vector<unsigned char> NavTileBaker::Bake(int tileX, int tileZ, float minY, float maxY,
                                              const std::vector<float>& verts, const std::vector<int>& tris,
                                              const std::vector<unsigned char>& walkable) const {
    const NavBakeSettings& s = settings_;
    const int triCount = static_cast<int>(tris.size() / 3);
    if (triCount == 0) return {};

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so rounding to cells never lets an agent
    // through where its real size would not fit. With cells 0.2 high, a height of 1.9 becomes 10
    // cells and a climb of 0.5 becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
    cfg.maxSimplificationError = s.edgeMaxError;
    // The settings give the side of a square in cells, while Recast wants its area: 8 becomes 64.
    cfg.minRegionArea = s.regionMinSize * s.regionMinSize;
    cfg.mergeRegionArea = s.regionMergeSize * s.regionMergeSize;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileSize;
    cfg.borderSize = BorderCells();
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    // A distance of 0 turns off height sampling inside polygons. Otherwise cells become world
    // units: 6 with cells of 0.2 is 1.2.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : s.cellSize * s.detailSampleDistance;
    cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;

    // The box reaches one border past the tile on all four sides, so erosion and regions near the
    // edge take the neighbouring ground into account. Without it, each tile would be eroded along
    // its own seams and would not join the next.
    const float tileWorld = s.TileWorldSize();
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] = static_cast<float>(tileX) * tileWorld - border;
    cfg.bmin[1] = minY;
    cfg.bmin[2] = static_cast<float>(tileZ) * tileWorld - border;
    cfg.bmax[0] = static_cast<float>(tileX + 1) * tileWorld + border;
    cfg.bmax[1] = maxY;
    cfg.bmax[2] = static_cast<float>(tileZ + 1) * tileWorld + border;

    // Logging and timers are off, so a failure shows only in the return values checked below.
    rcContext ctx(false);

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Fail(tileX, tileZ, "creating the height field");

    // Flat enough faces of walkable geometry become ground; everything else only blocks.
    std::vector<unsigned char> areas(static_cast<size_t>(triCount), RC_NULL_AREA);
    const float walkableThreshold = std::cos(s.agentMaxSlope * math::kDeg2Rad);
    for (int t = 0; t < triCount; ++t) {
        if (!walkable[static_cast<size_t>(t)]) continue;
        const float* a = &verts[static_cast<size_t>(tris[t * 3]) * 3];
        const float* b = &verts[static_cast<size_t>(tris[t * 3 + 1]) * 3];
        const float* c = &verts[static_cast<size_t>(tris[t * 3 + 2]) * 3];
        float n[3];
        float e0[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        float e1[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        rcVcross(n, e0, e1);
        const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // An upward normal needs the right winding: corners (0,0,0), (0,0,1), (1,0,0) give n.y =
        // 1, and the reverse order gives -1, which is no floor. At a 45 degree limit n.y must
        // exceed about 0.707. Triangles without area have no normal and stay unwalkable.
        if (len > 0.0f && n[1] / len > walkableThreshold) areas[static_cast<size_t>(t)] = RC_WALKABLE_AREA;
    }
    if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(),
                              areas.data(), triCount, *solid, cfg.walkableClimb))
        return Fail(tileX, tileZ, "rasterising");

    // This filter adds ground, making low steps within the climb height walkable, and the next two
    // take ground away at ledges and under low ceilings. Run later, it could bring back spans they
    // had removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return Fail(tileX, tileZ, "compacting the height field");
    // Later stages read only the compact field, so the larger one is freed now to keep peak memory
    // down.
    solid.reset();
    // Pulls the ground back from walls and drops by the agent's radius, so paths can treat the
    // agent as a point. The distance field must be built afterwards, since it measures from the
    // new edges and the regions grow from it.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return Fail(tileX, tileZ, "eroding");
    if (!rcBuildDistanceField(&ctx, *chf)) return Fail(tileX, tileZ, "building the distance field");
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return Fail(tileX, tileZ, "building regions");

    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return Fail(tileX, tileZ, "tracing contours");
    // No contours means no ground in this tile, which is an ordinary outcome and not logged.
    if (cset->nconts == 0) return {};

    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
        return Fail(tileX, tileZ, "building polygons");
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return Fail(tileX, tileZ, "building the height detail");
    if (pmesh->npolys == 0) return {};
    // Detour stores vertex indices in 16 bits and refuses 0xffff vertices or more; checking here
    // lets the log name the cause.
    if (pmesh->nverts >= 0xffff) return Fail(tileX, tileZ, "fitting the vertices");

    // Recast's own area value is replaced before packing. The flag must not be zero, because
    // Detour's query filters pass only polygons that share a flag bit with them.
    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->areas[i] = kWalkableArea;
        pmesh->flags[i] = kWalkableFlag;
    }

    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof(params));
    // These are borrowed pointers, so pmesh and dmesh must stay alive until dtCreateNavMeshData
    // returns.
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Agent sizes go in as world units here, not as the cell counts used for Recast.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    params.tileX = tileX;
    // Detour calls the second grid axis y; it runs along world z.
    params.tileY = tileZ;
    params.tileLayer = 0;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return Fail(tileX, tileZ, "packing the tile");
    // The bytes are copied so that the caller owns a plain vector and Detour's buffer can go back
    // through dtFree.
    std::vector<unsigned char> out(data, data + size);
    dtFree(data);
    return out;
}

}  // namespace ember
