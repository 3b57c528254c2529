/*
 * Describes a label as a Graphic with a string, a size and one of nine alignments, and splits that
 * alignment into a column and a row as signed steps from the centre.
 */
#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace ember {

// A label: one string in one size and colour, placed in its element's rectangle.
class Text : public Graphic {
    EMBER_COMPONENT(Text)
  public:
    // The order is part of the arithmetic below: value / 3 is the row from the top and value % 3
    // the column from the left, so moving or inserting an entry would break both getters.
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight,
    };

    std::string text;
    float fontSize = 48;  // canvas units from baseline to baseline
    Alignment alignment = Alignment::MiddleCenter;

    void SetText(std::string value) { text = std::move(value); }
    // -1, 0 or 1: left/centre/right and bottom/middle/top.
    int HorizontalAlignment() const { return static_cast<int>(alignment) % 3 - 1; }
    // LowerRight is 8: 8 % 3 - 1 = 1 is right, and 1 - 8 / 3 = -1 is bottom.
    int VerticalAlignment() const { return 1 - static_cast<int>(alignment) / 3; }
};

}  // namespace ember

EMBER_ENUM(ember::Text::Alignment, {"UpperLeft", ember::Text::Alignment::UpperLeft},
           {"UpperCenter", ember::Text::Alignment::UpperCenter},
           {"UpperRight", ember::Text::Alignment::UpperRight},
           {"MiddleLeft", ember::Text::Alignment::MiddleLeft},
           {"MiddleCenter", ember::Text::Alignment::MiddleCenter},
           {"MiddleRight", ember::Text::Alignment::MiddleRight},
           {"LowerLeft", ember::Text::Alignment::LowerLeft},
           {"LowerCenter", ember::Text::Alignment::LowerCenter},
           {"LowerRight", ember::Text::Alignment::LowerRight})
