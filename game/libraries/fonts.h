#pragma once
// The game's font faces, one name each, as the engine's text objects take them (resolved under
// the game's fonts folder). Every text of the game names its face through these.
namespace game::fonts {

inline constexpr const char* kBoldItalic = "fonts/Roboto-BoldItalic";  // titles, buttons, counters
inline constexpr const char* kItalic = "fonts/Roboto-Italic";
inline constexpr const char* kRegular = "fonts/Roboto-Regular";
inline constexpr const char* kPixel = "fonts/PressStart2P-Regular";  // the settings box, the ad countdown

}  // namespace game::fonts
