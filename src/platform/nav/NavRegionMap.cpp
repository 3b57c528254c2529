/*
 * Groups the mesh's polygons into connected regions with a union-find. Build gives each polygon of
 * each loaded tile one running index, joins the indices of linked polygons, then turns the
 * resulting roots into labels. RegionOf looks a reference up through the same tile table. The mesh
 * is kept by pointer, so it must outlive the lookups.
 */
#include "platform/nav/NavRegionMap.h"

#include <DetourNavMesh.h>

#include <algorithm>
#include <numeric>

namespace ember {

namespace {

// Shortens the chain while climbing it by pointing each visited entry at its grandparent. With
// 3→2→1→0, Root(3) sets parent[3] to 1, moves to 1 and returns 0.
int Root(std::vector<int>& parent, int i) {
    while (parent[static_cast<size_t>(i)] != i) {
        parent[static_cast<size_t>(i)] = parent[static_cast<size_t>(parent[static_cast<size_t>(i)])];
        i = parent[static_cast<size_t>(i)];
    }
    return i;
}

}  // namespace

void NavRegionMap::Build(const dtNavMesh& mesh) {
    mesh_ = &mesh;
    tiles_.assign(static_cast<size_t>(mesh.getMaxTiles()), Tile{});
    int total = 0;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (!tile || !tile->header) continue;
        // The whole table must be filled before links are followed, because a link may lead into a
        // tile with a higher index.
        tiles_[static_cast<size_t>(t)] = {tile->salt, total, tile->header->polyCount};
        total += tile->header->polyCount;
    }

    // Links run one way only for one-way connections: joining both ends makes the regions
    // undirected, which is what "can ever meet" needs.
    std::vector<int> parent(static_cast<size_t>(total));
    std::iota(parent.begin(), parent.end(), 0);
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (!tile || !tile->header) continue;
        const int first = tiles_[static_cast<size_t>(t)].first;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            for (unsigned int l = tile->polys[p].firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
                const int other = IndexOf(tile->links[l].ref);
                if (other < 0) continue;
                const int a = Root(parent, first + p), b = Root(parent, other);
                // The smaller index becomes the root, so parents never point upward and no cycle
                // can form.
                if (a != b) parent[static_cast<size_t>(std::max(a, b))] = std::min(a, b);
            }
        }
    }
    count_ = 0;
    labels_.assign(static_cast<size_t>(total), -1);
    std::vector<int> labelOfRoot(static_cast<size_t>(total), -1);
    // Five polygons with links 0-3 and 1-4 get the labels 0, 1, 2, 0, 1.
    for (int i = 0; i < total; ++i) {
        int& label = labelOfRoot[static_cast<size_t>(Root(parent, i))];
        if (label < 0) label = count_++;
        labels_[static_cast<size_t>(i)] = label;
    }
}

int NavRegionMap::RegionOf(std::uint64_t ref) const {
    const int index = IndexOf(ref);
    return index < 0 ? -1 : labels_[static_cast<size_t>(index)];
}

int NavRegionMap::IndexOf(std::uint64_t ref) const {
    if (!mesh_ || ref == 0) return -1;
    unsigned int salt = 0, it = 0, ip = 0;
    mesh_->decodePolyId(static_cast<dtPolyRef>(ref), salt, it, ip);
    if (it >= tiles_.size()) return -1;
    const Tile& tile = tiles_[it];
    // The salt changes when a tile slot is reused, so a reference to a removed tile is turned away
    // instead of matching its successor.
    if (tile.salt != salt || static_cast<int>(ip) >= tile.polyCount) return -1;
    return tile.first + static_cast<int>(ip);
}

}  // namespace ember
