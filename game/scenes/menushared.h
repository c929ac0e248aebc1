#pragma once
// What the menu screens share: the menu picture behind them and the pulsing hand that points the
// player at the next thing to tap.
#include "engine/display.h"
#include "engine/timerscope.h"
#include "engine/transitions.h"

namespace game {

// The menu backdrop: two copies of the menu picture side by side, meeting at cx, their bottom
// edges on the screen's bottom edge.
void addMenuBackdrop(engine::Group& parent);
// Two menu pictures side by side from the screen's left edge, standing on the bottom edge (the
// backdrop of the hero, won and lost screens).
void addMenuPicturesFromLeft(engine::Group& parent);

// One pulse of the pointing hand: scale 1, shrunk to 0.7 over 2000 ms, easing in. An empty
// handle when the hand is gone.
engine::TransitionHandle pulseHand(const engine::ObjectRef& hand);
// The same pulse made through `scope`, so it ends with its owner.
engine::TransitionHandle pulseHand(const engine::ObjectRef& hand, engine::TimerScope& scope);

}  // namespace game
