/*
 * Lays out the collector's children as a grid, taking each child's cell from its place in the
 * child order. Update runs every frame, so when an item is removed, those after it slide down to
 * fill the gap. No list of items is kept here.
 */
#include "carrying/CashPlace.h"

#include <string>

#include "carrying/PileGrid.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenService.h"

namespace emberwood {

using ember::Vec3;

EMBER_DEFINE_TYPE(CashPlace)
void CashPlace::Reflect(ember::Reflector<CashPlace>& r) {
    r.Field("moneyCollector", &CashPlace::moneyCollector)
        .Field("maxCountOfMat_z", &CashPlace::maxCountOfMat_z)
        .Field("maxCountOfMat_x", &CashPlace::maxCountOfMat_x)
        .Field("distanceEachMaterialZ", &CashPlace::distanceEachMaterialZ)
        .Field("distanceEachMaterialX", &CashPlace::distanceEachMaterialX)
        .Field("distance_Y", &CashPlace::distance_Y);
}

void CashPlace::Update() {
    const ember::GameObject* pile = moneyCollector.Get();
    if (!pile) return;
    const ember::Transform& parent = pile->transform();
    ember::TweenService& tweens = gameObject().world().tweens();
    for (int i = 0; i < parent.childCount(); ++i) {
        ember::GameObject& item = parent.GetChild(i)->gameObject();
        // This also skips the slide started below, which would otherwise restart every frame and
        // never finish its 0.2 s.
        if (tweens.IsTweening(&item)) continue;
        const Vec3 cell = CellPosition(i);
        if (!PileGrid::SamePlace(item.transform().localPosition, cell)) tweens.LocalMove(&item, cell, 0.2f);
        item.transform().localScale = Vec3(0.8f);
        item.transform().localRotation = ember::Quat(1, 0, 0, 0);
    }
}

Vec3 CashPlace::CellPosition(int index) const {
    const PileGrid::Cell c = PileGrid::CellOf(index, PerLine(), Lines());
    return Vec3(-static_cast<float>(c.line) * distanceEachMaterialX, static_cast<float>(c.layer) * distance_Y,
                -static_cast<float>(c.inLine) * distanceEachMaterialZ);
}

int CashPlace::PerLine() const {
    return PileGrid::AtLeastOne(maxCountOfMat_z, [this] { ReportBadGrid(); });
}

int CashPlace::Lines() const {
    return PileGrid::AtLeastOne(maxCountOfMat_x, [this] { ReportBadGrid(); });
}

void CashPlace::ReportBadGrid() const {
    // The sizes are read for every cell each frame; without this flag one bad value would flood
    // the log.
    if (gridReported_) return;
    gridReported_ = true;
    ember::Log::Error("CashPlace " + gameObject().Path() + ": maxCountOfMat_z (" +
                      std::to_string(maxCountOfMat_z) + ") and maxCountOfMat_x (" +
                      std::to_string(maxCountOfMat_x) + ") must both be at least 1; laying out with 1");
}

}  // namespace emberwood
