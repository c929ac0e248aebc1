#pragma once
// `libraries.ease`: the value-smoothing helper, kept in the global `ease`. It makes smoothing
// objects and keeps nothing itself; the caller owns what it makes:
//
//   SmoothedValue y = G().ease->create(0);   // actual = eased = 0
//   y.actual = target;                        // once per frame: set the target,
//   y.ease(0.9);                              // move eased 90 % of the way there,
//   camera.setY(y.eased);                     // and read the smoothed value
#include "engine/modules.h"

namespace game {

// A target (`actual`, written by the caller) and the value that follows it (`eased`).
struct SmoothedValue {
    double actual = 0;
    double eased = 0;
    // eased += (actual − eased) × k: k 1 reaches the target at once, k 0 never moves.
    void ease(double k) { eased = eased + (actual - eased) * k; }
};

class EaseHelper : public engine::Module {
public:
    static constexpr const char* kName = "libraries.ease";
    // A new smoothing object that starts at rest on `value`.
    SmoothedValue create(double value) const { return SmoothedValue{value, value}; }
};

}  // namespace game
