#pragma once
// Which connected region of the navigation mesh each polygon belongs to: polygons joined by
// links (across tile edges too) share a region, so two islands with no bridge between them are
// two regions and a finished bridge makes them one. Worked out again whenever the mesh changes.
#include <cstdint>
#include <vector>

class dtNavMesh;

namespace ember {

class NavRegionMap {
  public:
    // Labels every polygon of `mesh` as it is now; regions are numbered from 0 in the order of
    // their first polygon (by tile, then polygon), so the same mesh always gets the same labels.
    void Build(const dtNavMesh& mesh);

    // The region of the polygon `ref`, or -1 for a polygon the last Build did not see (its
    // tile rebuilt since) or no polygon at all.
    int RegionOf(std::uint64_t ref) const;
    int count() const { return count_; }

  private:
    struct Tile {
        unsigned int salt = 0;
        int first = 0;  // index of its first polygon in the labels
        int polyCount = 0;
    };

    int IndexOf(std::uint64_t ref) const;  // the polygon's place in labels_, or -1

    const dtNavMesh* mesh_ = nullptr;
    std::vector<Tile> tiles_;  // by tile index
    std::vector<int> labels_;
    int count_ = 0;
};

}  // namespace ember
