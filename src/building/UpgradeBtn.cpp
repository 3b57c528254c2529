/*
 * Copies one upgrade record into a button and turns a click on it into a purchase. SetUpBtn takes
 * a snapshot of the level, prices and event and decides whether the button is interactable; the
 * pointer and click handlers rely on that decision. A purchase invokes the copied event, takes the
 * price and then has the panel set its buttons up again, which brings the snapshots up to date.
 */
#include "building/UpgradeBtn.h"

#include <string>

#include "building/UpgradeBuilding.h"
#include "building/UpgradePanel.h"
#include "core/GameController.h"
#include "core/GameManager.h"
#include "core/SaveSystemManager.h"
#include "core/TutorialProgress.h"
#include "platform/anim/Animator.h"
#include "platform/log/Log.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace emberwood {

namespace {
constexpr int kUpgradeStep = 9;  // the tutorial step of the first purchase
}

EMBER_DEFINE_TYPE(UpgradeBtn)
void UpgradeBtn::Reflect(ember::Reflector<UpgradeBtn>& r) {
    r.Field("iconHolder", &UpgradeBtn::iconHolder)
        .Field("upgradeStatusTxt", &UpgradeBtn::upgradeStatusTxt)
        .Field("lvlTxt", &UpgradeBtn::lvlTxt)
        .Field("priceTxt", &UpgradeBtn::priceTxt)
        .Field("ownerUpgradePanel", &UpgradeBtn::ownerUpgradePanel)
        .Field("afterBuyUpgradeEvent", &UpgradeBtn::afterBuyUpgradeEvent)
        .Field("interactable", &UpgradeBtn::interactable)
        .Field("upgradeStatsIndex", &UpgradeBtn::upgradeStatsIndex)
        .Field("upgradeBtnTransform", &UpgradeBtn::upgradeBtnTransform)
        .Field("bgImg", &UpgradeBtn::bgImg)
        .Field("animator", &UpgradeBtn::animator)
        .Field("normalColor", &UpgradeBtn::normalColor)
        .Field("pointerDownColor", &UpgradeBtn::pointerDownColor)
        .Field("disableColor", &UpgradeBtn::disableColor)
        .Method("SetUpBtn", &UpgradeBtn::SetUpBtn)
        .Method("OnPointerDown", &UpgradeBtn::OnPointerDown)
        .Method("OnPointerUp", &UpgradeBtn::OnPointerUp)
        .Method("OnClickUpgrade", &UpgradeBtn::OnClickUpgrade)
        .Method("HideUpgradePanel_OnEvent", &UpgradeBtn::HideUpgradePanel_OnEvent);
}

void UpgradeBtn::OnDisable() {
    if (ember::Image* bg = bgImg.Get()) {
        // A fade still running would go on writing the colour, so it is stopped before normalColor
        // is set.
        ember::KillTweens(bg);
        bg->color = normalColor;
    }
}

void UpgradeBtn::SetUpBtn(int _upgradeStatsIndex) {
    GameManager* manager = GameManager::instance;
    // Both checks come before the first write, so a refused call leaves the button's fields as
    // they were.
    EMBER_ERROR_IF(!manager,
                   "UpgradeBtn: no GameManager in the scene; " + gameObject().Path() + " shows nothing");
    EMBER_ERROR_IF(
        _upgradeStatsIndex < 0 || _upgradeStatsIndex >= static_cast<int>(manager->upgradeStats.size()),
        "UpgradeBtn: " + gameObject().Path() + " asks for upgrade " + std::to_string(_upgradeStatsIndex) +
            "; the game manager has " + std::to_string(manager->upgradeStats.size()));
    upgradeStatsIndex = _upgradeStatsIndex;
    const UpgradeStats& record = manager->upgradeStats[_upgradeStatsIndex];

    // SetUpBtn runs again on purchases and whenever the panel opens or closes; without the test on
    // icon each run would add another one.
    if (!icon && record.upgradeIconPrefab && iconHolder)
        icon = ember::Instantiate(*record.upgradeIconPrefab, &iconHolder->transform());

    afterBuyUpgradeEvent = record.afterBuyUpgradeEvent;
    upgradeIndex = record.upgradeIndex;
    pricesArr = record.prices;

    // Levels start at -1, so the next price is at upgradeIndex + 1. With prices {10, 20, 30},
    // level 1 has 30 as its next price, and level 2 is maxed because 2 < 2 fails. An empty list
    // gives -1 < -1, so it counts as maxed too.
    const bool purchasable = upgradeIndex < static_cast<int>(pricesArr.size()) - 1;
    const int price = purchasable ? pricesArr[upgradeIndex + 1] : 0;
    interactable = purchasable && manager->resourcesManager.moneyCount >= price;
    if (!interactable)
        if (ember::Image* bg = bgImg.Get()) {
            ember::KillTweens(bg);
            bg->color = disableColor;
        }
    if (ember::Text* t = upgradeStatusTxt.Get()) t->SetText(record.name);
    // The label is the index plus two: -1 shows Lv.1 and 0 shows Lv.2. The first branch also
    // covers anything below -1.
    if (ember::Text* t = lvlTxt.Get())
        t->SetText(upgradeIndex < 0 ? "   Lv.1" : "   Lv." + std::to_string(upgradeIndex + 2));
    if (ember::Text* t = priceTxt.Get()) t->SetText(purchasable ? std::to_string(price) : "MAX");
}

void UpgradeBtn::OnPointerDown() {
    if (!interactable) return;
    // The press goes to 0.45 and the release to 0.5, so 0.5 is the resting scale both handlers
    // count on.
    if (upgradeBtnTransform) ember::Tweens().Scale(upgradeBtnTransform.Get(), 0.45f, 0.15f);
    if (ember::Image* bg = bgImg.Get()) {
        // Press and release fade the same colour, so the earlier fade is stopped first. The image
        // is the new tween's target, which lets a later KillTweens(bg) find it.
        ember::KillTweens(bg);
        ember::Tweens().To(
            bg, [bg] { return bg->color; }, [bg](ember::Rgba8 c) { bg->color = c; }, pointerDownColor, 0.2f);
    }
}

void UpgradeBtn::OnPointerUp() {
    // A button greyed while it is held gets no fade to normalColor, which would cover the grey.
    if (!interactable) return;
    if (upgradeBtnTransform) ember::Tweens().Scale(upgradeBtnTransform.Get(), 0.5f, 0.15f);
    if (ember::Image* bg = bgImg.Get()) {
        ember::KillTweens(bg);
        ember::Tweens().To(
            bg, [bg] { return bg->color; }, [bg](ember::Rgba8 c) { bg->color = c; }, normalColor, 0.2f);
    }
}

void UpgradeBtn::OnClickUpgrade() {
    if (!interactable) return;
    GameManager* manager = GameManager::instance;
    EMBER_ERROR_IF(!manager, "UpgradeBtn: no GameManager in the scene; nothing is bought");
    // The set-up only makes a button interactable with a next price, so the index is valid.
    const int price = pricesArr[upgradeIndex + 1];
    // The new level and value and the money paid for them are one write: a purchase is never
    // stored without its payment, nor the payment without the purchase.
    SaveSystemManager::SaveTogether([&] {
        afterBuyUpgradeEvent.Invoke();
        manager->hapticManager.PlayHaptic("UpgradeClick");
        manager->audioManager.PlayAudio("Upgrade");
        // The price was read from this button's own copy before the event raised the record's
        // level, so the level bought is the one paid for.
        manager->resourcesManager.UpdateMoneyCount(-price);
    });
    // This follows the payment so that every button is judged by the money left. After paying 30
    // out of 50, another upgrade priced at 25 turns grey.
    if (UpgradePanel* panel = ownerUpgradePanel.Get()) panel->SetUpUpgradePanel();
    if (GameController* controller = GameController::instance)
        if (ember::GameObject* building = controller->upgradeBuilding.Get())
            if (UpgradeBuilding* upgrades = building->GetComponent<UpgradeBuilding>())
                if (ember::ParticleEffect* particle = upgrades->onUpgradeParticle.Get()) particle->Play();
    // The first purchase is the tutorial's upgrade step; its hand is put away.
    if (TutorialProgress::ActiveTutorialIndex() == kUpgradeStep) {
        TutorialProgress::OnCompleteTutorialStep(kUpgradeStep);
        if (ember::GameObject* hand = TutorialProgress::HandObject()) hand->SetActive(false);
    }
}

void UpgradeBtn::HideUpgradePanel_OnEvent() {
    gameObject().SetActive(false);
}

}  // namespace emberwood
