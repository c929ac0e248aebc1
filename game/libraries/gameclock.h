#pragma once
// `libraries.gameclock`: the calendar clock, in whole seconds. The fortune wheels' waits (a day
// for the daily wheel, two hours for the menu's wheel) are the only thing in the game that reads
// the wall clock, and they read it here. Everything else runs on the frame clock.
//
//   int64_t now = game::gameclock::nowSeconds();
//   game::gameclock::setSource([&] { return fakeNow; });  // tests and tools
//   game::gameclock::setSource(nullptr);                   // the system clock again
#include <cstdint>
#include <functional>

namespace game::gameclock {

using Source = std::function<int64_t()>;

// Seconds of the calendar clock (since 1970), from the source in use.
int64_t nowSeconds();
// Replaces the source; nullptr restores the system clock.
void setSource(Source source);

}  // namespace game::gameclock
