#pragma once
// Voxelises the triangles around one tile and turns the walkable surface into that tile's
// polygons, ready to be added to the navigation mesh.
#include <vector>

#include "platform/math/Math.h"
#include "platform/nav/NavBakeSettings.h"

namespace ember {

class NavTileBaker {
  public:
    explicit NavTileBaker(const NavBakeSettings& settings) : settings_(settings) {}

    const NavBakeSettings& settings() const { return settings_; }

    // Cells around a tile whose geometry still shapes it (walls near its edge, the erosion of
    // ledges): geometry this far outside a tile counts as touching it.
    int BorderCells() const;
    float BorderSize() const { return static_cast<float>(BorderCells()) * settings_.cellSize; }

    // World-space triangles (x,y,z floats; index triples) with a flag per triangle telling
    // walkable ground from blocking geometry. Returns the tile's data for the mesh, or nothing
    // when no walkable ground is left in the tile. Failures are logged and give an empty tile.
    std::vector<unsigned char> Bake(int tileX, int tileZ, float minY, float maxY,
                                    const std::vector<float>& verts, const std::vector<int>& tris,
                                    const std::vector<unsigned char>& walkable) const;

  private:
    NavBakeSettings settings_;
};

}  // namespace ember
