#pragma once
#include <string_view>

namespace ember {

// Keyboard keys the game and its development shortcuts read. Anything else arrives as Unknown.
enum class Key {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Left, Right, Up, Down,
    Escape, Space, Enter, Tab, Backspace, LeftShift, RightShift,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

// "A", "Num1", "Escape", ... for logs and key bindings in data.
std::string_view KeyName(Key key);

}  // namespace ember
