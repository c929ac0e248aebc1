/*
 * Maps a level number and the boss flag to a theme, a ceiling choice and the theme's image set,
 * keeping no state beyond constant tables.
 */
#include "modules/leveltheme.h"

namespace game {

Theme runTheme(int currentlevel, bool bossstage) { return levels::levelTheme(currentlevel, bossstage); }

bool hasCeiling(int currentlevel, bool bossstage) {
    return !bossstage && currentlevel >= 1 && currentlevel <= 21;
}

const ThemeImages& themeImages(Theme theme) {
    // Built once and kept for the program's life, so callers may hold the returned reference.
    static const ThemeImages forest{
        "graphics/levelsgfx/floor/forest/floor.png", "graphics/levelsgfx/floor/forest/top.png", 128,
        "graphics/levelsgfx/backgrounds/forest/bga1.png", "graphics/levelsgfx/backgrounds/forest/bga2.png"};
    static const ThemeImages desert{
        "graphics/levelsgfx/floor/desert/floor.png", "graphics/levelsgfx/floor/desert/top.png", 128,
        "graphics/levelsgfx/backgrounds/desert/bga1.png", "graphics/levelsgfx/backgrounds/desert/bga2.png"};
    static const ThemeImages inferno{
        "graphics/levelsgfx/floor/inferno/floor.png", "graphics/levelsgfx/floor/inferno/top.png", 55,
        "graphics/levelsgfx/backgrounds/inferno/bga1.png", "graphics/levelsgfx/backgrounds/inferno/bga2.png"};
    switch (theme) {
        case Theme::desert: return desert;
        case Theme::inferno: return inferno;
        // Leaves the switch for the forest return below, which also catches a value outside the
        // enum.
        case Theme::forest: break;
    }
    return forest;
}

}  // namespace game
