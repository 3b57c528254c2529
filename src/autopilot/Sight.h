#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace emberwood {

// What the autopilot sees of the game in one frame: what a person looking at the screen
// knows (where the hunter and the stations are, what the hunter carries, the money on the HUD,
// the tutorial's marker, the buttons of an open panel). Positions are world positions; button
// centres are window pixels.
struct Sight {
    // A stand-on spot of a station; `seen` is false while the station is not in the world.
    struct Spot {
        bool seen = false;
        ember::Vec3 position{0.0f};
    };
    // A building site that is still waiting for money.
    struct Site {
        std::string name;
        ember::Vec3 position{0.0f};
        int missing = 0;  // money still to pay
        bool unlocked = true;
        bool bridge = false;
    };
    // A button of the upgrade panel.
    struct Button {
        int upgrade = 0;  // 0 damage, 1 capacity, 2 helpers
        ember::Vec2 centre{0.0f};
        bool available = false;  // lit: affordable and not at its last level
    };
    // An upgrade as the panel's price tag shows it.
    struct Upgrade {
        int upgrade = 0;
        int price = 0;  // of the next level; 0 when none is left
    };

    double time = 0;  // game seconds
    bool hunterSeen = false;
    ember::Vec3 hunter{0.0f};
    int raw = 0;       // raw pieces on the hunter's back
    int cooked = 0;    // cooked pieces in the hunter's hands
    int capacity = 0;  // raw pieces the back holds
    // The raw-meat counter on the screen, which the capacity is measured against: it counts the
    // meat the hired helpers carry too, so the back can be full with fewer pieces on it.
    int rawCounted = 0;
    int money = 0;
    bool armed = true;  // the bow is in the hunter's hands (it shoots only then)

    std::optional<int> tutorialStep;    // none once the tutorial is over
    std::optional<ember::Vec3> marker;  // the tutorial's marker, when one shows
    Spot grillDropOff, grillPickUp, exchange, serve, moneySpot, upgradeSpot;
    Spot wayOut;                     // the tent's way out, where the hunter takes up the bow again
    std::vector<ember::Vec3> spots;  // every stand-on spot, whatever it does
    int grillRaw = 0, grillCooking = 0, grillCooked = 0;
    int counterMoney = 0;  // money boxes waiting on the counter
    int counterMeat = 0;   // cooked meat on the counter waiting for customers
    std::vector<Site> sites;
    std::vector<Upgrade> upgrades;
    std::vector<ember::Vec3> animals;  // living animals
    std::vector<ember::Vec3> meat;     // raw pieces lying on the ground
    std::vector<ember::Vec3> herds;    // the wallows that call a herd out when walked into

    bool panelOpen = false;
    std::vector<Button> buttons;

    // The joystick as the thumb finds it: where to put the thumb down (window pixels) and how
    // far to drag for a full push.
    bool stickSeen = false;
    ember::Vec2 stickAnchor{0.0f};
    float stickReach = 0;
    // The view: the camera's forward and right on the ground.
    ember::Vec3 cameraForward{0, 0, 1};
    ember::Vec3 cameraRight{1, 0, 0};
};

}  // namespace emberwood
