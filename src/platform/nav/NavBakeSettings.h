#pragma once
// How walkable geometry is turned into the navigation mesh. Sizes in metres unless a field says
// cells; the defaults suit the game's characters (half a metre wide, two metres tall).
namespace ember {

struct NavBakeSettings {
    float cellSize = 0.2f;              // horizontal voxel size
    float cellHeight = 0.1f;            // vertical voxel size
    float agentRadius = 0.5f;           // the mesh keeps this far from walls and ledges
    float agentHeight = 2.0f;           // clearance needed under ceilings
    float agentMaxClimb = 0.4f;         // steps up to this high are walkable
    float agentMaxSlope = 45.0f;        // degrees
    int tileSize = 48;                  // cells per tile side; one tile is tileSize * cellSize metres
    int regionMinSize = 8;              // cells; smaller islands are dropped
    int regionMergeSize = 20;           // cells; smaller regions merge into neighbours
    float edgeMaxLength = 12.0f;        // metres
    float edgeMaxError = 1.3f;          // cells
    float detailSampleDistance = 6.0f;  // cells
    float detailSampleMaxError = 1.0f;  // cells (of cellHeight)

    float TileWorldSize() const { return static_cast<float>(tileSize) * cellSize; }
    bool operator==(const NavBakeSettings&) const = default;
};

}  // namespace ember
