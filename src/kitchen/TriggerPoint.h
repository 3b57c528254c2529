#pragma once
#include "platform/reflect/EventList.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Image.h"

namespace emberwood {

// A stand-on spot at a station. Stepping on fills the ring over the preparation delay (real
// time) and then fires the stop-on-trigger actions; stepping off before that cancels and fires
// the cancel actions; stepping off at any other time fires the leave actions. What the actions
// do is bound in the scene data. The point does not detect contacts: whoever walks onto its
// volume (tagged "TriggerPoint") calls TriggerEnter and TriggerExit, and it counts nobody.
class TriggerPoint : public ember::Behaviour {
    EMBER_COMPONENT(TriggerPoint)
  public:
    float delayOnTriggerPreparing = 0;  // real seconds; 0 or less fires at once
    ember::EventList actionAfter_StopOnTrigger;
    ember::EventList actionAfter_CancelPreparingTrigger;
    ember::EventList actionAfter_LeaveTrigger;
    ember::Ref<ember::Image> fillerImg;  // only its fill amount is driven

    void TriggerEnter();
    void TriggerExit();
    bool IsPreparing() const;

  private:
    ember::Routine StartPreparingRoutine();
    void SetFill(float amount);

    ember::RoutineHandle startPreparingCoroutine;
};

}  // namespace emberwood
