/*
 * Turns keys into names and back through one table indexed by the enum's value, so the table and
 * Key must keep the same order.
 */
#include "platform/input/Key.h"

#include <array>

namespace ember {

namespace {

// clang-format off
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Up", "Down", "Left", "Right",
    "Escape", "Space", "Enter", "Tab", "Backspace",
};
// clang-format on

}  // namespace

// Key::Count and other values outside the table give an empty name.
std::string_view KeyName(Key key) {
    int i = static_cast<int>(key);
    return i >= 0 && i < kKeyCount ? kNames[static_cast<size_t>(i)] : std::string_view();
}

std::optional<Key> KeyFromName(std::string_view name) {
    // Lower-case letters bypass the table: 'c' - 'a' is 2, which is Key::C.
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return static_cast<Key>(name[0] - 'a');
    for (int i = 0; i < kKeyCount; ++i)
        if (kNames[static_cast<size_t>(i)] == name) return static_cast<Key>(i);
    return std::nullopt;
}

}  // namespace ember
