#pragma once
#include "platform/math/Math.h"

namespace emberwood {

// The cell layout every pile shares: item i fills line after line of a layer, then the next
// layer up. `perLine` items make a line, `lines` lines make a layer; both must be at least 1.
class PileGrid {
  public:
    struct Cell {
        int inLine = 0;  // position within its line
        int line = 0;    // line within its layer
        int layer = 0;
    };

    // A line or layer size from scene data, at least 1: a smaller one calls `reportBad` and
    // lays out with 1.
    template <class Report>
    static int AtLeastOne(int size, Report&& reportBad) {
        if (size >= 1) return size;
        reportBad();
        return 1;
    }

    static Cell CellOf(int index, int perLine, int lines) {
        const int perLayer = perLine * lines;
        return {index % perLine, (index / perLine) % lines, index / perLayer};
    }

    // Two local positions or scales count as equal within 1e-5 (squared distance below 1e-10),
    // so an item that is where it belongs is left alone.
    static bool SamePlace(ember::Vec3 a, ember::Vec3 b) {
        const ember::Vec3 d = a - b;
        return d.x * d.x + d.y * d.y + d.z * d.z < 9.9999994e-11f;
    }
};

}  // namespace emberwood
