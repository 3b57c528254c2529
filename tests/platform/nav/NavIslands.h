#pragma once
// Two square islands four metres apart, both with their tops at y = 0, and a bridge between
// them that starts switched off.
#include <vector>

#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavTileMesh.h"

namespace ember::test {

struct NavIslands {
    static constexpr int kWest = 1, kEast = 2, kBridge = 3;
    static constexpr float kGapWest = -2.0f, kGapEast = 2.0f;

    static std::vector<NavGeometry> Geometry() {
        std::vector<NavGeometry> g;
        g.push_back(NavGeometry::Box(kWest, {-12, -0.5f, 0}, {20, 1, 20}));
        g.push_back(NavGeometry::Box(kEast, {12, -0.5f, 0}, {20, 1, 20}));
        NavGeometry bridge = NavGeometry::Box(kBridge, {0, -0.25f, 0}, {6, 0.5f, 3});
        bridge.active = false;
        g.push_back(bridge);
        return g;
    }

    NavIslands() { mesh.Bake(Geometry()); }

    NavTileMesh mesh;
};

}  // namespace ember::test
