#pragma once
#include "platform/math/Rgba8.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

namespace emberwood {

// The HUD's settings: a small button opens a panel with music, sounds and vibration switches,
// a button to play on and one to quit. The game stands still while the panel is open, and the
// joystick is put away so that no thumb keeps walking the hunter. Escape opens and closes the
// panel. The switches act on the game manager's registries, which do not store them: every
// start begins with music, sounds and vibration on.
class SettingsPanel : public ember::Behaviour {
    EMBER_COMPONENT(SettingsPanel)
  public:
    ember::Ref<ember::GameObject> panel;     // shown while open
    ember::Ref<ember::GameObject> joystick;  // hidden while open
    ember::Ref<ember::Image> musicSwitch;    // each shows onColor or offColor
    ember::Ref<ember::Image> soundsSwitch;
    ember::Ref<ember::Image> vibrationSwitch;
    ember::Rgba8 onColor{112, 186, 92, 255};
    ember::Rgba8 offColor{120, 120, 120, 255};

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void Open();
    void Close();
    void Toggle();
    void ToggleMusic();
    void ToggleSounds();
    void ToggleVibration();
    void Quit();
    bool IsOpen() const { return open_; }

  private:
    void ShowSwitches();

    bool open_ = false;
    float scaleBeforeOpen_ = 1;
};

}  // namespace emberwood
