#pragma once
// Transitions of object properties. (Placeholder.)
#include <cstdint>
#include <filesystem>

#include "engine/engine.h"

namespace engine {

class Transitions {
public:
    // Advances every running transition to this frame's time.
    void update(int64_t timeMs);
};

}  // namespace engine
