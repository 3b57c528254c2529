#pragma once
#include <vector>

#include "platform/path/BezierPath.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace emberwood {

class CashPlace;
class Customer;

// The queue in front of the counter: a row of queue points (child 0 is the front, where the
// customer is served), a spawner that fills free points with new customers, and a shift that
// moves everyone up when the front customer has left. Nothing about the queue is stored.
class OrderArea : public ember::Behaviour {
    EMBER_COMPONENT(OrderArea)
  public:
    ember::Ref<ember::GameObject> customersPoints;  // children: the queue points, front first
    ember::Ref<ember::GameObject> leavePoints;
    ember::Ref<ember::GameObject> customerPrefab;
    float delayOnStart = 0;       // real seconds before the first customers come
    float minDelayEachOrder = 0;  // real seconds between spawner cycles, drawn in [min, max]
    float maxDelayEachOrder = 0;
    std::vector<ember::Ref<Customer>> activeCustomersList;  // in spawn order, until they leave
    bool firstCustomer = false;
    ember::Ref<ember::BezierPath> leavePath;
    int customersServed = 0;  // customers that bought and left this run

    void Start() override;

    // A new customer at queue point `point`, walking in from 6 m along the point's forward axis.
    void SpawnCustomer(ember::GameObject& point);
    // Customers in the queue (walking in, waiting or ordering).
    int QueueLength() const;
    int PointCount() const;
    // A customer that bought leaves the queue.
    void RemoveCustomer(const Customer* customer);
    // The scene's cash place as it was when the area started (customers take it from here
    // rather than each searching the whole scene); null when there is none.
    CashPlace* SceneCashPlace() const;

  private:
    ember::Routine CustomerSpawnerRoutine();
    ember::Routine SpawnCustomerRoutine();
    ember::GameObject* Point(int index) const;
    void PruneGone();

    ember::Ref<CashPlace> cashPlace_;
};

}  // namespace emberwood
