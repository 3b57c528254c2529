/*
 * Pauses the game behind a panel by setting the world clock's time scale to 0, and puts back on
 * closing the value found on opening. Escape, read in Update, goes through Toggle to Open or
 * Close, which share open_ and scaleBeforeOpen_. The three switch methods flip state held by the
 * GameManager and then call ShowSwitches, which reads that state back, so the colours follow the
 * manager and not a copy kept here.
 */
#include "core/SettingsPanel.h"

#include "core/GameManager.h"
#include "platform/input/Keyboard.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"

namespace emberwood {

EMBER_DEFINE_TYPE(SettingsPanel)
void SettingsPanel::Reflect(ember::Reflector<SettingsPanel>& r) {
    r.Field("panel", &SettingsPanel::panel)
        .Field("joystick", &SettingsPanel::joystick)
        .Field("musicSwitch", &SettingsPanel::musicSwitch)
        .Field("soundsSwitch", &SettingsPanel::soundsSwitch)
        .Field("vibrationSwitch", &SettingsPanel::vibrationSwitch)
        .Field("onColor", &SettingsPanel::onColor)
        .Field("offColor", &SettingsPanel::offColor)
        .Method("Open", &SettingsPanel::Open)
        .Method("Close", &SettingsPanel::Close)
        .Method("Toggle", &SettingsPanel::Toggle)
        .Method("ToggleMusic", &SettingsPanel::ToggleMusic)
        .Method("ToggleSounds", &SettingsPanel::ToggleSounds)
        .Method("ToggleVibration", &SettingsPanel::ToggleVibration)
        .Method("Quit", &SettingsPanel::Quit);
}

void SettingsPanel::OnEnable() {
    // Claims Escape for the scene only while this component is enabled; OnDisable gives it back.
    gameObject().world().sceneHandlesEscape = true;
}

void SettingsPanel::OnDisable() {
    // Must close here, or a panel disabled while open would leave the clock at time scale 0. If
    // the panel is already closed, Close returns at once.
    Close();
    gameObject().world().sceneHandlesEscape = false;
}

void SettingsPanel::Start() {
    // Hidden directly, because open_ starts out false and Close would return without touching the
    // panel.
    if (ember::GameObject* p = panel.Get()) p->SetActive(false);
    ShowSwitches();
}

void SettingsPanel::Update() {
    if (ember::Keyboard::GetKeyDown(ember::Key::Escape)) Toggle();
}

void SettingsPanel::Open() {
    // A second Open would save the paused scale 0 into scaleBeforeOpen_, and Close would then
    // restore 0 and keep the game frozen.
    if (open_) return;
    open_ = true;
    ember::Clock& clock = gameObject().world().clock();
    scaleBeforeOpen_ = clock.timeScale;
    clock.timeScale = 0;
    if (ember::GameObject* p = panel.Get()) p->SetActive(true);
    if (ember::GameObject* stick = joystick.Get()) stick->SetActive(false);
    ShowSwitches();
}

void SettingsPanel::Close() {
    if (!open_) return;
    open_ = false;
    // Restores the saved value and not a fixed 1: a game running at 0.5 goes to 0 on opening and
    // back to 0.5 here.
    gameObject().world().clock().timeScale = scaleBeforeOpen_;
    if (ember::GameObject* p = panel.Get()) p->SetActive(false);
    if (ember::GameObject* stick = joystick.Get()) stick->SetActive(true);
}

void SettingsPanel::Toggle() {
    if (open_) {
        Close();
    } else {
        Open();
    }
}

void SettingsPanel::ToggleMusic() {
    EMBER_WARN_IF(!GameManager::instance,
                  "SettingsPanel: no GameManager in the scene; the music stays as it is");
    GameManager::instance->audioManager.ToggleMusic();
    ShowSwitches();
}

void SettingsPanel::ToggleSounds() {
    EMBER_WARN_IF(!GameManager::instance,
                  "SettingsPanel: no GameManager in the scene; the sounds stay as they are");
    GameManager::instance->audioManager.ToggleSounds();
    ShowSwitches();
}

void SettingsPanel::ToggleVibration() {
    EMBER_WARN_IF(!GameManager::instance,
                  "SettingsPanel: no GameManager in the scene; vibration stays as it is");
    // Flips the flag in both directions, despite the name.
    GameManager::instance->hapticManager.DisableVibration();
    ShowSwitches();
}

void SettingsPanel::Quit() {
    gameObject().world().quitRequested = true;
}

void SettingsPanel::ShowSwitches() {
    const GameManager* manager = GameManager::instance;
    // Without a manager there is no state to show, so the switches keep the colours they have.
    if (!manager) return;
    auto show = [this](ember::Image* image, bool on) {
        if (image) image->color = on ? onColor : offColor;
    };
    // The audio flags say "muted", so they are negated to mean "on"; the vibration flag already
    // means "on".
    show(musicSwitch.Get(), !manager->audioManager.IsMusicMuted());
    show(soundsSwitch.Get(), !manager->audioManager.IsSoundMuted());
    show(vibrationSwitch.Get(), manager->hapticManager.hapticsEnabled);
}

}  // namespace emberwood
