#pragma once
// Image sheets and animated sprites. (Placeholder.)
#include <cstdint>
#include <filesystem>

#include "engine/engine.h"

namespace engine {

class SpriteAnimator {
public:
    // Advances every playing sprite to this frame's time.
    void update(int64_t timeMs);
};

}  // namespace engine
