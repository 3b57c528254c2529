#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace emberwood {

// Keeps a pile of money items in a grid of layers every frame: lines along the local back
// axis, lines side by side along the local left axis, layers up. Items out of place slide to
// their cell; every item is kept unturned at 0.8 scale. Items that are tweening are left alone.
class CashPlace : public ember::Behaviour {
    EMBER_COMPONENT(CashPlace)
  public:
    ember::Ref<ember::GameObject> moneyCollector;  // its children are the money items
    int maxCountOfMat_z = 3;                       // items in a line
    int maxCountOfMat_x = 3;                       // lines in a layer
    float distanceEachMaterialZ = -0.3f;           // along back: negative grows the line forward
    float distanceEachMaterialX = -0.3f;           // along left: negative grows the lines to the right
    float distance_Y = 1;                          // between layers

    void Update() override;

    // The local position of the cell of child `index`.
    ember::Vec3 CellPosition(int index) const;

  private:
    // Items per line and lines per layer, each at least 1; a smaller value is reported once
    // and taken as 1.
    int PerLine() const;
    int Lines() const;
    void ReportBadGrid() const;

    mutable bool gridReported_ = false;
};

}  // namespace emberwood
