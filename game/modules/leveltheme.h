#pragma once
// The level themes: which of forest, desert and inferno a run's floor and backgrounds wear, and
// the images of each. Inferno after a beaten boss (without ceiling); else forest, desert,
// inferno in turn from level 1 to 21, each with its ceiling strip; forest without ceiling for
// level 0 and from 22 on. The floor and background builders pick the theme each for itself.
#include "levelformat/levelcheck.h"

namespace game {

using levels::Theme;

struct ThemeImages {
    const char* floor;     // floor tile, drawn 1024 x 128
    const char* ceiling;   // ceiling strip, drawn 1024 x ceilingHeight
    double ceilingHeight;  // 128, or 55 for inferno
    const char* row1;      // far background row, drawn 1152 x 864
    const char* row2;      // near background row, drawn 1152 x 864
};

// The theme for a level number and the boss flag (the same rule the level checker uses).
Theme runTheme(int currentlevel, bool bossstage);
// True when the floor builder adds the three ceiling strips: levels 1 to 21 while no boss is beaten.
bool hasCeiling(int currentlevel, bool bossstage);
const ThemeImages& themeImages(Theme theme);

}  // namespace game
