/*
 * Arranges the collector's children in a grid of layers, with each child's cell given by its place
 * in the child order. ReceiveItem appends an item and runs SetUpStacker, which passes each item
 * not in flight to PlaceItem, to be snapped or flown to its cell. A flight ends in Landed, which
 * gives the haptic and visual feedback. Fill, Test, ClearAll and ClearAdded work on the same
 * collector with test items, which testSpawnedObjectsList tracks apart from the others.
 */
#include "carrying/Stacker.h"

#include <algorithm>
#include <string>

#include "carrying/PileGrid.h"
#include "core/GameManager.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenService.h"

namespace emberwood {

using ember::GameObject;
using ember::Vec3;

EMBER_DEFINE_TYPE(Stacker)
void Stacker::Reflect(ember::Reflector<Stacker>& r) {
    r.Field("collector", &Stacker::collector)
        .Field("enableWobblingOnStart", &Stacker::enableWobblingOnStart)
        .Field("receiveTime", &Stacker::receiveTime)
        .Field("maxCountOf_Row", &Stacker::maxCountOf_Row)
        .Field("maxCountOf_Col", &Stacker::maxCountOf_Col)
        .Field("distanceEachBox", &Stacker::distanceEachBox)
        .Field("distance_Y", &Stacker::distance_Y)
        .Field("xDir", &Stacker::xDir)
        .Field("yDir", &Stacker::yDir)
        .Field("zDir", &Stacker::zDir)
        .Field("scaleValue", &Stacker::scaleValue)
        .Field("randomRotation", &Stacker::randomRotation)
        .Field("rotationAxis", &Stacker::rotationAxis)
        .Field("minRotation", &Stacker::minRotation)
        .Field("maxRotation", &Stacker::maxRotation)
        .Field("testingMode", &Stacker::testingMode)
        .Field("testObjectsCount", &Stacker::testObjectsCount)
        .Field("testObjectPrefab", &Stacker::testObjectPrefab)
        .Field("testObjectType", &Stacker::testObjectType)
        .Field("testSpawnedObjectsList", &Stacker::testSpawnedObjectsList)
        .Method("Fill", &Stacker::Fill)
        .Method("Test", &Stacker::Test)
        .Method("ClearAll", &Stacker::ClearAll)
        .Method("ClearAdded", &Stacker::ClearAdded);
}

// Items placed under the collector in the scene data snap into their cells.
void Stacker::Start() {
    SetUpStacker(false, false);
}

void Stacker::ReceiveItem(GameObject* item, bool enableWobbling) {
    GameObject* pile = collector.Get();
    EMBER_ERROR_IF(!item || !pile,
                   "Stacker " + gameObject().Path() + ": ReceiveItem " +
                       (item ? "has no collector to put the item under" : "was given no item"));
    // A flight still running aims at a cell of the pile the item comes from; it would land
    // there in this pile's space and be left out of this pile's layout. Its landing is owed:
    // the new flight gives it, or, when the item needs none, it is given now.
    ember::TweenService& tweens = item->world().tweens();
    const bool wasFlying = tweens.IsTweening(item);
    tweens.Kill(item);
    // Keeps the item's place in the world, so its flight starts from where it was picked up or
    // handed over.
    item->transform().SetParent(&pile->transform(), true);
    // An item that was already in this pile moves to the end too, so the last index below is
    // surely its own.
    item->transform().SetAsLastSibling();
    SetUpStacker(true, enableWobbling);
    const int index = pile->transform().childCount() - 1;
    // Away from its cell, the item got a new flight from the layout above, and that flight calls
    // Landed; calling it here as well would give the feedback twice.
    if (wasFlying && PileGrid::SamePlace(item->transform().localPosition, CellPosition(index))) Landed(*item);
}

void Stacker::Landed(GameObject& item) {
    GameManager* manager = GameManager::instance;
    if (!manager) return;
    manager->hapticManager.PlayHaptic("MeatStack");
    manager->VFX_Manager.SpawnVfx("MeatStack", item.transform().position());
}

// Gives the item added last, which may still be in flight, or null for an empty pile or no
// collector.
ember::Transform* Stacker::GetLastObjectTrans() const {
    GameObject* pile = collector.Get();
    if (!pile || pile->transform().childCount() == 0) return nullptr;
    return pile->transform().GetChild(pile->transform().childCount() - 1);
}

void Stacker::SetUpStacker(bool withTweening, bool /*enableWobbling*/) {
    GameObject* pile = collector.Get();
    EMBER_ERROR_IF(!pile, "Stacker " + gameObject().Path() + ": no collector to lay out");
    const ember::Transform& parent = pile->transform();
    // A skipped item still takes up its index, so the others leave its cell free.
    for (int i = 0; i < parent.childCount(); ++i) {
        GameObject& item = parent.GetChild(i)->gameObject();
        if (item.world().tweens().IsTweening(&item)) continue;  // in flight: placed by a later layout
        PlaceItem(item, i, withTweening);
    }
}

void Stacker::PlaceItem(GameObject& item, int index, bool withTweening) {
    // Drawn even when the item turns out to need no move, so with randomRotation every placed item
    // uses up one random number per layout.
    const Vec3 turn = DrawRotation();
    const Vec3 cell = CellPosition(index);
    ember::Transform& tr = item.transform();
    if (!withTweening) {
        tr.localPosition = cell;
        tr.SetLocalEulerAngles(turn);
        tr.localScale = scaleValue;
        return;
    }
    ember::TweenService& tweens = item.world().tweens();
    // An item already in its cell is neither moved nor turned, so the random turn it got earlier
    // survives later tweened layouts; a snapping layout draws a new one.
    if (!PileGrid::SamePlace(tr.localPosition, cell)) {
        // A hop of half a unit while the first layer fills, a whole unit once the pile is higher.
        const int childCount = collector.Get()->transform().childCount();
        // The integer division counts full layers, the new item included. With 2 rows and 2
        // columns, 3 children give 0.5 × (0 + 1) = 0.5, 4 give 0.5 × (1 + 1) = 1, and 8 would give
        // 1.5 but are held at 1.
        const float power = std::min(0.5f * static_cast<float>(childCount / (Rows() * Columns()) + 1), 1.0f);
        // The piece may be destroyed before the flight ends, so the callback holds a reference
        // that then reads as null.
        ember::Ref<GameObject> landed(&item);
        tweens.LocalJump(&item, cell, power, 1, receiveTime).OnComplete([landed] {
            if (GameObject* piece = landed.Get()) Landed(*piece);
        });
        tweens.LocalRotate(&item, turn, receiveTime);
    }
    // Checked apart from the position, so an item in the right cell but of the wrong size is still
    // scaled.
    if (!PileGrid::SamePlace(tr.localScale, scaleValue)) tweens.Scale(&item, scaleValue, receiveTime);
}

Vec3 Stacker::CellPosition(int index) const {
    const PileGrid::Cell c = PileGrid::CellOf(index, Columns(), Rows());
    return Vec3(
        static_cast<float>(xDir * c.inLine) * distanceEachBox,
        static_cast<float>(yDir * c.layer) * distance_Y + static_cast<float>(yDir) * scaleValue.y * 0.5f,
        static_cast<float>(zDir * c.line) * distanceEachBox);
}

Vec3 Stacker::DrawRotation() const {
    if (!randomRotation) return Vec3(0);
    const float r = static_cast<float>(gameObject().world().random().RangeInt(minRotation, maxRotation));
    switch (rotationAxis) {
        case RotationAxisType::x:
            return Vec3(r, 0, 0);
        case RotationAxisType::y:
            return Vec3(0, r, 0);
        case RotationAxisType::z:
            return Vec3(0, 0, r);
    }
    // Reached only when rotationAxis holds a value outside the three named axes.
    return Vec3(0);
}

int Stacker::Rows() const {
    return PileGrid::AtLeastOne(maxCountOf_Row, [this] { ReportBadGrid(); });
}

int Stacker::Columns() const {
    return PileGrid::AtLeastOne(maxCountOf_Col, [this] { ReportBadGrid(); });
}

void Stacker::ReportBadGrid() const {
    // Rows and Columns are asked for with every cell, so the flag keeps one bad size from being
    // logged again for each item.
    if (gridReported_) return;
    gridReported_ = true;
    ember::Log::Error("Stacker " + gameObject().Path() + ": maxCountOf_Row (" +
                      std::to_string(maxCountOf_Row) + ") and maxCountOf_Col (" +
                      std::to_string(maxCountOf_Col) + ") must both be at least 1; laying out with 1");
}

// Tops the test items up to testObjectsCount: with 10 wanted and 7 still alive it makes 3, and
// with more than 10 it removes none. The new items keep their place in the world until a layout
// such as Test puts them in their cells.
void Stacker::Fill() {
    GameObject* pile = collector.Get();
    EMBER_ERROR_IF(!pile, "Stacker " + gameObject().Path() + ": Fill has no collector to fill");
    // Destroyed items must leave the list first, or they would count towards the total and too few
    // would be made.
    std::erase_if(testSpawnedObjectsList, [](const ember::Ref<GameObject>& o) { return !o; });
    ember::World& world = gameObject().world();
    while (static_cast<int>(testSpawnedObjectsList.size()) < testObjectsCount) {
        GameObject* item = nullptr;
        if (const GameObject* original = testObjectPrefab.Get()) {
            item = world.Instantiate(*original);
        } else {
            item = world.CreateObject("TestItem");
            item->AddComponent<ember::MeshRenderer>()->mesh = testObjectType;
        }
        item->transform().SetParent(&pile->transform(), true);
        testSpawnedObjectsList.emplace_back(item);
    }
}

void Stacker::Test() {
    SetUpStacker(false, false);
}

// Empties the whole collector, including items that Fill did not make.
void Stacker::ClearAll() {
    if (GameObject* pile = collector.Get()) {
        const int count = pile->transform().childCount();
        // Child 0 is taken each time because destroying it at once moves the rest down; the count
        // taken beforehand bounds the number of passes.
        for (int i = 0; i < count && pile->transform().childCount() > 0; ++i)
            gameObject().world().DestroyImmediate(&pile->transform().GetChild(0)->gameObject());
    }
    testSpawnedObjectsList.clear();
}

// Destroys just the items made by Fill; the remaining children are not laid out again here.
void Stacker::ClearAdded() {
    for (const ember::Ref<GameObject>& item : testSpawnedObjectsList)
        if (GameObject* o = item.Get()) gameObject().world().DestroyImmediate(o);
    testSpawnedObjectsList.clear();
}

}  // namespace emberwood
