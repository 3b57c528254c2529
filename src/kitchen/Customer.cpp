/*
 * Takes a customer from the walk to a queue point through ordering and being served to paying and
 * leaving. OnEnable sets the looks and starts the walk; Start draws the order size and starts the
 * serving routine, which runs alongside the walk. The two meet in the orderer flag: MakeOrder sets
 * it on arrival at the first queue point, and TakeMeatFromCounter hands over no meat before that.
 * FinishBuyingRoutine then frees the point, has the counter pay and finally removes the object.
 */
#include "kitchen/Customer.h"

#include <string>

#include "carrying/CashPlace.h"
#include "core/GameController.h"
#include "core/GameManager.h"
#include "kitchen/ExchangeBuilding.h"
#include "kitchen/OrderArea.h"
#include "platform/path/BezierPathFollower.h"
#include "platform/report/RunCounters.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenService.h"

namespace emberwood {

using ember::GameObject;

namespace {

// Looked up anew on each call, giving null if the controller, its building object or the component
// is missing.
ExchangeBuilding* Counter() {
    const GameController* controller = GameController::instance;
    const GameObject* counter = controller ? controller->exchangeBuilding.Get() : nullptr;
    return counter ? counter->GetComponent<ExchangeBuilding>() : nullptr;
}

// With no counter this gives 0, so a customer wanting at least one piece just keeps waiting.
int CounterMeat() {
    const ExchangeBuilding* counter = Counter();
    return counter ? counter->CounterMeatCount() : 0;
}

}  // namespace

EMBER_DEFINE_TYPE(Customer)
void Customer::Reflect(ember::Reflector<Customer>& r) {
    r.Field("customerStacker", &Customer::customerStacker)
        .Field("moveTime", &Customer::moveTime)
        .Field("iNeedThisManyMeat", &Customer::iNeedThisManyMeat)
        .Field("amountText", &Customer::amountText)
        .Field("orderer", &Customer::orderer)
        .Field("minAmount", &Customer::minAmount)
        .Field("maxAmount", &Customer::maxAmount)
        .Field("orderImg", &Customer::orderImg)
        .Field("animator", &Customer::animator)
        .Field("mesh", &Customer::mesh)
        .Field("looks", &Customer::looks)
        .Method("MoveAtPoint", &Customer::MoveAtPoint)
        .Method("MakeOrder", &Customer::MakeOrder)
        .Method("OnFinishMove", &Customer::OnFinishMove);
}

void Customer::OnEnable() {
    ember::World& world = gameObject().world();
    // A customer is spawned at one of its order area's queue points: the area is found up the
    // hierarchy at once, and it knows the scene's cash place. A customer placed by hand looks
    // through the scene.
    OrderArea* area = gameObject().GetComponentInParent<OrderArea>();
    if (!area) area = world.FindObjectOfType<OrderArea>();
    if (area) {
        orderArea = ember::Ref<OrderArea>(area);
        leavePoints = area->leavePoints;
        leavePath = area->leavePath;
    }
    if (CashPlace* cash = area ? area->SceneCashPlace() : world.FindObjectOfType<CashPlace>())
        cashPlace = ember::Ref<GameObject>(&cash->gameObject());
    ember::Random& random = world.random();
    const int red = random.RangeInt(0, 255);
    const int green = random.RangeInt(0, 255);
    const int blue = random.RangeInt(0, 255);
    ChangeCustomerColor(red, green, blue, 255);
    if (!looks.empty()) {
        const int pick = random.RangeInt(0, static_cast<int>(looks.size()));
        // Visits the whole list so that a look left active is switched off: with three looks and a
        // pick of 1 they end up off, on, off.
        for (std::size_t i = 0; i < looks.size(); ++i)
            if (GameObject* look = looks[i].Get()) look->SetActive(static_cast<int>(i) == pick);
    }
    MoveAtPoint();
}

void Customer::Start() {
    // Has to come before the routine starts, since its wait compares the counter's pile with this
    // number.
    iNeedThisManyMeat = gameObject().world().random().RangeInt(minAmount, maxAmount);
    if (ember::Text* label = amountText.Get()) label->SetText(std::to_string(iNeedThisManyMeat));
    StartRoutine(TakeMeatFromCounter());
}

void Customer::ChangeCustomerColor(int red, int green, int blue, int alpha) {
    ember::MeshRenderer* body = mesh.Get();
    if (!body) return;
    // The renderer's list is this customer's own copy.
    std::vector<ember::Material> list = body->materials;
    // Makes sure entry 0 exists for the colour; further materials stay as they are.
    if (list.empty()) list.resize(1);
    list[0].colour = ember::Rgba8{static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                                  static_cast<std::uint8_t>(blue), static_cast<std::uint8_t>(alpha)};
    // The colour was changed in a local copy, so it reaches the renderer only through this
    // assignment.
    body->materials = list;
}

// The target is the local origin, meaning the position of the current parent. To send a customer
// to another queue point, reparent it first and then call this. Arrival is handled twice after
// moveTime: the tween's end places the order, and the delayed call ends the walking animation.
void Customer::MoveAtPoint() {
    ember::Ref<Customer> self(this);
    gameObject()
        .world()
        .tweens()
        .LocalMove(&gameObject(), ember::Vec3(0), moveTime)
        .SetEase(ember::Ease::Linear)
        .OnComplete([self] {
            if (Customer* c = self.Get()) c->MakeOrder();
        });
    if (ember::Animator* anim = animator.Get()) anim->SetBool("Walking", true);
    // Finds the method by the name registered in Reflect, so a rename has to change both places.
    Invoke("OnFinishMove", moveTime);
}

void Customer::OnFinishMove() {
    if (ember::Animator* anim = animator.Get()) anim->SetBool("Walking", false);
}

void Customer::MakeOrder() {
    // Only the customer at the queue's first point orders.
    const ember::Transform* point = gameObject().transform().parent();
    // The point's place among its siblings is its place in the queue: a customer at index 2
    // returns here and orders only if this runs again once it stands at index 0. One already
    // detached from its point has no parent and returns too.
    if (!point || point->GetSiblingIndex() != 0) return;
    ShowBubble(true);
    orderer = true;
}

// Switches the image's parent object, so whatever else hangs in the bubble shows and hides with
// it.
void Customer::ShowBubble(bool show) {
    ember::Image* image = orderImg.Get();
    ember::Transform* bubble = image ? image->gameObject().transform().parent() : nullptr;
    if (bubble) bubble->gameObject().SetActive(show);
}

// The wait ends once the counter holds the full order: for an order of 3 it goes on at 2 pieces
// and ends at 3. Everything is checked again after the one-second pause, because another customer
// may have taken meat by then. The loop never exits by itself; after a full serving the test on
// the customer's own pile keeps it from buying again.
ember::Routine Customer::TakeMeatFromCounter() {
    for (;;) {
        co_await ember::WaitWhile([this] { return CounterMeat() < iNeedThisManyMeat; });
        ShowBubble(false);
        co_await ember::Wait(1);
        ExchangeBuilding* counter = Counter();
        Stacker* own = customerStacker.Get();
        const GameObject* ownPile = own ? own->collector.Get() : nullptr;
        if (counter && own && ownPile && counter->CounterMeatCount() >= 1 && orderer &&
            ownPile->transform().childCount() < iNeedThisManyMeat) {
            for (int i = 0; i < iNeedThisManyMeat; ++i) {
                // Asked for again on each turn, since the previous top piece has just moved to the
                // customer. If the counter runs out, the loop stops early.
                ember::Transform* top = counter->counterMeatStacker->GetLastObjectTrans();
                if (!top) break;
                own->ReceiveItem(&top->gameObject(), false);
                ember::RunCounters::Add("meatServed");
                if (GameManager* manager = GameManager::instance)
                    manager->audioManager.PlayAudio("MeatThrowToCustomers");
            }
            StartRoutine(FinishBuyingRoutine());
        }
    }
}

ember::Routine Customer::FinishBuyingRoutine() {
    co_await ember::WaitRealtime(1);
    leaving_ = true;
    if (auto* follower = gameObject().GetComponent<ember::BezierPathFollower>())
        follower->SetPath(leavePath.Get());
    // Index 1 is cooked meat, so a price of 5 and an order of 3 pay 15. Without a manager or a
    // second list entry the price stays 0.
    int price = 0;
    if (const GameManager* manager = GameManager::instance) {
        const auto& list = manager->resourcesManager.resourcesList;
        if (list.size() > 1) price = list[1].perResourcePrice;
    }
    gameObject().transform().SetParent(nullptr, true);  // frees the queue point
    // The counter pays, so the whole price arrives even after this customer is gone.
    if (ExchangeBuilding* counter = Counter()) counter->SpawnMoneyWithDelay(price * iNeedThisManyMeat, true);
    if (ember::Animator* anim = animator.Get()) anim->SetBool("Walking", true);
    co_await ember::Wait(0.5);
    co_await ember::WaitRealtime(1);
    // Comes about 1.5 seconds after the queue point was freed, while the customer is walking off.
    // The object must outlive this call, which passes its pointer to the area.
    if (OrderArea* area = orderArea.Get()) area->RemoveCustomer(this);
    co_await ember::WaitRealtime(4);
    gameObject().world().Destroy(&gameObject(), 10);
}

}  // namespace emberwood
