// The queue: spawning order, orders, buying when the counter holds enough, payment, the shift.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "KitchenFixture.h"
#include "kitchen/Customer.h"
#include "platform/path/BezierPathFollower.h"

namespace emberwood::test {
namespace {

class OrderAreaTest : public KitchenFixture {
  protected:
    OrderArea& Queue() {
        for (ember::GameObject* root : world->Roots())
            if (root->name == "OrderArea") return *root->GetComponent<OrderArea>();
        ADD_FAILURE() << "no OrderArea";
        return *static_cast<OrderArea*>(nullptr);
    }
    void OpenQueue() {
        for (ember::GameObject* root : world->Roots())
            if (root->name == "OrderArea") root->SetActive(true);
        Frames(1);
    }
    Customer* At(int point) {
        ember::Transform* p = Queue().customersPoints->transform().GetChild(point);
        return p && p->childCount() > 0 ? p->GetChild(0)->gameObject().GetComponent<Customer>() : nullptr;
    }
    int Thrown() const {
        const auto w = Warnings();
        return static_cast<int>(std::count(w.begin(), w.end(), "Sound MeatThrowToCustomers not found!"));
    }
};

TEST_F(OrderAreaTest, CustomersArriveOneASecondAfterTheStartDelayAndWalkIn) {
    LoadCamp();
    OpenQueue();
    Seconds(1.9);
    EXPECT_EQ(At(0), nullptr);
    Seconds(0.15);
    ASSERT_NE(At(0), nullptr);
    EXPECT_NEAR(At(0)->gameObject().transform().localPosition.z, 6.0f, 0.5f);  // walks in from 6 m back
    EXPECT_EQ(At(1), nullptr);
    Seconds(1);
    ASSERT_NE(At(1), nullptr);
    EXPECT_EQ(At(2), nullptr);
    Seconds(1);
    ASSERT_NE(At(2), nullptr);
    Seconds(3);
    ASSERT_NE(At(3), nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(At(i)->gameObject().transform().localPosition.z, 0.0f, 1e-3f);
    EXPECT_EQ(Queue().QueueLength(), 4);
    // Only the customer at the front orders.
    EXPECT_TRUE(At(0)->orderer);
    EXPECT_FALSE(At(1)->orderer);
    EXPECT_TRUE(At(0)->orderImg->gameObject().transform().parent()->gameObject().activeSelf());
    EXPECT_FALSE(At(1)->orderImg->gameObject().transform().parent()->gameObject().activeSelf());
}

TEST_F(OrderAreaTest, OrderSizesRunFromMinUpToButNotIncludingMax) {
    LoadCamp();
    OpenQueue();
    std::set<int> sizes;
    ember::GameObject& point = Queue().customersPoints->transform().GetChild(0)->gameObject();
    Customer& original = *Queue().customerPrefab->GetComponent<Customer>();
    original.minAmount = 2;
    original.maxAmount = 5;
    for (int i = 0; i < 60; ++i) {
        Queue().SpawnCustomer(point);
        Frames(1);
        Customer* c = Queue().activeCustomersList.back().Get();
        sizes.insert(c->iNeedThisManyMeat);
        EXPECT_EQ(c->amountText->text, std::to_string(c->iNeedThisManyMeat));
        world->DestroyImmediate(&c->gameObject());
    }
    EXPECT_EQ(sizes, (std::set<int>{2, 3, 4}));
}

TEST_F(OrderAreaTest, FrontCustomerBuysItsWholeOrderOnceTheCounterHoldsItAndTheCounterPays) {
    LoadCamp();
    OpenQueue();
    Seconds(4.5);
    Customer* front = At(0);
    ASSERT_NE(front, nullptr);
    front->iNeedThisManyMeat = 3;
    ASSERT_TRUE(front->orderer);
    Put(*Counter().counterMeatStacker, 2, 1, false);
    Seconds(3);
    EXPECT_EQ(Counter().CounterMeatCount(), 2);  // not enough: nothing happens
    EXPECT_EQ(Thrown(), 0);
    Customer* second = At(1);
    second->iNeedThisManyMeat = 10;                   // waits at the front once it is there
    Put(*Counter().counterMeatStacker, 4, 1, false);  // six: the second in line takes none
    Seconds(0.1);
    EXPECT_FALSE(front->orderImg->gameObject().transform().parent()->gameObject().activeSelf());
    Seconds(1.0);
    EXPECT_EQ(Thrown(), 3);  // all three at once
    EXPECT_EQ(Counter().CounterMeatCount(), 3);
    EXPECT_EQ(front->customerStacker->collector->transform().childCount(), 3);
    Seconds(1.0);
    // Off along the leave path, freeing the front point; 3 x 5 money boxes, 0.1 s apart.
    EXPECT_EQ(front->gameObject().transform().parent(), nullptr);
    EXPECT_TRUE(front->gameObject().GetComponent<ember::BezierPathFollower>()->path);
    Seconds(2);
    EXPECT_EQ(Counter().MoneyBoxCount(), 15);
    const auto infos = Infos();
    for (int j = 0; j < 15; ++j)
        EXPECT_NE(std::find(infos.begin(), infos.end(), std::to_string(j)), infos.end()) << j;
    EXPECT_EQ(Queue().customersServed, 1);
    // The queue moves up: the second customer is now at the front and orders.
    Seconds(0.9);
    EXPECT_EQ(At(0), second);
    EXPECT_TRUE(second->orderer);
    Seconds(3);
    EXPECT_NE(At(3), nullptr);  // and a newcomer fills the last point
}

// The customer is destroyed 16.5 s after it bought; a payment longer than that still arrives
// whole, since the counter pays.
TEST_F(OrderAreaTest, ALongPaymentOutlivesTheCustomer) {
    LoadCamp();
    Manager().exchangeBuildingManager.delayPerMoneyStack = 2;
    OpenQueue();
    Seconds(4.5);
    ember::Ref<Customer> front(At(0));
    ASSERT_TRUE(front);
    front->iNeedThisManyMeat = 2;  // 10 boxes, 2 s apart: 20 s
    Put(*Counter().counterMeatStacker, 2, 1, false);
    Seconds(25);
    EXPECT_FALSE(front);
    EXPECT_EQ(Counter().MoneyBoxCount(), 10);
}

// With two queues in the scene, each customer belongs to the queue that spawned it and leaves
// along that queue's path.
TEST_F(OrderAreaTest, EachCustomerBelongsToTheQueueThatSpawnedIt) {
    LoadCamp();
    OrderArea& first = Queue();
    ember::GameObject* copy = world->Instantiate(first.gameObject());
    OrderArea& second = *copy->GetComponent<OrderArea>();
    ASSERT_NE(first.leavePath.Get(), second.leavePath.Get());
    OpenQueue();
    copy->SetActive(true);
    Seconds(2.1);
    for (OrderArea* area : {&first, &second}) {
        ember::Transform* front = area->customersPoints->transform().GetChild(0);
        ASSERT_EQ(front->childCount(), 1);
        const Customer* customer = front->GetChild(0)->gameObject().GetComponent<Customer>();
        EXPECT_EQ(customer->orderArea.Get(), area);
        EXPECT_EQ(customer->leavePath.Get(), area->leavePath.Get());
    }
}

}  // namespace
}  // namespace emberwood::test
