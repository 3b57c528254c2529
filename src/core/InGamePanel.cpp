/*
 * Writes counts into the HUD's labels. Callers push money and resource counts in, while the
 * capacity is read from GameManager::instance whenever a resource label is written, so this class
 * holds no copy that could go stale. Both resource methods get their label from ResourceLabel and
 * leave the HUD untouched when it returns null.
 */
#include "core/InGamePanel.h"

#include <string>

#include "core/GameManager.h"
#include "platform/log/Log.h"
#include "platform/math/NumberText.h"
#include "platform/tween/TweenService.h"

namespace emberwood {

namespace {

// Without a GameManager the capacity reads as 0, so a count of 3 shows as "3 / 0".
float MaxCapacity() {
    return GameManager::instance ? GameManager::instance->resourcesManager.maxCapacity : 0.0f;
}

std::string CountOfCapacity(int count) {
    return std::to_string(count) + " / " + ember::ShortestDecimal(MaxCapacity());
}

}  // namespace

EMBER_DEFINE_TYPE(InGamePanel)
void InGamePanel::Reflect(ember::Reflector<InGamePanel>& r) {
    r.Field("joystick", &InGamePanel::joystick)
        .Field("money_MaterialHudBox", &InGamePanel::money_MaterialHudBox)
        .Field("resource_MaterialHudBoxList", &InGamePanel::resource_MaterialHudBoxList)
        .Method("UpdateMoneyCountTxt", &InGamePanel::UpdateMoneyCountTxt)
        .Method("UpdateMaxCapacityText", &InGamePanel::UpdateMaxCapacityText);
}

void InGamePanel::UpdateMoneyCountTxt(int _value) {
    MaterialHudBox* box = money_MaterialHudBox.Get();
    ember::Text* label = box ? box->countTxt.Get() : nullptr;
    EMBER_ERROR_IF(!label, "InGamePanel: the money counter has no label");
    label->SetText(std::to_string(_value));
    ember::GameObject& labelObject = label->gameObject();
    // The text above is updated on every call; only the punch is skipped while the label is still
    // tweening.
    if (!ember::IsTweening(labelObject))
        ember::Tweens().PunchScale(labelObject, ember::Vec3(0.2f), 0.2f, 10, 1);
}

// Sets `box` only on success, so callers must test the returned label before they use it.
ember::Text* InGamePanel::ResourceLabel(int resourceIndex, ember::GameObject** box) {
    EMBER_ERROR_IF(resourceIndex < 0 || resourceIndex >= static_cast<int>(resource_MaterialHudBoxList.size()),
                   "InGamePanel: no resource counter with index " + std::to_string(resourceIndex) +
                       " (the HUD has " + std::to_string(resource_MaterialHudBoxList.size()) + ")",
                   nullptr);
    MaterialHudBox* hud = resource_MaterialHudBoxList[resourceIndex].Get();
    ember::Text* label = hud ? hud->countTxt.Get() : nullptr;
    EMBER_ERROR_IF(!label, "InGamePanel: resource counter " + std::to_string(resourceIndex) + " has no label",
                   nullptr);
    *box = &hud->gameObject();
    return label;
}

void InGamePanel::UpdateResourceCountTxt(int _value, int resourceIndex) {
    ember::GameObject* box = nullptr;
    ember::Text* label = ResourceLabel(resourceIndex, &box);
    if (!label) return;
    // A hidden counter keeps its old text until the next positive count replaces it.
    if (_value <= 0) {
        box->SetActive(false);
        return;
    }
    box->SetActive(true);
    label->SetText(CountOfCapacity(_value));
}

void InGamePanel::UpdateMaxCapacityText() {
    ember::GameObject* box = nullptr;
    ember::Text* label = ResourceLabel(0, &box);
    if (!label) return;
    // A capacity change brings no count along, so it is read back here; at 0 the hidden counter
    // just gets "0 / capacity".
    const int rawMeat = GameManager::instance ? GameManager::instance->resourcesManager.ResourceCount(0) : 0;
    label->SetText(CountOfCapacity(rawMeat));
}

}  // namespace emberwood
