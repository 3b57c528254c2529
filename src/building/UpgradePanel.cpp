/*
 * Fills the upgrade panel with one button per upgrade record and plays its closing. The first
 * activation starts a spawn routine that adds the buttons to upgradeBtnsList in record order, and
 * from then on a button's position in that list is the record index passed to SetUpBtn. Closing
 * sends the buttons off one by one and the panel after them.
 */
#include "building/UpgradePanel.h"

#include "building/UpgradeBtn.h"
#include "core/GameManager.h"
#include "core/TutorialProgress.h"
#include "platform/anim/Animator.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"

namespace emberwood {

namespace {
// Must stay equal to the step UpgradeBtn completes on a purchase, or buying would not end the step
// that shows the hand.
constexpr int kUpgradeStep = 9;  // the tutorial step of the first purchase
}

EMBER_DEFINE_TYPE(UpgradePanel)
void UpgradePanel::Reflect(ember::Reflector<UpgradePanel>& r) {
    r.Field("upgradePanelAnimator", &UpgradePanel::upgradePanelAnimator)
        .Field("upgradeBtnPrefab", &UpgradePanel::upgradeBtnPrefab)
        .Field("upgradeBtnsCollector", &UpgradePanel::upgradeBtnsCollector)
        .Field("upgradeBtnsList", &UpgradePanel::upgradeBtnsList)
        .Field("tutorialHandObj", &UpgradePanel::tutorialHandObj)
        .Field("tutorialArrow", &UpgradePanel::tutorialArrow)
        .Field("buttonSpacing", &UpgradePanel::buttonSpacing)
        .Method("SetUpUpgradePanel", &UpgradePanel::SetUpUpgradePanel)
        .Method("HideUpgradePanel", &UpgradePanel::HideUpgradePanel)
        .Method("HideUpgradePanel_OnEvent", &UpgradePanel::HideUpgradePanel_OnEvent);
}

// Spawning needs both an empty collector and an empty list, so buttons already placed in the scene
// are kept and not doubled.
void UpgradePanel::OnEnable() {
    // The buttons are made once; a panel opened again shows the same ones.
    if (ember::GameObject* collector = upgradeBtnsCollector.Get();
        collector && collector->transform().childCount() == 0 && upgradeBtnsList.empty())
        StartRoutine(BtnSpawn());
    if (ember::GameObject* arrow = tutorialArrow.Get()) arrow->SetActive(false);
    // The hand points at the buttons only while the tutorial asks for the first upgrade.
    if (ember::GameObject* hand = tutorialHandObj.Get())
        hand->SetActive(TutorialProgress::ActiveTutorialIndex() == kUpgradeStep);
}

ember::Routine UpgradePanel::BtnSpawn() {
    const GameManager* manager = GameManager::instance;
    ember::GameObject* prefab = upgradeBtnPrefab.Get();
    if (!manager || !prefab) {
        ember::Log::Error("UpgradePanel: " + gameObject().Path() +
                          (manager ? " has no button template" : ": no GameManager in the scene") +
                          "; the panel stays empty");
        co_return;
    }
    // The count also centres the row. With a spacing of 100, three buttons stand at -100, 0 and
    // 100, and four at -150, -50, 50 and 150; the division is done in float, so an even count
    // keeps its half step.
    const int count = static_cast<int>(manager->upgradeStats.size());
    for (int i = 0; i < count; ++i) {
        // Looked up on each pass because the routine waits between buttons and the collector may
        // be gone by then.
        ember::GameObject* collector = upgradeBtnsCollector.Get();
        if (!collector) co_return;
        ember::GameObject* clone = ember::Instantiate(*prefab, &collector->transform());
        UpgradeBtn* button = clone->GetComponent<UpgradeBtn>();
        if (!button) {
            ember::Log::Error("UpgradePanel: the button template " + prefab->name + " has no UpgradeBtn");
            co_return;
        }
        button->ownerUpgradePanel = this;
        // One row, centred on the collector.
        if (auto* rect = clone->GetComponent<ember::RectTransform>())
            rect->anchoredPosition.x =
                (static_cast<float>(i) - static_cast<float>(count - 1) / 2) * buttonSpacing;
        // The button has to be in the list before the set-up below, which reaches buttons only
        // through the list.
        upgradeBtnsList.push_back(button);
        SetUpUpgradePanel();
        co_await ember::Wait(0.1);
    }
}

void UpgradePanel::SetUpUpgradePanel() {
    // An empty entry is skipped but still counted, so the buttons after it keep their own records.
    for (std::size_t i = 0; i < upgradeBtnsList.size(); ++i)
        if (UpgradeBtn* button = upgradeBtnsList[i].Get()) button->SetUpBtn(static_cast<int>(i));
}

void UpgradePanel::HideUpgradePanel() {
    // A panel that is not showing has nothing to play, so no routine is started on it.
    if (!gameObject().activeInHierarchy()) return;
    StartRoutine(DavigaleEnumerator());
}

ember::Routine UpgradePanel::DavigaleEnumerator() {
    if (ember::GameObject* arrow = tutorialArrow.Get()) arrow->SetActive(true);
    // A button with a "Leave" animation is only triggered here. Its animation has to call
    // HideUpgradePanel_OnEvent at the end, or the button stays active.
    for (std::size_t i = 0; i < upgradeBtnsList.size(); ++i) {
        if (UpgradeBtn* button = upgradeBtnsList[i].Get()) {
            if (ember::Animator* animator = button->animator.Get();
                animator && animator->isActiveAndEnabled() && animator->HasParameter("Leave"))
                animator->SetTrigger("Leave");
            else
                button->HideUpgradePanel_OnEvent();  // no leave animation: it goes at once
        }
        co_await ember::Wait(0.1);
    }
    if (ember::Animator* animator = upgradePanelAnimator.Get();
        animator && animator->isActiveAndEnabled() && animator->HasParameter("Leave")) {
        // On this branch the routine itself does not deactivate the panel; that is left to the
        // animation's event.
        animator->SetTrigger("Leave");
    } else {
        // Without a leave animation of its own the panel goes once its buttons have left.
        co_await ember::Wait(0.3);
        HideUpgradePanel_OnEvent();
    }
}

void UpgradePanel::HideUpgradePanel_OnEvent() {
    // The panel is deactivated, not destroyed, so the buttons and their list are still there at
    // the next opening and nothing is spawned again.
    gameObject().SetActive(false);
}

}  // namespace emberwood
