#pragma once
// A building site for the game controller's payment tests: it takes what it is offered up to
// its price and the player's money, stores both sides together, and notes every payment with
// its real time; paid in full, it switches its own object off as a finished site does.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/ConstructionSite.h"
#include "core/GameManager.h"
#include "platform/scene/World.h"

namespace emberwood::test {

class FixtureSite : public ConstructionSite {
  public:
    int price = 1000000;
    int paid = 0;
    std::vector<std::pair<double, int>> payments;  // (real seconds, amount)

    void AddMoneyToConstruction(int value, ember::GameObject*) override {
        ResourcesManager& money = GameManager::instance->resourcesManager;
        const int amount = std::min({value, price - paid, money.moneyCount});
        if (amount <= 0) return;
        paid += amount;
        payments.emplace_back(gameObject().world().clock().realtimeSinceStartup, amount);
        money.UpdateMoneyCountWith(-amount, gameObject().name + "constructionHaveItems", paid);
        if (paid >= price) gameObject().SetActive(false);
    }
};

}  // namespace emberwood::test
