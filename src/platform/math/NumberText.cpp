/*
 * Formats through std::to_chars, which ignores the locale and writes no terminator, so result.ptr
 * marks the end.
 */
#include "platform/math/NumberText.h"

#include <charconv>

namespace ember {

std::string ShortestDecimal(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace ember
