#pragma once
#include <string>

namespace ember {

// A float in its shortest decimal form that reads back as the same float: 10 for 10.0,
// 12.5 for 12.5, -0.25 for -0.25. What the HUD and the analytics texts show.
std::string ShortestDecimal(float value);

}  // namespace ember
