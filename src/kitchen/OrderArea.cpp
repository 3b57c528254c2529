/*
 * Keeps the queue filled: a looping routine waits for room, moves the customers up when the front
 * point is free, and starts a second routine that fills empty points. A customer is a child of its
 * queue point, so a point counts as free when it has no children. activeCustomersList holds the
 * same customers in queue order, and that order decides who moves to which point. RemoveCustomer
 * takes a customer out of the list, which makes the room the loop waits for.
 */
#include "kitchen/OrderArea.h"

#include <algorithm>

#include "carrying/CashPlace.h"
#include "kitchen/Customer.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"

namespace emberwood {

using ember::GameObject;

EMBER_DEFINE_TYPE(OrderArea)
void OrderArea::Reflect(ember::Reflector<OrderArea>& r) {
    r.Field("customersPoints", &OrderArea::customersPoints)
        .Field("leavePoints", &OrderArea::leavePoints)
        .Field("customerPrefab", &OrderArea::customerPrefab)
        .Field("delayOnStart", &OrderArea::delayOnStart)
        .Field("minDelayEachOrder", &OrderArea::minDelayEachOrder)
        .Field("maxDelayEachOrder", &OrderArea::maxDelayEachOrder)
        .Field("activeCustomersList", &OrderArea::activeCustomersList)
        .Field("firstCustomer", &OrderArea::firstCustomer)
        .Field("leavePath", &OrderArea::leavePath);
}

void OrderArea::Start() {
    EMBER_ERROR_IF(!customersPoints || !customerPrefab,
                   "OrderArea " + gameObject().Path() +
                       ": needs customersPoints and a customerPrefab; no customers come");
    // A scene without a cash place still gets customers; SceneCashPlace then returns null.
    if (CashPlace* cash = gameObject().world().FindObjectOfType<CashPlace>())
        cashPlace_ = ember::Ref<CashPlace>(cash);
    StartRoutine(CustomerSpawnerRoutine());
}

CashPlace* OrderArea::SceneCashPlace() const {
    return cashPlace_.Get();
}

int OrderArea::PointCount() const {
    const GameObject* points = customersPoints.Get();
    return points ? points->transform().childCount() : 0;
}

// Null when there are no queue points, and the callers in the spawner routines test for it.
GameObject* OrderArea::Point(int index) const {
    const GameObject* points = customersPoints.Get();
    ember::Transform* point = points ? points->transform().GetChild(index) : nullptr;
    return point ? &point->gameObject() : nullptr;
}

// Destroyed customers would otherwise keep the list full and block the spawner. They are dropped
// here without counting as served.
void OrderArea::PruneGone() {
    std::erase_if(activeCustomersList, [](const ember::Ref<Customer>& c) { return !c; });
}

int OrderArea::QueueLength() const {
    return static_cast<int>(
        std::count_if(activeCustomersList.begin(), activeCustomersList.end(),
                      [](const ember::Ref<Customer>& c) { return c && !c->IsLeaving(); }));
}

// Counts a customer as served only if the list really shrank, so a repeated call for the same one
// adds nothing.
void OrderArea::RemoveCustomer(const Customer* customer) {
    const auto before = activeCustomersList.size();
    std::erase_if(activeCustomersList,
                  [customer](const ember::Ref<Customer>& c) { return c.Get() == customer; });
    if (activeCustomersList.size() < before) ++customersServed;
}

void OrderArea::SpawnCustomer(GameObject& point) {
    const GameObject* prefab = customerPrefab.Get();
    EMBER_ERROR_IF(!prefab, "OrderArea " + gameObject().Path() + ": no customerPrefab to spawn");
    // Placed before its creation handlers run, so it walks in from there; it faces the counter.
    const ember::Transform& at = point.transform();
    // The start lies 6 units along the point's forward axis, and the half turn makes the customer
    // look back at the point. For an unrotated, unscaled point at (2, 0, 0) that is (2, 0, 6),
    // facing along negative z.
    const ember::Vec3 start = at.TransformPoint(ember::Vec3(0, 0, 6));
    const ember::Quat facing = at.rotation() * ember::math::FromEuler(ember::Vec3(0, 180, 0));
    GameObject* clone = gameObject().world().Instantiate(*prefab, start, facing, &point.transform());
    clone->transform().localPosition = ember::Vec3(0, 0, 6);
    if (Customer* customer = clone->GetComponent<Customer>()) {
        activeCustomersList.emplace_back(customer);
    } else {
        ember::Log::Error("OrderArea " + gameObject().Path() + ": customerPrefab has no Customer");
    }
}

ember::Routine OrderArea::CustomerSpawnerRoutine() {
    co_await ember::WaitRealtime(delayOnStart);
    for (;;) {
        co_await ember::WaitUntil([this] {
            PruneGone();
            return static_cast<int>(activeCustomersList.size()) < PointCount();
        });
        // The shift comes before the spawning so that free points end up at the tail. With four
        // points and A gone from A, B, C, D, the others take points 0 to 2, and the newcomer gets
        // point 3 and the last place in the list.
        GameObject* front = Point(0);
        if (front && front->transform().childCount() == 0) {
            // Everyone moves up one point, in list order to point order.
            for (std::size_t i = 0; i < activeCustomersList.size(); ++i) {
                Customer* customer = activeCustomersList[i].Get();
                GameObject* point = Point(static_cast<int>(i));
                if (!customer || !point) continue;
                customer->gameObject().transform().SetParent(&point->transform(), true);
                customer->MoveAtPoint();
            }
        }
        StartRoutine(SpawnCustomerRoutine());
        co_await ember::WaitRealtime(
            gameObject().world().random().RangeFloat(minDelayEachOrder, maxDelayEachOrder));
    }
}

// Pauses a second after every point, taken or not, so a free point 3 is reached after three
// seconds. Occupancy is tested only when its turn comes, and a new customer fills its point at
// once by being created under it.
ember::Routine OrderArea::SpawnCustomerRoutine() {
    for (int i = 0; i < PointCount(); ++i) {
        if (GameObject* point = Point(i); point && point->transform().childCount() == 0)
            SpawnCustomer(*point);
        co_await ember::WaitRealtime(1);
    }
}

}  // namespace emberwood
