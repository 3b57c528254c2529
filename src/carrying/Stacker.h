#pragma once
#include <vector>

#include "carrying/RotationAxisType.h"
#include "platform/math/Math.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace emberwood {

// A pile of items: the children of `collector`, bottom first. Items are laid out in a grid of
// cells local to the collector (columns along x, rows along forward, layers along up), each
// with one scale and, optionally, a random turn about one axis. Misplaced items jump into
// their cells; the landing of each jump gives the "MeatStack" vibration and effect. Items that
// are already in place (or still flying) are left alone, so laying out a full pile again is
// silent and cheap.
class Stacker : public ember::Behaviour {
    EMBER_COMPONENT(Stacker)
  public:
    ember::Ref<ember::GameObject> collector;
    bool enableWobblingOnStart = false;
    float receiveTime = 0;      // seconds of every placement jump, turn and scale
    int maxCountOf_Row = 1;     // rows in a layer (along forward)
    int maxCountOf_Col = 1;     // columns in a row (along x)
    float distanceEachBox = 0;  // cell spacing along x and forward
    float distance_Y = 0;       // layer spacing along up
    int xDir = 1;               // 1, -1, or 0 to collapse the axis
    int yDir = 1;               // -1 hangs the pile downwards
    int zDir = 1;
    ember::Vec3 scaleValue{1.0f};  // local scale of every item; y also lifts it by half
    bool randomRotation = false;
    RotationAxisType rotationAxis = RotationAxisType::y;
    int minRotation = 0;  // degrees, inclusive
    int maxRotation = 0;  // degrees, exclusive
    // Editing tools: a stacker filled with test items to check its layout.
    bool testingMode = false;
    int testObjectsCount = 0;
    ember::Ref<ember::GameObject> testObjectPrefab;  // a template, or none for a primitive
    ember::PrimitiveMesh testObjectType = ember::PrimitiveMesh::Cube;
    std::vector<ember::Ref<ember::GameObject>> testSpawnedObjectsList;

    void Start() override;

    // Puts `item` on top of the pile, keeping where it is in the world, and sends it into its
    // cell. A placement still running on the item (a flight into another pile) is dropped
    // first, so the item flies from where it is to its new cell; its landing feedback still
    // comes once. `enableWobbling` is unused.
    void ReceiveItem(ember::GameObject* item, bool enableWobbling);
    // The top item; null when the pile is empty.
    ember::Transform* GetLastObjectTrans() const;
    // Lays out every item that is not tweening: with tweening, misplaced items jump, turn and
    // scale into place; without, they are set there at once. `enableWobbling` is unused.
    void SetUpStacker(bool withTweening, bool enableWobbling);

    // The local position of the cell of child `index`.
    ember::Vec3 CellPosition(int index) const;
    // The local turn of a stacked item (Euler degrees); draws a fresh random turn when the pile
    // turns its items.
    ember::Vec3 DrawRotation() const;

    // Editing tools.
    void Fill();        // adds test items up to testObjectsCount, without laying them out
    void Test();        // lays out at once
    void ClearAll();    // destroys every item of the pile
    void ClearAdded();  // destroys the test items

  private:
    void PlaceItem(ember::GameObject& item, int index, bool withTweening);
    // The "MeatStack" vibration and effect of an item landing in its cell.
    static void Landed(ember::GameObject& item);
    // Rows and columns, each at least 1; a smaller value is reported once and taken as 1.
    int Rows() const;
    int Columns() const;
    void ReportBadGrid() const;

    mutable bool gridReported_ = false;
};

}  // namespace emberwood
