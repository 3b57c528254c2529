#pragma once
#include <vector>

#include "carrying/Stacker.h"
#include "platform/anim/Animator.h"
#include "platform/path/BezierPath.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace emberwood {

class OrderArea;

// A customer in the queue. It walks into its queue point; at the front point it shows an order
// bubble with the number of cooked pieces it wants, takes them all at once as soon as the
// counter holds that many, walks off along the leave path and has the counter pay the price in
// money boxes.
class Customer : public ember::Behaviour {
    EMBER_COMPONENT(Customer)
  public:
    ember::Ref<Stacker> customerStacker;  // the pieces it bought
    float moveTime = 1;                   // seconds to walk into a queue point
    int iNeedThisManyMeat = 0;            // the order, drawn at its first frame
    ember::Ref<ember::Text> amountText;
    bool orderer = false;  // arrived at the front point: only an orderer takes meat
    int minAmount = 1;     // order sizes run from minAmount up to maxAmount - 1
    int maxAmount = 2;
    ember::Ref<ember::Image> orderImg;  // its parent object is the bubble
    ember::Ref<ember::Animator> animator;
    ember::Ref<ember::MeshRenderer> mesh;  // its first material is tinted
    // Alternative looks (hats, hair); one, picked at random, is shown.
    std::vector<ember::Ref<ember::GameObject>> looks;
    // Taken from the scene when enabled.
    ember::Ref<ember::GameObject> leavePoints;
    ember::Ref<ember::BezierPath> leavePath;
    ember::Ref<ember::GameObject> cashPlace;
    ember::Ref<OrderArea> orderArea;

    void OnEnable() override;
    void Start() override;

    void ChangeCustomerColor(int red, int green, int blue, int alpha);
    void MoveAtPoint();
    void MakeOrder();
    void OnFinishMove();
    bool IsLeaving() const { return leaving_; }

  private:
    ember::Routine TakeMeatFromCounter();
    ember::Routine FinishBuyingRoutine();
    void ShowBubble(bool show);

    bool leaving_ = false;
};

}  // namespace emberwood
