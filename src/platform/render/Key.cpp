/*
 * Maps a key code to its text by using the enum value as an index into a fixed table.
 */
#include "platform/render/Key.h"

#include <array>

namespace ember {

std::string_view KeyName(Key key) {
    static constexpr std::array<std::string_view, 60> kNames = {
        "Unknown", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q",
        "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "Num0", "Num1", "Num2", "Num3", "Num4", "Num5", "Num6",
        "Num7", "Num8", "Num9", "Left", "Right", "Up", "Down", "Escape", "Space", "Enter", "Tab",
        "Backspace", "LeftShift", "RightShift", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9",
        "F10", "F11", "F12"};
    // Names match keys by position: F12 is 59, so 60 entries. This checks the size, not the order.
    static_assert(static_cast<std::size_t>(Key::F12) + 1 == kNames.size());
    auto i = static_cast<std::size_t>(key);
    return i < kNames.size() ? kNames[i] : "Unknown";
}

}  // namespace ember
