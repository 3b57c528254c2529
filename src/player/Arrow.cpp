/*
 * When an arrow clone starts, one loop over the hunter's bow models switches bow and arrow models
 * to the stored damage level.
 */
#include "player/Arrow.h"

#include "core/GameManager.h"
#include "player/PlayerController.h"

namespace emberwood {

EMBER_DEFINE_TYPE(Arrow)
void Arrow::Reflect(ember::Reflector<Arrow>& r) {
    r.Field("target", &Arrow::target)
        .Field("arrows", &Arrow::arrows)
        .Field("playerArrow", &Arrow::playerArrow);
}

void Arrow::Start() {
    const GameManager* manager = GameManager::instance;
    PlayerController* player = PlayerController::instance;
    if (!manager || !player) return;
    const int level = manager->UpgradeLevel(GameManager::kDamageUpgrade);
    // A negative level returns here, so arrow and bow keep the models they already show. At level
    // 1 only index 1 is shown.
    if (level < 0) return;
    for (std::size_t i = 0; i < player->bowUpgrades.size(); ++i) {
        const bool shown = static_cast<int>(i) == level;
        // An arrow with fewer models than the bow has levels shows what it has.
        if (i < arrows.size())
            if (ember::GameObject* model = arrows[i].Get()) model->SetActive(shown);
        if (ember::GameObject* bow = player->bowUpgrades[i].Get()) bow->SetActive(shown);
    }
}

}  // namespace emberwood
