/*
 * Writes the collected amount into the pop-up's text and plays its animation. The two parts are
 * checked separately, so if one is missing an error is logged and the other still does its work.
 */
#include "core/UIController.h"

#include <string>

#include "platform/log/Log.h"

namespace emberwood {

EMBER_DEFINE_TYPE(UIController)
void UIController::Reflect(ember::Reflector<UIController>& r) {
    r.Field("inGamePanel", &UIController::inGamePanel)
        .Field("moneyText", &UIController::moneyText)
        .Field("moneyPopUpAnim", &UIController::moneyPopUpAnim)
        .Method("PopUpMoney", &UIController::PopUpMoney);
}

void UIController::PopUpMoney(int moneyAmount) {
    // Set before the animation starts, so that it does not begin over the previous amount.
    if (ember::Text* text = moneyText.Get()) {
        text->SetText("+" + std::to_string(moneyAmount));
    } else {
        ember::Log::Error("UIController: the money pop-up has no text");
    }
    if (ember::Animator* anim = moneyPopUpAnim.Get()) {
        anim->Play("moneyPopUp_Anim");
    } else {
        ember::Log::Error("UIController: the money pop-up has no animator");
    }
}

}  // namespace emberwood
