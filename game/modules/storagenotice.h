#pragma once
// The storage notice: when progress cannot be saved (a save file that exists but cannot be read,
// a read-only or full documents folder, a store that fails during play), the player is told
// once per start, in the chosen language, by a banner across the top of the screen. It lies on
// the overlay layer, takes no touch and fades away after a few seconds, so play goes on beneath
// it; the game keeps playing from the records it holds in memory.
#include "data/records.h"
#include "engine/display.h"

namespace game::storagenotice {

inline constexpr const char* kName = "storageNotice";
inline constexpr int kShownFrames = 360;  // six seconds fully shown
inline constexpr int kFadeFrames = 30;    // then half a second of fading out

// From now on, for the running engine's life: asks the record layer once a frame for a storage
// problem and shows the notice for the first one.
void watch();

// The notice for a problem, shown now (over whatever is on screen); watch() calls it.
engine::GroupRef show(data::StorageProblem problem);

// The text key of a problem's few words of why ("storagefull", ...).
const char* reasonKey(data::StorageProblem problem);

}  // namespace game::storagenotice
