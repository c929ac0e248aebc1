#pragma once
// The storage notice: when progress cannot be saved (a save file that exists but cannot be read,
// a read-only or full documents folder, a store that fails during play), the player is told
// once per start, in the chosen language, by a banner near the top or the bottom edge of the
// screen. It lies on the overlay layer, takes no touch and fades away after a few seconds, so
// play goes on beneath it; the game keeps playing from the records it holds in memory.
//
// It covers no control and no HUD: of the places along the top edge, then the bottom edge,
// nearest the centre first and the widest notice first (its texts wrap when it is narrower), it
// takes the first that covers no button, nothing that takes a touch, no text and no picture
// kept beside a control (the hearts and the coin icon beside the pause button). Wide areas that
// take touches unseen (the run's jump area) do not count. Where every place covers something,
// it takes the one that covers least. It is placed again over each new screen, and whenever
// something of the screen comes under it.
//
// A language chosen while it shows (a choice that cannot be stored plays on from memory) tells
// it again in that language, for its whole time.
#include "data/records.h"
#include "engine/display.h"

namespace game::storagenotice {

inline constexpr const char* kName = "storageNotice";
inline constexpr int kShownFrames = 360;  // six seconds fully shown
inline constexpr int kFadeFrames = 30;    // then half a second of fading out

// From now on, for the running engine's life: asks the record layer once a frame for a storage
// problem and shows the notice for the first one.
void watch();

// The notice for a problem, shown now (over whatever is on screen) in the chosen language, where
// it covers nothing it must not; watch() calls it. `replacing`: a notice about to be taken away,
// which does not count as something to keep clear.
engine::GroupRef show(data::StorageProblem problem);
engine::GroupRef show(data::StorageProblem problem, const engine::DisplayObject* replacing);

// The text key of a problem's few words of why ("storagefull", ...).
const char* reasonKey(data::StorageProblem problem);

}  // namespace game::storagenotice
